#pragma once

#include <string>

// One user of the program: name, password line (see PasswordHasher), eight rights and the
// register files the user may not touch. Texts are code page 1250.
class TManUser {
public:
    // Rights, position 1..8 of the rights text.
    static constexpr int RightUsers = 1;         // manage users
    static constexpr int RightOnlineReport = 2;  // on-line financial report
    static constexpr int RightOnlineJournal = 3; // on-line journal
    static constexpr int RightOnlinePlu = 4;     // on-line PLU sales
    static constexpr int RightOnlineTables = 5;  // on-line open tables
    static constexpr int RightResets = 6;        // sending resets
    static constexpr int RightFlash = 7;         // firmware upload
    static constexpr int RightSettings = 8;      // settings and connections
    static constexpr int RightCount = 8;

    static constexpr const char *AllFiles = "ALLFILES";

    std::string Name;
    std::string Password;
    std::string Rights;      // "X" at position n grants right n, a blank withholds it
    std::string DeniedFiles; // "ALLFILES" or tags "[nn]"

    bool HasRight(int n) const;
    bool IsFileDenied(int fileNumber) const;
    // Asks the logged-in user (CurrentUser), whichever user it is called on: the file set and
    // the file tree hold any user object and must follow whoever is logged in.
    bool CanAccessFile(int fileNumber) const;
    // always = 1 lets the file through whatever the user may (the file tree passes the file's
    // group, so the programming files are listed for every user).
    bool CanReceiveFile(int fileNumber, int always) const;

    // "[03]" for file 3.
    static std::string FileTag(int fileNumber);
};

// The user logged in for this run of the program.
extern TManUser CurrentUser;
