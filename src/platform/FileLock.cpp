#include "platform/FileLock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

std::function<void(const std::string &)> &OpenedHook()
{
    static std::function<void(const std::string &)> hook;
    return hook;
}

std::string Cause(const std::string &path, int errnum)
{
    if (errnum == ELOOP)
        return path + ": is a symbolic link, which a lock file never is";
    return path + ": " + std::strerror(errnum);
}

// Read access is enough for flock, so a lock file left by another user of a shared folder
// locks as well; 0666 leaves the mode to the umask like every other file of the folder.
// O_NONBLOCK keeps a planted FIFO from blocking the open.
int OpenLockFile(const std::string &path, std::string *error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = Cause(path, errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error)
            *error = path + ": is not a plain file, which a lock file always is";
        ::close(fd);
        return -1;
    }
    if (OpenedHook())
        OpenedHook()(path);
    return fd;
}

// A short lock's file may have been removed by the holder we waited for; a lock on that
// removed file guards nothing, so it counts only while the path still names the same file.
bool StillThere(int fd, const std::string &path)
{
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

FileLock::FileLock(int fd, std::string path, bool removeOnRelease)
    : m_fd(fd), m_path(std::move(path)), m_removeOnRelease(removeOnRelease)
{}

FileLock::~FileLock()
{
    // Removed while still held, so that no one locks the file between release and removal.
    if (m_removeOnRelease)
        ::unlink(m_path.c_str());
    ::close(m_fd);
}

std::unique_ptr<FileLock> FileLock::TakeInstance(const std::string &path, bool *busy, std::string *error)
{
    if (busy)
        *busy = false;
    const int fd = OpenLockFile(path, error);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int errnum = errno;
        ::close(fd);
        if (errnum == EWOULDBLOCK) {
            if (busy)
                *busy = true;
        } else if (error) {
            *error = Cause(path, errnum);
        }
        return nullptr;
    }
    // The file's time is now this run's start: temporaries older than it are left from before.
    // Another user's lock file may refuse it; its older time then only spares more files.
    ::futimens(fd, nullptr);
    return std::unique_ptr<FileLock>(new FileLock(fd, path, false));
}

std::unique_ptr<FileLock> FileLock::TakeShort(const std::string &path, int timeoutMs, std::string *error,
                                              bool *busy)
{
    if (busy)
        *busy = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const int fd = OpenLockFile(path, error);
        if (fd < 0)
            return nullptr;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillThere(fd, path))
                return std::unique_ptr<FileLock>(new FileLock(fd, path, true));
            ::close(fd);
            continue;
        }
        const int errnum = errno;
        ::close(fd);
        if (errnum != EWOULDBLOCK) {
            if (error)
                *error = Cause(path, errnum);
            return nullptr;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (busy)
                *busy = true;
            if (error)
                *error = path + ": locked by another program for more than " +
                         std::to_string(timeoutMs / 1000) + " s";
            return nullptr;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

void FileLock::SetOpenedHookForTest(std::function<void(const std::string &path)> hook)
{
    OpenedHook() = std::move(hook);
}

std::string FileLock::LockPathFor(const std::string &dataPath)
{
    const size_t slash = dataPath.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return dataPath.substr(0, start) + "." + dataPath.substr(start) + ".lock";
}

std::unique_ptr<FileLock> FileLock::TakeShortFor(const std::string &dataPath, std::string *error)
{
    return TakeShort(LockPathFor(dataPath), ShortTimeoutMs, error);
}

std::string FileLock::HolderUser(const std::string &path)
{
    struct stat file{};
    if (::stat(path.c_str(), &file) != 0)
        return {};
    // Lines such as "1: FLOCK  ADVISORY  WRITE 4711 08:01:1234567 0 EOF": the holder's pid
    // and the locked file as major:minor:inode, the numbers of the device in hexadecimal.
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file_id;
        long pid = 0;
        if (!(fields >> number >> kind) || kind == "->" || !(fields >> mode >> access >> pid >> file_id))
            continue;
        unsigned int major_ = 0, minor_ = 0;
        unsigned long long inode = 0;
        if (kind != "FLOCK" || std::sscanf(file_id.c_str(), "%x:%x:%llu", &major_, &minor_, &inode) != 3)
            continue;
        if (inode != file.st_ino || makedev(major_, minor_) != file.st_dev)
            continue;
        struct stat process{};
        if (pid <= 0 || ::stat(("/proc/" + std::to_string(pid)).c_str(), &process) != 0)
            return {};
        if (const passwd *user = getpwuid(process.st_uid); user && user->pw_name)
            return user->pw_name;
        return std::to_string(process.st_uid);
    }
    return {};
}

} // namespace platform
