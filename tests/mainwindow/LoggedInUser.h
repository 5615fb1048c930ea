#pragma once

#include "users/TManUser.h"

// A user with every right logged in while it lives; the user before comes back after.
class LoggedInUser {
public:
    LoggedInUser() : m_saved(CurrentUser)
    {
        CurrentUser = TManUser();
        CurrentUser.Name = "U";
        CurrentUser.Rights = "XXXXXXXX";
    }
    ~LoggedInUser() { CurrentUser = m_saved; }
    LoggedInUser(const LoggedInUser &) = delete;
    LoggedInUser &operator=(const LoggedInUser &) = delete;

private:
    TManUser m_saved;
};
