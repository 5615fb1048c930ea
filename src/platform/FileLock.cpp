#include "platform/FileLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string Cause(const std::string &path, int errnum)
{
    return path + ": " + std::strerror(errnum);
}

int OpenLockFile(const std::string &path, std::string *error)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && error)
        *error = Cause(path, errno);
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
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        if (error)
            *error = Cause(path, errno);
        ::close(fd);
        return nullptr;
    }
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

} // namespace platform
