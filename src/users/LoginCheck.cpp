/*
 * Decides a login. The supervisor account is tried first, then the user list by name under Czech
 * upper case, then that user's password. AutoLoginIndex picks the only user when that user has no
 * password.
 */
#include "users/LoginCheck.h"

#include "platform/CzechCase.h"
#include "users/PasswordHasher.h"
#include "users/TManUsers.h"

LoginDecision LoginCheck::Check(const TManUsers &users, const SupervisorAccount &supervisor,
                                const std::string &name, const std::string &password)
{
    LoginDecision decision;
    // The supervisor is checked before the empty-name test.
    if (supervisor.Matches(name, password)) {
        decision.Result = LoginDecision::Kind::Supervisor;
        return decision;
    }
    if (name.empty()) {
        decision.MessageId = EmptyNameStringId;
        return decision;
    }
    const std::string wanted = UpperCaseCz(name);
    int found = -1;
    // There is no break, so a later match overwrites an earlier one and the last equal name wins.
    for (int i = 0; i < users.Count(); ++i)
        if (UpperCaseCz(users.Users[static_cast<size_t>(i)].Name) == wanted)
            found = i;
    if (found < 0) {
        decision.MessageId = UnknownNameStringId;
        return decision;
    }
    // Verify accepts hashed and plain stored entries alike. A wrong password clears the password
    // field and moves focus there; name errors keep the default focus on the name.
    if (!PasswordHasher::Verify(password, users.Users[static_cast<size_t>(found)].Password)) {
        decision.MessageId = WrongPasswordStringId;
        decision.FocusOn = LoginDecision::Focus::Password;
        decision.ClearPassword = true;
        return decision;
    }
    decision.Result = LoginDecision::Kind::User;
    decision.UserIndex = found;
    return decision;
}

int LoginCheck::AutoLoginIndex(const TManUsers &users)
{
    return users.Count() == 1 && users.Users[0].Password.empty() ? 0 : -1;
}
