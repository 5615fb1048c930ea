/*
 * Runs UsersCommands over a real users file in a folder made for each test, with its dialog runner
 * and its two auto-closure hooks replaced by the fixture. Each test writes the file, sets
 * `current`, installs a script that fills in and confirms whichever dialog arrives, then calls one
 * command. It then checks which dialogs came up, the boxes ScriptedMessages recorded, the
 * registry's Login value, `current` and the bytes on disk. Commands() builds a new UsersCommands
 * on each call over the fixture's own users, current and file, so a second call in one test starts
 * from what the first call left behind.
 */
#include "mainwindow/users/UsersCommands.h"
#include "mainwindow/users/THesloDialog.h"
#include "mainwindow/users/TManLoginDialog.h"
#include "mainwindow/users/TUserDialog.h"
#include "mainwindow/users/TUsersDialog.h"
#include "mainwindow/users/UsersWindowTexts.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "users/TManUsers.h"
#include "users/UsersTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace users_test;

namespace {

using users_window_test::Lang;

// One users file in a folder of its own, the commands over it, a count of the closure bracket
// and the dialogs that came up.
class UsersCommandsTest : public ::testing::Test {
protected:
    // A member initializer, so the language is in place before SetUp and before any command builds
    // a dialog whose texts are compared with Lang(id).
    LanguageScope m_language{27000};
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the running test, so one test's users file can never be read
        // by another.
        file = FreshFolder(std::string("commands-") + info->name()) + "users.bin";
        users.Hasher = FastHasher();
        // A remembered Login from an earlier test would prefill the login dialog and satisfy the
        // ReadString checks, so it is removed here and again in TearDown.
        platform::Registry().DeleteValue("Login");
    }
    void TearDown() override
    {
        platform::Registry().DeleteValue("Login");
    }

    // Writes through a separate TManUsers, so the commands see only what is on disk. ASSERT_TRUE
    // inside a void helper ends just this helper, and the test goes on after a failed save.
    void WriteUsers(const std::vector<TManUser> &list)
    {
        TManUsers writer;
        writer.Hasher = FastHasher(100);
        writer.Users = list;
        ASSERT_TRUE(writer.Save(file));
    }

    std::string file;
    // The commands change this list and `current` in place; tests read both after a command has
    // run.
    TManUsers users;
    TManUser current;
    std::unique_ptr<UsersCommands> commands;
    // Counts calls of SuspendAutoClosure and ResumeAutoClosure; the tests expect exactly one of
    // each around a dialog, also when the command fails after it.
    int suspended = 0;
    int resumed = 0;
    // Qt class names of the dialogs in the order RunDialog received them; empty means no dialog
    // came up.
    std::vector<std::string> shownDialogs;
    // With no script set, every dialog is rejected, as if the user had cancelled.
    std::function<int(QDialog &)> script;

    UsersCommands &Commands()
    {
        commands = std::make_unique<UsersCommands>(nullptr, users, current, file);
        commands->SuspendAutoClosure = [this] { ++suspended; };
        commands->ResumeAutoClosure = [this] { ++resumed; };
        commands->RunDialog = [this](QDialog &dialog) {
            // metaObject()->className() gives the most derived Q_OBJECT class, which is why the
            // tests can compare it with "TManLoginDialog" and the like.
            shownDialogs.push_back(dialog.metaObject()->className());
            return script ? script(dialog) : int(QDialog::Rejected);
        };
        return *commands;
    }
};

// Types a name and password into a login dialog and presses OK through its own handler, so the
// result is whatever the dialog's checks decided. Any other dialog is rejected.
int Login(QDialog &d, const char *name, const char *password)
{
    auto *login = qobject_cast<TManLoginDialog *>(&d);
    if (!login)
        return QDialog::Rejected;
    login->JmenoEdit->setText(QString::fromUtf8(name));
    login->HesloEdit->setText(QString::fromUtf8(password));
    login->OKButtonClick();
    return login->result();
}

} // namespace

