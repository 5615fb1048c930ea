#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char NotRegularText[] = "The target is not a regular file (a device, pipe, socket or folder)";

std::string Folder(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed; the path itself when it
// names nothing yet or no link. Empty with errno set when the links run in a circle.
std::string FollowLinks(std::string path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t size = readlink(path.c_str(), target, sizeof target - 1);
        if (size < 0)
            return path;
        target[size] = '\0';
        path = target[0] == '/' ? std::string(target) : Folder(path) + "/" + target;
    }
    errno = ELOOP;
    return {};
}

std::atomic<long long> failAfter{-1};
std::atomic<int> failErrno{0};

// ::write, or the failure a test asked for.
ssize_t WriteSome(int fd, const char *data, size_t size)
{
    if (failErrno.load() != 0) {
        const long long left = failAfter.load();
        if (left <= 0) {
            errno = failErrno.load();
            return -1;
        }
        if (static_cast<long long>(size) > left)
            size = static_cast<size_t>(left);
        const ssize_t put = ::write(fd, data, size);
        if (put > 0)
            failAfter -= put;
        return put;
    }
    return ::write(fd, data, size);
}

// Writes every byte: a short write goes on with the rest, a signal is retried, an
// error ends it with errno set.
bool WriteAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t put = WriteSome(fd, data, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (put == 0) {
            errno = EIO;
            return false;
        }
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

} // namespace

std::string AtomicFile::ErrnoText(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return "No space left on device";
    case EDQUOT:
        return "Disk quota exceeded";
    case EFBIG:
        return "File too large (the file size limit was reached)";
    case EROFS:
        return "The disk is read-only";
    case EACCES:
    case EPERM:
        return "Permission denied";
    case ENOENT:
        return "No such file or folder";
    case ENOTDIR:
        return "A part of the path is not a folder";
    case EISDIR:
        return "Is a folder";
    case EIO:
        return "Input/output error";
    default:
        return std::strerror(errnum);
    }
}

bool AtomicFile::CheckTarget(const std::string &path, std::string *cause)
{
    auto fail = [cause](const std::string &why) {
        if (cause)
            *cause = why;
        return false;
    };
    const std::string target = FollowLinks(path);
    if (target.empty())
        return fail(ErrnoText(errno));
    struct stat info {};
    if (stat(target.c_str(), &info) == 0)
        return S_ISREG(info.st_mode) ? true : fail(NotRegularText);
    if (errno != ENOENT)
        return fail(ErrnoText(errno));
    if (stat(Folder(target).c_str(), &info) != 0)
        return fail(ErrnoText(errno));
    if (!S_ISDIR(info.st_mode))
        return fail(ErrnoText(ENOTDIR));
    return true;
}

bool AtomicFile::Write(const std::string &path, const std::string &bytes, std::string *error,
                       std::string *cause)
{
    return Write(path, bytes, Options{}, error, cause);
}

void AtomicFile::FailWritesForTests(long long after, int errnum)
{
    failAfter = after;
    failErrno = errnum;
}

bool AtomicFile::Write(const std::string &path, const std::string &bytes, const Options &options,
                       std::string *error, std::string *cause)
{
    return Replace(
        path, options,
        [&bytes](int fd, bool &writing) {
            writing = true;
            return WriteAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
        },
        error, cause);
}

bool AtomicFile::Copy(const std::string &source, const std::string &path, std::string *error, std::string *cause)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        const int errnum = errno;
        if (error)
            *error = "Cannot read " + source + ": " + ErrnoText(errnum);
        if (cause)
            *cause = ErrnoText(errnum);
        return false;
    }
    const bool ok = Replace(
        path, Options{},
        [in](int fd, bool &writing) {
            char buffer[65536];
            for (;;) {
                const ssize_t got = ::read(in, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0) {
                    writing = false;
                    return got == 0 ? 0 : errno;
                }
                writing = true;
                if (!WriteAll(fd, buffer, static_cast<size_t>(got)))
                    return errno;
            }
        },
        error, cause);
    ::close(in);
    return ok;
}

bool AtomicFile::Replace(const std::string &path, const Options &options,
                         const std::function<int(int fd, bool &writing)> &fill, std::string *error, std::string *cause)
{
    auto fail = [&](const char *what, const std::string &why) {
        if (error)
            *error = std::string(what) + " " + path + ": " + why;
        if (cause)
            *cause = why;
        return false;
    };

    const std::string target = options.followLinks ? FollowLinks(path) : path;
    if (target.empty())
        return fail("Cannot save", ErrnoText(errno));
    struct stat existing {};
    bool exists = (options.followLinks ? stat(target.c_str(), &existing) : lstat(target.c_str(), &existing)) == 0;
    // A link that is not followed is replaced like an absent file: its target's permissions
    // are not taken over.
    if (exists && S_ISLNK(existing.st_mode))
        exists = false;
    else if (exists && !S_ISREG(existing.st_mode))
        return fail("Cannot save", NotRegularText);

    // A name no one else uses, beside the target so the rename stays on one filesystem.
    static std::atomic<unsigned> counter{0};
    const size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp =
            folder + "." + base + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail("Cannot create", ErrnoText(errno));
    }
    if (fd < 0)
        return fail("Cannot create", ErrnoText(EEXIST));

    auto abandon = [&](const char *what, int errnum) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(what, ErrnoText(errnum));
    };
    bool writing = true;
    if (const int errnum = fill(fd, writing); errnum != 0)
        return abandon(writing ? "Cannot write" : "Cannot read the source for", errnum);
    // The new file keeps the permissions of the one it replaces.
    if (exists && fchmod(fd, existing.st_mode & 07777) != 0)
        return abandon("Cannot write", errno);
    if (options.sync && fsync(fd) != 0)
        return abandon("Cannot write", errno);
    if (::close(fd) != 0) {
        const int errnum = errno;
        ::unlink(temp.c_str());
        return fail("Cannot write", ErrnoText(errnum));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int errnum = errno;
        ::unlink(temp.c_str());
        return fail("Cannot save", ErrnoText(errnum));
    }
    return true;
}

} // namespace platform
