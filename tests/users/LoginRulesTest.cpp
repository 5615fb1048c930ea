/*
 * Tests the login decision and the rules of the user window. LoginCheck::Check is driven by a
 * table of name and password pairs against a fixed user list and a supervisor account. Each case
 * gives the expected outcome, user index and message id, and on a refusal the field that gets
 * focus. Further tests read the supervisor from the registry and pick the user for automatic
 * login. The last ones check the rights and tag texts, name uniqueness, the need for a manager and
 * the password placeholder that the user window relies on.
 */
#include "platform/Registry.h"
#include "users/LoginCheck.h"
#include "users/TManUsers.h"
#include "users/UserDialogRules.h"
#include "users/UsersTestSupport.h"

#include <gtest/gtest.h>

using namespace users_test;
using Kind = LoginDecision::Kind;
using Focus = LoginDecision::Focus;

namespace {

// One row of the decision table. userIndex is -1 and message is 0 where the case expects none, and
// focus is compared only for refusals.
struct LoginCase {
    const char *what;
    std::string name;
    std::string password;
    Kind result;
    int userIndex;
    int message;
    Focus focus;
};

} // namespace

TEST(LoginCheck, Decisions)
{
    // The fast hasher keeps building the hashes cheap. Check verifies each hash by the iteration
    // count stored inside it.
    const PasswordHasher hasher = FastHasher();
    SupervisorAccount supervisor;
    supervisor.Login = "WLZUJ";
    supervisor.Password = hasher.Hash("servis");

    TManUsers users;
    // Eva and EVA differ only in case, so the table can show which of the two is asked. The second
    // user keeps a plain password, and the last has none.
    users.Users = {
        User("Eva", hasher.Hash("prvni"), "X"),
        User("\xC8"
             "aj",
             "stare", " X"), // "Čaj", an old clear password
        User("EVA", hasher.Hash("druha"), ""),
        User("Bez", "", ""),
    };
    // Traced through the table, "eva" matches both Eva and EVA, and only the match at index 2 is
    // checked. So "prvni", Eva's own password, is refused with 730 and focus on the password,
    // while "druha" logs in as user 2. The supervisor name is compared exactly, so the lowercase
    // form gets 729 like an unknown name.
    const LoginCase cases[] = {
        {"supervisor", "WLZUJ", "servis", Kind::Supervisor, -1, 0, Focus::Name},
        {"supervisor name small", "wlzuj", "servis", Kind::Refused, -1, 729, Focus::Name},
        {"supervisor wrong password", "WLZUJ", "servisx", Kind::Refused, -1, 729, Focus::Name},
        {"empty name", "", "prvni", Kind::Refused, -1, 728, Focus::Name},
        {"unknown", "Adam", "", Kind::Refused, -1, 729, Focus::Name},
        {"last match wins", "eva", "druha", Kind::User, 2, 0, Focus::Name},
        {"earlier match not asked", "Eva", "prvni", Kind::Refused, -1, 730, Focus::Password},
        {"Czech capitals",
         "\xE8"
         "AJ",
         "stare", Kind::User, 1, 0, Focus::Name},
        {"clear password exact",
         "\xC8"
         "aj",
         "Stare", Kind::Refused, -1, 730, Focus::Password},
        {"no password", "bez", "", Kind::User, 3, 0, Focus::Name},
        {"no password but one typed", "bez", "x", Kind::Refused, -1, 730, Focus::Password},
    };
    for (const LoginCase &c : cases) {
        const LoginDecision d = LoginCheck::Check(users, supervisor, c.name, c.password);
        EXPECT_EQ(d.Result, c.result) << c.what;
        EXPECT_EQ(d.UserIndex, c.userIndex) << c.what;
        EXPECT_EQ(d.MessageId, c.message) << c.what;
        // Focus and clearing matter only for a refusal. A refusal that puts focus on the password
        // field must also ask to clear it, and any other refusal must not.
        if (d.Result == Kind::Refused) {
            EXPECT_EQ(d.FocusOn, c.focus) << c.what;
            EXPECT_EQ(d.ClearPassword, c.focus == Focus::Password) << c.what;
        }
    }
}

