#pragma once

#include "model/files/RegisterFileNo.h"

#include <string>

// One user of the program: name, password line (see PasswordHasher), eight rights and the
// register files the user may not touch. Texts are code page 1250.
class TManUser {
public:
    // Rights, position 1..8 of the rights text (UserRight).
    static constexpr int RightCount = 8;

    static constexpr const char *AllFiles = "ALLFILES";

    std::string Name;
    std::string Password;
    std::string Rights;      // "X" at position n grants right n, a blank withholds it
    std::string DeniedFiles; // "ALLFILES" or tags "[nn]"

    bool HasRight(UserRight right) const;
    bool IsFileDenied(int fileNumber) const;
    bool CanAccessFile(int fileNumber) const;
    // always = 1 lets the file through whatever the user may (the file tree passes the file's
    // group, so the programming files are listed for every user).
    bool CanReceiveFile(int fileNumber, int always) const;

    // "[03]" for file 3.
    static std::string FileTag(int fileNumber);
};