// With one user and an empty password, no dialog appears: that user becomes current with their
// denied files, and the name is remembered.
TEST_F(UsersCommandsTest, SingleUserWithoutPasswordIsLoggedInAtOnce)
{
    WriteUsers({User("Eva", "", "X", "[02]")});
    ASSERT_TRUE(Commands().LoadUsersAndLogin());
    EXPECT_TRUE(shownDialogs.empty());
    EXPECT_EQ(current.Name, "Eva");
    EXPECT_EQ(current.DeniedFiles, "[02]");
    EXPECT_EQ(platform::Registry().ReadString("Login"), "Eva");
}

TEST_F(UsersCommandsTest, LoginThroughTheDialog)
{
    // Jan is remembered, yet Eva types her name in lower case; the match ignores case, and
    // `current` takes the spelling stored in the file.
    WriteUsers({User("Eva", "heslo", "X"), User("Jan", "", " X")});
    platform::Registry().WriteString("Login", "Jan");
    QString prefilled;
    script = [&](QDialog &d) {
        prefilled = static_cast<TManLoginDialog &>(d).JmenoEdit->text();
        return Login(d, "eva", "heslo");
    };
    ASSERT_TRUE(Commands().LoadUsersAndLogin());
    EXPECT_EQ(shownDialogs, std::vector<std::string>{"TManLoginDialog"});
    EXPECT_EQ(prefilled, QStringLiteral("Jan"));
    EXPECT_EQ(current.Name, "Eva"); // the stored name, not as typed
    EXPECT_EQ(platform::Registry().ReadString("Login"), "Eva");
    // Eva holds the right in position 0, which gives hint 829, as the UsersMenuState test below
    // also shows.
    EXPECT_EQ(UsersMenuState::For(current).UsersButtonHintId, 829);
}

TEST_F(UsersCommandsTest, CancelledLoginLeavesNoUser)
{
    WriteUsers({User("Eva", "heslo", "X")});
    // `current` starts as a user with every right, so the test can see that a cancelled login
    // clears it rather than leaving it as it was.
    current = User("before", "", "XXXXXXXX");
    EXPECT_FALSE(Commands().LoadUsersAndLogin());
    EXPECT_EQ(current.Name, "");
    EXPECT_EQ(current.Rights, "");
    EXPECT_EQ(current.DeniedFiles, "ALLFILES");
    // A cancelled login leaves a user with no name and no rights, whose "ALLFILES" entry denies
    // file 1 as well.
    EXPECT_TRUE(current.IsFileDenied(1));
}

TEST_F(UsersCommandsTest, UnreadableFileLetsOnlyTheServiceLoginIn)
{
    SupervisorInRegistry supervisor("WLZUJ", FastHasher().Hash("servis"));
    // This header is one the load rejects, unlike "ZEFAUSERSFILE1" further down, so the file
    // counts as unreadable.
    WriteLines(file, {"ZEFAUSERS", "1", "Eva", "", "X", ""});
    platform::Registry().WriteString("Login", "Eva");
    ScriptedMessages boxes;
    script = [](QDialog &d) { return Login(d, "Eva", ""); };
    EXPECT_FALSE(Commands().LoadUsersAndLogin());
    ASSERT_GE(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[0].title, Lang(236));
    // Only the first ten characters are compared, because the text also carries the name of the
    // file, checked on the next line.
    EXPECT_TRUE(boxes.asked[0].text.startsWith(Lang(725).left(10))) << boxes.asked[0].text.toStdString();
    EXPECT_NE(boxes.asked[0].text.indexOf(QStringLiteral("users.bin")), -1);
    // With the file unread, Eva is an unknown name: the second box is 729, the same warning the
    // login dialog gives for an unknown user.
    EXPECT_EQ(boxes.asked[1].text, Lang(729));

    boxes.asked.clear();
    // The account from SupervisorInRegistry gets in without any users file and receives every
    // right.
    script = [](QDialog &d) { return Login(d, "WLZUJ", "servis"); };
    ASSERT_TRUE(Commands().LoadUsersAndLogin());
    EXPECT_EQ(current.Name, "WLZUJ");
    EXPECT_EQ(current.Rights, "XXXXXXXX");
    EXPECT_EQ(platform::Registry().ReadString("Login"), "Eva"); // the service login is not remembered
}