TEST(LoginCheck, SupervisorComesFromTheRegistry)
{
    const PasswordHasher hasher = FastHasher();
    TManUsers empty;
    {
        // Each block writes its own registry values and removes them at the block's end, so no
        // block sees another's settings.
        SupervisorInRegistry reg("Servis", hasher.Hash("tajne"));
        const SupervisorAccount s = SupervisorAccount::FromRegistry(platform::Registry());
        EXPECT_EQ(LoginCheck::Check(empty, s, "Servis", "tajne").Result, Kind::Supervisor);
        // Once a supervisor is set in the registry, the built-in WLZUJ login is refused like an
        // unknown name.
        EXPECT_EQ(LoginCheck::Check(empty, s, "WLZUJ", "kobu318").MessageId, 729);
        // AsUser turns the supervisor into a user entry with all eight rights and no denied files.
        const TManUser user = s.AsUser();
        EXPECT_EQ(user.Name, "Servis");
        EXPECT_EQ(user.Rights, "XXXXXXXX");
        EXPECT_EQ(user.DeniedFiles, "");
    }
    {
        // An empty login turns the account off, so an empty name gets the empty-name message 728
        // instead of matching it.
        SupervisorInRegistry off("", hasher.Hash("tajne"));
        const SupervisorAccount s = SupervisorAccount::FromRegistry(platform::Registry());
        EXPECT_FALSE(s.Enabled());
        EXPECT_EQ(LoginCheck::Check(empty, s, "", "tajne").MessageId, 728);
    }
    {
        // A supervisor with no stored password cannot log in, not even with an empty entry.
        SupervisorInRegistry noPassword("WLZUJ", "");
        const SupervisorAccount s = SupervisorAccount::FromRegistry(platform::Registry());
        EXPECT_EQ(LoginCheck::Check(empty, s, "WLZUJ", "").Result, Kind::Refused);
    }
}

TEST(LoginCheck, DefaultSupervisorKeepsTheOldLoginWithoutClearText)
{
    // With no supervisor values left in the registry, FromRegistry falls back to WLZUJ with a
    // stored hash at 600000 iterations. The 22-character prefix is the scheme name and that count
    // between dollar signs.
    EXPECT_EQ(PasswordHasher::DefaultIterations, 600000);
    const SupervisorAccount s = SupervisorAccount::FromRegistry(platform::Registry());
    EXPECT_EQ(s.Login, "WLZUJ");
    EXPECT_TRUE(PasswordHasher::IsStoredForm(s.Password));
    EXPECT_EQ(s.Password.substr(0, 22), "$pbkdf2-sha256$600000$");
    EXPECT_TRUE(s.Matches("WLZUJ", "kobu318"));
}

TEST(LoginCheck, AutoLoginOnlyForASingleUserWithoutPassword)
{
    const PasswordHasher hasher = FastHasher();
    struct Case {
        const char *what;
        std::vector<TManUser> users;
        int index;
    };
    // Automatic login needs exactly one user, and that user must have no password; every other
    // list gives -1.
    const Case cases[] = {
        {"single without password", {User("Eva", "", "X")}, 0},
        {"single with password", {User("Eva", hasher.Hash("a"), "X")}, -1},
        {"two without password", {User("Eva", "", "X"), User("Jan", "", "")}, -1},
        {"none", {}, -1},
    };
    for (const Case &c : cases) {
        TManUsers users;
        users.Users = c.users;
        EXPECT_EQ(LoginCheck::AutoLoginIndex(users), c.index) << c.what;
    }
}

