#pragma once

#include <string>

// The users file an installation puts beside the program as "insusers.bin": one user,
// "Admin", with every right, no denied file and no password, so the first start logs in at
// once and the owner sets up users and passwords from there. The start-up turns it into
// "users.bin" when that is missing.
namespace InstalledUsersFile {

inline constexpr const char *UserName = "Admin";

// Writes the file; an existing file is never replaced. False with the cause in `error`.
bool Write(const std::string &fileName, std::string *error = nullptr);

} // namespace InstalledUsersFile
