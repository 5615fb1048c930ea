#pragma once

#include <string>

// The users file an installation brings along ("insusers.bin" beside the program): it becomes
// "users.bin" when there is none yet and is deleted otherwise, so an update never replaces the
// users and rights a shop has set up. An installed program keeps the same file as a template
// in its data folder (<prefix>/share/vit-manager/), which it cannot and must not delete: a
// first start whose program folder has no users file takes a copy of it, wherever the program
// folder is.
class UsersFileInstall {
public:
    enum class Outcome { None, Renamed, Deleted, Copied, Failed };
    // programFolder ends in '/'; the template is looked for in the program's data folder.
    static Outcome Apply(const std::string &programFolder);
    // shippedTemplate: full path of the template; empty or missing means there is none.
    static Outcome Apply(const std::string &programFolder, const std::string &shippedTemplate);
    static std::string UsersFileName(const std::string &programFolder) { return programFolder + "users.bin"; }

    static constexpr const char *InstalledFileName = "insusers.bin";
};
