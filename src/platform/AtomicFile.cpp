#include "platform/AtomicFile.h"

#include "platform/AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string Folder(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

} // namespace

bool AtomicFile::WriteAll(int fd, const char *data, size_t size)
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

bool AtomicFile::SyncFolder(const std::string &folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int errnum = errno;
    ::close(fd);
    errno = errnum;
    return synced;
}

bool AtomicFile::SyncFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int errnum = errno;
    ::close(fd);
    errno = errnum;
    return synced;
}

std::string AtomicFile::FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void AtomicFile::FailWritesForTests(long long after, int errnum)
{
    failAfter = after;
    failErrno = errnum;
}

const std::string &AtomicFile::NotRegularCause()
{
    static const std::string text = "The target is not a regular file (a device, pipe, socket or folder)";
    return text;
}

std::string AtomicFile::FollowLinks(std::string path)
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
        return S_ISREG(info.st_mode) ? true : fail(NotRegularCause());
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

bool AtomicFile::Write(const std::string &path, const std::string &bytes, const Options &options,
                       std::string *error, std::string *cause)
{
    AtomicFileWriter writer(path, options);
    if (writer.Open() && writer.Append(bytes.data(), bytes.size()) && writer.Commit())
        return true;
    if (error)
        *error = writer.Error();
    if (cause)
        *cause = writer.Cause();
    return false;
}

bool AtomicFile::Copy(const std::string &source, const std::string &path, std::string *error, std::string *cause)
{
    auto fail = [&](const std::string &text, const std::string &why) {
        if (error)
            *error = text;
        if (cause)
            *cause = why;
        return false;
    };
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        const std::string why = ErrnoText(errno);
        return fail("Cannot read " + source + ": " + why, why);
    }
    AtomicFileWriter writer(path);
    bool ok = writer.Open();
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const std::string why = ErrnoText(errno);
            writer.Abandon();
            ::close(in);
            return fail("Cannot read the source for " + path + ": " + why, why);
        }
        if (got == 0)
            break;
        ok = writer.Append(buffer, static_cast<size_t>(got));
    }
    ::close(in);
    if (ok && writer.Commit())
        return true;
    return fail(writer.Error(), writer.Cause());
}

} // namespace platform
