#pragma once

#include "users/TManUser.h"
#include "users/TManUsers.h"

// Who works with this run of the program: the users list read from the users file and the
// user who logged in. The main window owns it and hands it to the commands and pages that ask
// for rights; tests make one of their own.
struct UserSession {
    TManUsers Users;
    TManUser Current;
};
