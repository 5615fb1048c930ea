#pragma once

#include "users/TManUser.h"

// The user most window tests log into their window's session: every right, no file denied.
inline TManUser UserWithAllRights()
{
    TManUser user;
    user.Name = "U";
    user.Rights = "XXXXXXXX";
    return user;
}