TEST(UserDialogRules, RightsAndDeniedTags)
{
    // RightsText writes X or a space for each right and always gives eight characters, so an empty
    // list gives eight spaces. The second place is the OnlineReport right.
    EXPECT_EQ(UserDialogRules::RightsText({true, false, false, false, false, false, false, false}),
              "X       ");
    EXPECT_EQ(UserDialogRules::RightsText({false, true, false, true, false, false, false, true}), " X X   X");
    EXPECT_EQ(UserDialogRules::RightsText({}), "        ");
    // DeniedTags writes each file number as a two-digit tag in brackets, in the order given and
    // without sorting.
    EXPECT_EQ(UserDialogRules::DeniedTags({3, 24, 1}), "[03][24][01]");
    EXPECT_EQ(UserDialogRules::DeniedTags({}), "");
    EXPECT_EQ(User("a", "", UserDialogRules::RightsText({false, true})).HasRight(UserRight::OnlineReport),
              true);

    // These numbers stay out of the file list even with a group. Numbers 87 with group 3 and 1
    // with group 1 are listed, while group 0 keeps file 1 out.
    for (int n : {25, 67, 69, 86, 88, 89, 90, 91, 92})
        EXPECT_FALSE(UserDialogRules::IsListedFile(n, 1)) << n;
    EXPECT_TRUE(UserDialogRules::IsListedFile(87, 3));
    EXPECT_TRUE(UserDialogRules::IsListedFile(1, 1));
    EXPECT_FALSE(UserDialogRules::IsListedFile(1, 0)); // no group: not a table of the tree
}

TEST(UserDialogRules, NamesAreUniqueUnderCzechCapitals)
{
    // NameTaken folds case for the code page's accented capitals too, and skips the entry at the
    // given index so a user keeps its own name. "eVA" is still taken at index 0 because Eva sits
    // at index 1. It trims no spaces and strips no accents.
    const std::vector<TManUser> users = {User("\xE8"
                                              "aj",
                                              "", "X"),
                                         User("Eva", "", "")}; // "čaj"
    EXPECT_TRUE(UserDialogRules::NameTaken(users,
                                           "\xC8"
                                           "AJ",
                                           -1)); // "ČAJ"
    EXPECT_FALSE(UserDialogRules::NameTaken(users,
                                            "\xC8"
                                            "AJ",
                                            0)); // the user's own name
    EXPECT_TRUE(UserDialogRules::NameTaken(users, "eVA", 0));
    EXPECT_FALSE(UserDialogRules::NameTaken(users, "Eva ", -1));
    EXPECT_FALSE(UserDialogRules::NameTaken(users, "caj", -1));
}

TEST(UserDialogRules, SomeoneMustManageUsers)
{
    // A manager is a user whose rights text has X in the first place. A user with every right but
    // the first does not count, and an empty list has no manager.
    EXPECT_TRUE(UserDialogRules::HasManager({User("a", "", " "), User("b", "", "X")}));
    EXPECT_FALSE(UserDialogRules::HasManager({User("a", "", " XXXXXXX"), User("b", "", "")}));
    EXPECT_FALSE(UserDialogRules::HasManager({}));
}

TEST(UserDialogRules, FieldsAndThePasswordPlaceholder)
{
    // The placeholder is eight control characters that stand for an unchanged password. Read back
    // it means Keep, an empty field means Clear, and anything else means Set. CheckFields gives
    // 748 for an empty name before any password check, 747 for two fields that differ, and 0 for
    // two placeholders.
    const std::string &ph = UserDialogRules::PasswordPlaceholder;
    EXPECT_EQ(ph.size(), 8u);
    for (char c : ph)
        EXPECT_LT(static_cast<unsigned char>(c), 32);
    EXPECT_EQ(UserDialogRules::CheckFields("", "a", "b"), 748);
    EXPECT_EQ(UserDialogRules::CheckFields("Eva", "a", "b"), 747);
    EXPECT_EQ(UserDialogRules::CheckFields("Eva", ph, ""), 747);
    EXPECT_EQ(UserDialogRules::CheckFields("Eva", ph, ph), 0);
    EXPECT_EQ(UserDialogRules::ReadPassword(ph), UserDialogRules::PasswordChange::Keep);
    EXPECT_EQ(UserDialogRules::ReadPassword(""), UserDialogRules::PasswordChange::Clear);
    EXPECT_EQ(UserDialogRules::ReadPassword(ph + "x"), UserDialogRules::PasswordChange::Set);
}
