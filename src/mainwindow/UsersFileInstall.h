#pragma once

#include <string>

// The users file an installation brings along ("insusers.bin" beside the program): it becomes
// "users.bin" when there is none yet and is deleted otherwise, so an update never replaces the
// users and rights a shop has set up.
class UsersFileInstall {
public:
    enum class Outcome { None, Renamed, Deleted, Failed };
    // programFolder ends in '/'.
    static Outcome Apply(const std::string &programFolder);
    static std::string UsersFileName(const std::string &programFolder) { return programFolder + "users.bin"; }
};
