#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// An exclusive lock on a lock file, held for the life of this object. The system's own file
// lock (flock) does the locking, so it goes with the process however the process ends: a
// killed holder never blocks the next one, and no stale lock needs guessing from a pid.
//
// Two uses. The program's instance lock stays as a file while the program runs and after it
// (its time is the start of the last program run). A short lock guards one read-modify-write
// of a shared file (the closure index, a sent-PLU list) and removes its file on release; a
// waiter that got the lock on a file just removed takes it again on the new one. Locks do not
// nest: the same process taking a lock it holds waits for itself until the time-out.
//
// A lock file is opened for reading only, never through a symbolic link and only when it is a
// plain file; it is made with the mode the umask gives and nothing is ever written into it. So
// a lock file another user of a shared folder left behind locks as well as one's own, and a
// link planted in its place fails the lock instead of reaching the file it points to.
class FileLock {
public:
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Tries once. Null when another process holds the lock (*busy set) or the file cannot be
    // opened or locked (*error names the path and the cause). The file's time becomes now
    // where this user may set it.
    static std::unique_ptr<FileLock> TakeInstance(const std::string &path, bool *busy, std::string *error);

    // Waits up to timeoutMs (0: tries once) for the lock. Null with *error naming the file and
    // the cause; *busy tells that another process held it all the time.
    static std::unique_ptr<FileLock> TakeShort(const std::string &path, int timeoutMs, std::string *error,
                                               bool *busy = nullptr);
    // TakeShort on the lock file of a shared file: ".<name>.lock" beside it.
    static std::unique_ptr<FileLock> TakeShortFor(const std::string &dataPath, std::string *error);
    static std::string LockPathFor(const std::string &dataPath);

    // Long enough for any read-modify-write of the shared files; a holder that takes longer
    // has hung and the waiter gives up with an error rather than hang too.
    static constexpr int ShortTimeoutMs = 60000;

    const std::string &Path() const { return m_path; }

    // The login name of the user whose process holds the lock on path (the system's list of
    // locks tells the process); empty when nobody holds it or it cannot be told.
    static std::string HolderUser(const std::string &path);

    // Called between opening a lock file and locking it, for tests that make the holder go in
    // that gap; empty in the program.
    static void SetOpenedHookForTest(std::function<void(const std::string &path)> hook);

private:
    FileLock(int fd, std::string path, bool removeOnRelease);

    int m_fd;
    std::string m_path;
    bool m_removeOnRelease;
};

} // namespace platform