TEST_F(UsersCommandsTest, ChangeOfPassword)
{
    WriteUsers({User("Eva", "stare", "X"), User("Jan", "jan", "")});
    ASSERT_TRUE(users.Load(file));
    current = users.Users[1];
    script = [](QDialog &d) {
        auto &heslo = static_cast<THesloDialog &>(d);
        heslo.Heslo0Edit->setText(QStringLiteral("jan"));
        heslo.Heslo1Edit->setText(QStringLiteral("nove"));
        heslo.Heslo2Edit->setText(QStringLiteral("nove"));
        heslo.OKButtonClick();
        return heslo.result();
    };
    ScriptedMessages boxes;
    // Jan's rights are empty, so the button leads to the password dialog instead of the user list.
    Commands().UsersButtonClick(); // without right 1 the button changes the password
    EXPECT_EQ(shownDialogs, std::vector<std::string>{"THesloDialog"});
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, Lang(745));
    EXPECT_EQ(boxes.asked[0].icon, QMessageBox::Information);
    EXPECT_EQ(suspended, 1);
    EXPECT_EQ(resumed, 1);
    // The new password reaches `current`, and it is also saved for Jan while Eva's old hash is
    // kept.
    EXPECT_TRUE(PasswordHasher::Verify("nove", current.Password));

    TManUsers saved;
    ASSERT_TRUE(saved.Load(file));
    EXPECT_TRUE(PasswordHasher::Verify("nove", saved.Users[1].Password));
    EXPECT_TRUE(PasswordHasher::Verify("stare", saved.Users[0].Password));
    // No line of the saved file may hold the new password in clear text.
    for (const std::string &line : ReadLines(file))
        EXPECT_EQ(line.find("nove"), std::string::npos);
}

TEST_F(UsersCommandsTest, ChangeOfPasswordOfAUserNoLongerListed)
{
    WriteUsers({User("Eva", "stare", "X")});
    const std::string before = testing_env::ReadFile(file);
    // Gone has an empty password, so the script can leave the old-password field empty and still
    // pass the dialog.
    current = User("Gone", "", "");
    script = [](QDialog &d) {
        auto &heslo = static_cast<THesloDialog &>(d);
        heslo.Heslo1Edit->setText(QStringLiteral("nove"));
        heslo.Heslo2Edit->setText(QStringLiteral("nove"));
        heslo.OKButtonClick();
        return heslo.result();
    };
    ScriptedMessages boxes;
    Commands().HesloMenuClick();
    ASSERT_EQ(boxes.asked.size(), 1u);
    // Gone is not in the file, so the change is refused with 746 naming the user, and the file
    // stays byte for byte as it was.
    EXPECT_EQ(boxes.asked[0].text, Lang(746).replace(QStringLiteral("%s"), QStringLiteral("Gone")));
    EXPECT_EQ(testing_env::ReadFile(file), before);
    // Resume is still called once on this failure path.
    EXPECT_EQ(resumed, 1);
}

TEST_F(UsersCommandsTest, ManagementSavesTheDialogsUsers)
{
    WriteUsers({User("Eva", "", "X"), User("Jan", "jan", "")});
    current = User("Eva", "", "X");
    script = [](QDialog &d) {
        auto *list = qobject_cast<TUsersDialog *>(&d);
        if (!list)
            return int(QDialog::Rejected);
        // The list opens with the current user's row selected. The test then deletes row 1, and
        // the queued Yes answers the delete question.
        EXPECT_EQ(list->UsersList->currentRow(), 0); // the current user selected
        list->UsersList->setCurrentRow(1);
        list->SmazatButtonClick();
        list->OKButtonClick();
        return list->result();
    };
    ScriptedMessages boxes;
    boxes.answers.push_back(QMessageBox::Yes);
    Commands().UsersButtonClick();
    EXPECT_EQ(shownDialogs, std::vector<std::string>{"TUsersDialog"});
    EXPECT_EQ(suspended, 1);
    EXPECT_EQ(resumed, 1);
    TManUsers saved;
    ASSERT_TRUE(saved.Load(file));
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.Users[0].Name, "Eva");
    // After OK, the deletion is both saved to disk and applied to the in-memory list.
    EXPECT_EQ(users.Count(), 1);
    EXPECT_EQ(current.Name, "Eva");
}

