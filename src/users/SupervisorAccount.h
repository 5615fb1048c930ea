#pragma once

#include "users/TManUser.h"

#include <string>

namespace platform {
class Registry;
}

// The service login that works without being in the users file: its name and the stored form
// of its password come from the registry (section "Ver2", "SupervisorLogin" and
// "SupervisorPassword"), so an administrator can change both and the program holds no password
// in clear. An empty name turns it off. The name is compared exactly.
struct SupervisorAccount {
    static constexpr const char *DefaultLogin = "WLZUJ";
    static const char *const DefaultPassword; // stored form of the service password of old

    std::string Login;
    std::string Password; // stored form (or, if an administrator put one there, clear text)

    static SupervisorAccount FromRegistry(const platform::Registry &registry);
    bool Enabled() const { return !Login.empty(); }
    bool Matches(const std::string &name, const std::string &password) const;
    // The current user after a supervisor login: all rights, no file denied.
    TManUser AsUser() const;
};
