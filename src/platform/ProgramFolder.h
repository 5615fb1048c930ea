#pragma once

#include <string>

namespace platform {

// Where the files that live "beside the program" go: the executable's folder when it is
// writable and not one of the system's (an installed program run as root must not keep its
// users, settings and lock in /usr/bin), else the per-user data folder. VITM_PROGRAM_DIR
// overrides both (tests).
class ProgramFolder {
public:
    // Native path (UTF-8), always ending in '/'.
    static std::string Path();
    // Why the last Path() could not make its folder ("Cannot create folder …: cause", UTF-8),
    // or empty: a file that cannot be written there then says which folder is missing and why.
    static std::string Problem();
    // File name of the running executable, e.g. "vit-manager".
    static std::string ExecutableName();
    // The executable's name less a trailing ".exe" when it has one.
    static std::string ExecutableBaseName();
    // Whether a folder (absolute, native) lies in a system prefix: /usr (with /usr/local), /opt
    // and the merged /bin, /sbin and /lib. A program there never keeps its files beside itself.
    static bool InSystemPrefix(const std::string &folder);
    // Tests name the executable explicitly; empty restores the real one.
    static void SetExecutableNameForTesting(const std::string &name);
};

} // namespace platform
