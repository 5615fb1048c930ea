#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace platform {

// The temporary files this program makes and removes itself, found where a killed run left
// them. Every one carries the program's mark at the start of its name: ".vitm~<name>.<pid>.<n>.tmp"
// of AtomicFile and "vitm~arcXXXXXX.tmp" of the archive streams. Folders the user chose hold
// other programs' files too, so nothing is taken by a generic pattern: only marked names, and
// the fixed names of our own that a caller names whole (the backup's "ZalohaLekar.tmp").
// Only files older than the program's instance lock (made before the running program started)
// go and, where the name carries the maker's process id, only when that process is gone.
class StaleTemporaries {
public:
    // The program's instance lock file in the program folder.
    static std::string InstanceLockPath();
    // Files older than this are from before the program's start: the instance lock's time,
    // else (no program has run here) now.
    static std::time_t Threshold();

    // The mark at the start of every temporary file name (after the dot of a hidden one).
    static constexpr const char *Mark = "vitm~";
    // The name of AtomicFile's temporary for the file named base.
    static std::string AtomicTempName(const std::string &base, long pid, unsigned long n);

    // Whether a file name is one of the marked patterns (the process id, if any, in *pid; 0 else).
    static bool IsOwnPattern(const std::string &name, long *pid = nullptr);

    // A file of another program taken over for a while under a work name "vitm~<pid>.<n>~<name>"
    // (a goods list read and sent to a register): it holds the only copy of that file, so it is
    // no temporary and the sweep leaves it; whoever claims such files puts those of a gone
    // process back under their names.
    static std::string ClaimedName(const std::string &name, long pid, unsigned long n);
    // Whether name is such a work name: the claiming process in *pid, the file's name in *original.
    static bool IsClaimed(const std::string &name, long *pid, std::string *original);
    // Whether the process that made a work name is still running.
    static bool MakerRunning(long pid);

    // Removes the stale temporaries of each folder (native paths, not recursive) and the stale
    // ones of ownFiles (whole paths of fixed-name temporaries) and returns the paths removed.
    // Folders that do not exist are passed over.
    static std::vector<std::string> Remove(const std::vector<std::string> &folders, std::time_t olderThan,
                                           const std::vector<std::string> &ownFiles = {});
};

} // namespace platform
