#pragma once

#include "users/SupervisorAccount.h"

#include <string>

class TManUsers;

// What OK in the login dialog decides for a name and a password.
struct LoginDecision {
    enum class Kind { Supervisor, User, Refused };
    enum class Focus { Name, Password };

    Kind Result = Kind::Refused;
    int UserIndex = -1;          // the listed user, for Kind::User
    int MessageId = 0;           // UI string of the warning, for Kind::Refused
    Focus FocusOn = Focus::Name; // the field to correct
    bool ClearPassword = false;
};

class LoginCheck {
public:
    static constexpr int EmptyNameStringId = 728;
    static constexpr int UnknownNameStringId = 729;
    static constexpr int WrongPasswordStringId = 730;

    // The supervisor first (exact name and its password), then the listed user whose name
    // equals the entered one under Czech upper case, the last such user in the list.
    static LoginDecision Check(const TManUsers &users, const SupervisorAccount &supervisor,
                               const std::string &name, const std::string &password);

    // The one user who is logged in without a dialog: the only user of the list, when that user
    // has no password; -1 otherwise.
    static int AutoLoginIndex(const TManUsers &users);
};
