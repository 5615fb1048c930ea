#pragma once

#include "users/PasswordHasher.h"
#include "users/TManUser.h"

#include <string>
#include <vector>

// The users of the program and their file "users.bin" in the program folder: a line stream
// (mode 0) of "ZEFAUSERSFILE1", the number of users, then four lines per user (name, password
// line, rights, denied files). The list owns its users. Saving writes stored password forms
// only, never a password in clear, and replaces the file whole or not at all.
class TManUsers {
public:
    static constexpr const char *Magic = "ZEFAUSERSFILE1";
    static constexpr int NotUsersFileStringId = 1960;
    static constexpr int KeptUnreadableStringId = 1961;

    std::vector<TManUser> Users;
    // Makes the stored forms of new passwords; tests put in a small count and fixed salts.
    PasswordHasher Hasher;

    int Count() const { return static_cast<int>(Users.size()); }
    // Index of the user whose name is exactly `name`, the last one when several are; -1 none.
    int FindExact(const std::string &name) const;

    // Empties the list and reads the file. A missing file leaves the list empty and succeeds.
    // On any fault (damaged stream, a first line other than the magic, a bad count) the list
    // stays empty, `error` gets the cause (code page 1250, naming the file) and the file is
    // remembered as unreadable until it has been saved over.
    bool Load(const std::string &fileName, std::string *error = nullptr);

    // Writes the list; clear passwords are hashed first (in the list too). When the last load
    // could not read this very file, it is first kept beside itself as "<name>.bad" (or
    // "<name>.bad2", "<name>.bad3" ... when taken) and `keptAs` names the copy; if the copy
    // cannot be made nothing is written. On failure the old file stays byte for byte.
    bool Save(const std::string &fileName, std::string *error = nullptr, std::string *keptAs = nullptr);

private:
    std::string m_unreadableFile;
};