TEST_F(UsersCommandsTest, ManagementNeedsTheRightAndSavesOnlyChanges)
{
    // An old clear password: any save would change the file.
    WriteLines(file, {"ZEFAUSERSFILE1", "2", "Eva", "", "X", "", "Jan", "jan", "", ""});
    const std::string before = testing_env::ReadFile(file);
    {
        current = User("Jan", "", " XXXXXXX");
        ScriptedMessages boxes;
        // Jan lacks the right in position 0, so the menu shows only message 759 and opens no
        // dialog.
        Commands().UsersMenuClick();
        EXPECT_TRUE(shownDialogs.empty());
        ASSERT_EQ(boxes.asked.size(), 1u);
        EXPECT_EQ(boxes.asked[0].text, Lang(759));
    }
    current = User("Eva", "", "X");
    script = [](QDialog &d) {
        static_cast<TUsersDialog &>(d).OKButtonClick();
        return d.result();
    };
    Commands().UsersMenuClick();
    EXPECT_EQ(shownDialogs.size(), 1u);
    // OK with nothing changed must not write the file at all.
    EXPECT_EQ(testing_env::ReadFile(file), before);
}

TEST_F(UsersCommandsTest, ManagementOverAnUnreadableFileKeepsItAsBad)
{
    WriteLines(file, {"ZEFAUSERS", "1", "Eva", "", "X", ""});
    const std::string damaged = testing_env::ReadFile(file);
    // The service account with every right manages users over a file that cannot be read.
    current = User("WLZUJ", "", "XXXXXXXX");
    script = [](QDialog &d) {
        if (auto *user = qobject_cast<TUserDialog *>(&d)) {
            user->JmenoEdit->setText(QStringLiteral("Eva"));
            user->UsersCheck->setChecked(true);
            user->OKButtonClick();
            return user->result();
        }
        auto &list = static_cast<TUsersDialog &>(d);
        // The unreadable file yields an empty list. The script adds Eva with the Users right
        // through TUserDialog, then confirms the list.
        EXPECT_EQ(list.UsersList->count(), 0);
        list.PridatButtonClick();
        list.OKButtonClick();
        return list.result();
    };
    ScriptedMessages boxes;
    Commands().UsersMenuClick();
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_NE(boxes.asked[0].text.indexOf(QStringLiteral("is not a users file")), -1)
        << "725 names the cause";
    EXPECT_EQ(boxes.asked[1].icon, QMessageBox::Information);
    EXPECT_NE(boxes.asked[1].text.indexOf(QStringLiteral("users.bin.bad")), -1);
    // Before the new list is written, the damaged file is kept unchanged under the ".bad" name,
    // and the info box names that copy.
    EXPECT_EQ(testing_env::ReadFile(file + ".bad"), damaged);
    TManUsers saved;
    ASSERT_TRUE(saved.Load(file));
    EXPECT_EQ(saved.Count(), 1);
}

// Position 0 of Rights decides the menus: with it, the users menu is shown and hint 829 is used;
// without it, only the password menu is shown, with hint 740, which is also the password dialog's
// title id.
TEST(UsersMenuState, FollowsTheRightToManageUsers)
{
    const UsersMenuState manager = UsersMenuState::For(User("a", "", "X"));
    EXPECT_TRUE(manager.UsersMenuVisible);
    EXPECT_FALSE(manager.HesloMenuVisible);
    EXPECT_EQ(manager.UsersButtonHintId, 829);
    const UsersMenuState clerk = UsersMenuState::For(User("a", "", " XXXXXXX"));
    EXPECT_FALSE(clerk.UsersMenuVisible);
    EXPECT_TRUE(clerk.HesloMenuVisible);
    EXPECT_EQ(clerk.UsersButtonHintId, 740);
}
