#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace platform {

// The temporary files this program makes and removes itself, found where a killed run left
// them: ".<name>.<pid>.<n>.tmp" of AtomicFile, "arcXXXXXX.tmp" of the archive streams and
// "<archive>.zip.part" of the receipt backup. Only files of these patterns are touched, only
// when older than the program's instance lock (made before the running program started) and,
// where the name carries the maker's process id, only when that process is gone.
class StaleTemporaries {
public:
    // The program's instance lock file in the program folder.
    static std::string InstanceLockPath();
    // Files older than this are from before the program's start: the instance lock's time,
    // else (no program has run here) now.
    static std::time_t Threshold();

    // Whether a file name is one of the patterns (the process id, if any, in *pid; 0 else).
    static bool IsOwnPattern(const std::string &name, long *pid = nullptr);

    // Removes the stale temporaries of each folder (native paths, not recursive) and returns
    // the paths removed. Folders that do not exist are passed over.
    static std::vector<std::string> Remove(const std::vector<std::string> &folders, std::time_t olderThan);
};

} // namespace platform
