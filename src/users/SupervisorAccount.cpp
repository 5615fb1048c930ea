/*
 * Reads the service login from the registry, checks a login attempt against it, and turns a
 * successful login into a user with every right.
 */
#include "users/SupervisorAccount.h"

#include "platform/Registry.h"
#include "users/PasswordHasher.h"

const char *const SupervisorAccount::DefaultPassword =
    "$pbkdf2-sha256$600000$a4ad0c2a5ffd99b0a5b3f8f60ce7bc9e$"
    "e63a47e0db8d48c0423f8d856769e4b36d86b8b8c809d372a02ee44ea4bdc859";

SupervisorAccount SupervisorAccount::FromRegistry(const platform::Registry &registry)
{
    SupervisorAccount account;
    account.Login = registry.ReadString("SupervisorLogin", DefaultLogin);
    account.Password = registry.ReadString("SupervisorPassword", DefaultPassword);
    return account;
}

bool SupervisorAccount::Matches(const std::string &name, const std::string &password) const
{
    // An empty stored password never matches here, unlike an empty line in the users file.
    return Enabled() && name == Login && !Password.empty() && PasswordHasher::Verify(password, Password);
}

TManUser SupervisorAccount::AsUser() const
{
    TManUser user;
    user.Name = Login;
    user.Password = Password;
    // One "X" for each of the eight rights, so HasRight holds for rights 1 to 8; DeniedFiles stays
    // empty, so no file is denied.
    user.Rights = "XXXXXXXX";
    return user;
}
