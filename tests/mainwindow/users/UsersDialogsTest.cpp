/*
 * Drives the login, password, single-user and user-list dialogs directly, with no UsersCommands:
 * each test fills the fields, clicks buttons, and checks the warnings ScriptedMessages recorded,
 * where focus went, and the values the dialogs hand back. Every fixture is an alias of English,
 * which holds a language scope so the window titles and warning texts can be compared with
 * Lang(id). ExpectWarning requires exactly one warning box titled with the dialog's caption.
 * CheckedFiles turns the ticked rows of the file list into the file numbers they carry. Several
 * tests reuse one dialog across scoped steps, so each step's ScriptedMessages records only that
 * step.
 */
#include "mainwindow/users/THesloDialog.h"
#include "mainwindow/users/TManLoginDialog.h"
#include "mainwindow/users/TUserDialog.h"
#include "mainwindow/users/TUsersDialog.h"
#include "mainwindow/users/UsersWindowTexts.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "users/TManUsers.h"
#include "users/UserDialogRules.h"
#include "users/UsersTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace users_test;

namespace {

// The language scope is a member, so it is live before a test body builds its first dialog and for
// the whole test.
class English : public ::testing::Test {
protected:
    LanguageScope m_language{27000};
};

using users_window_test::Lang;

std::string Field(const QLineEdit *edit)
{
    // Converts with platform::FromQ, so the field can be compared as a std::string with
    // UserDialogRules::PasswordPlaceholder.
    return platform::FromQ(edit->text());
}

// The one warning the step showed: its text is UI string `id`, titled with the dialog's caption.
void ExpectWarning(const ScriptedMessages &boxes, const QDialog &dialog, int id)
{
    // Requires exactly one box, so a second box from the same click also fails. ASSERT here ends
    // only this helper, and the remaining checks for that case are skipped.
    ASSERT_EQ(boxes.asked.size(), 1u) << "expected warning " << id;
    EXPECT_EQ(boxes.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.asked[0].title, dialog.windowTitle());
    EXPECT_EQ(boxes.asked[0].text, Lang(id));
}

// Returns the file numbers kept under Qt::UserRole, not row indices, in list order. For example,
// with rows 0 and 2 ticked, it returns the numbers held by those two rows.
std::vector<int> CheckedFiles(const TUserDialog &dialog)
{
    std::vector<int> files;
    for (int i = 0; i < dialog.FilesList->count(); ++i)
        if (dialog.FilesList->item(i)->checkState() == Qt::Checked)
            files.push_back(dialog.FilesList->item(i)->data(Qt::UserRole).toInt());
    return files;
}

} // namespace

using LoginDialogTest = English;
using HesloDialogTest = English;
using UserDialogTest = English;
using UsersDialogTest = English;

TEST_F(LoginDialogTest, FocusGoesToThePasswordWhenANameIsFilledIn)
{
    TManUsers users;
    SupervisorAccount supervisor{"WLZUJ", FastHasher().Hash("servis")};
    TManLoginDialog dialog(users, supervisor);
    EXPECT_EQ(dialog.windowTitle(), Lang(733));

    // Prepare with a name fills it in, empties the password and moves focus there. Prepare("")
    // below empties a leftover password and focuses the name, so one dialog can be reused.
    dialog.Prepare("Eva");
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.JmenoEdit->text(), QStringLiteral("Eva"));
    EXPECT_TRUE(dialog.HesloEdit->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), dialog.HesloEdit);
    EXPECT_EQ(dialog.HesloEdit->echoMode(), QLineEdit::Password);

    dialog.HesloEdit->setText(QStringLiteral("left over"));
    dialog.Prepare("");
    EXPECT_TRUE(dialog.HesloEdit->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), dialog.JmenoEdit);
}

TEST_F(LoginDialogTest, OkWarnsAndFocusesTheFieldToCorrect)
{
    const PasswordHasher hasher = FastHasher();
    TManUsers users;
    users.Users = {User("Eva", hasher.Hash("heslo"), "X"), User("Jan", "", "")};
    SupervisorAccount supervisor{"WLZUJ", hasher.Hash("servis")};
    struct Case {
        const char *name;
        const char *password;
        // Each row gives the typed name and password, the warning id expected (0 means accepted),
        // the edit that must get focus, and whether the password is emptied.
        int warning; // 0: accepted
        // A pointer to a member, so `dialog.*c.focus` picks that case's edit out of the dialog
        // being tested.
        QLineEdit *TManLoginDialog::*focus;
        bool passwordCleared;
    };
    // Traced: an empty name gives 728 and an unknown one gives 729, both with focus on the name.
    // "EVA" with a wrong password gives 730 and empties the password. "eva" passes because names
    // match without regard to case. The service account passes although it is not in the list.
    const Case cases[] = {
        {"", "heslo", 728, &TManLoginDialog::JmenoEdit, false},
        {"Adam", "heslo", 729, &TManLoginDialog::JmenoEdit, false},
        {"EVA", "spatne", 730, &TManLoginDialog::HesloEdit, true},
        {"eva", "heslo", 0, nullptr, false},
        {"WLZUJ", "servis", 0, nullptr, false},
    };
    for (const Case &c : cases) {
        // A new dialog for each case, so text or focus from the case before cannot carry over.
        TManLoginDialog dialog(users, supervisor);
        dialog.show();
        dialog.Prepare("");
        dialog.JmenoEdit->setText(QString::fromUtf8(c.name));
        dialog.HesloEdit->setText(QString::fromUtf8(c.password));
        ScriptedMessages boxes;
        // click() goes through the button's signal connection, so this also checks that OK is
        // wired to the handler.
        dialog.OKButton->click();
        if (c.warning == 0) {
            EXPECT_TRUE(boxes.asked.empty()) << c.name;
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
            continue;
        }
        ExpectWarning(boxes, dialog, c.warning);
        // A warning leaves the dialog open for correction.
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        EXPECT_EQ(dialog.focusWidget(), dialog.*c.focus) << c.name;
        EXPECT_EQ(dialog.HesloEdit->text().isEmpty(), c.passwordCleared) << c.name;
    }
}

TEST_F(HesloDialogTest, OldPasswordThenTwoEqualNewOnes)
{
    const std::string stored = FastHasher().Hash("stare");
    THesloDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), Lang(740));
    dialog.show();
    // The stored value is a hash, so the old password is checked by verification, not by comparing
    // text.
    dialog.Prepare("Eva", stored);
    EXPECT_EQ(dialog.JmenoLabel->text(), QStringLiteral("Eva"));

    {
        ScriptedMessages boxes;
        dialog.Heslo0Edit->setText(QStringLiteral("spatne"));
        dialog.Heslo1Edit->setText(QStringLiteral("nove"));
        dialog.Heslo2Edit->setText(QStringLiteral("nove"));
        dialog.OKButton->click();
        // A wrong old password gives 738: only that field is emptied and focused, and the new ones
        // are kept.
        ExpectWarning(boxes, dialog, 738);
        EXPECT_TRUE(dialog.Heslo0Edit->text().isEmpty());
        EXPECT_EQ(dialog.focusWidget(), dialog.Heslo0Edit);
        EXPECT_EQ(dialog.Heslo1Edit->text(), QStringLiteral("nove"));
    }
    {
        ScriptedMessages boxes;
        dialog.Heslo0Edit->setText(QStringLiteral("stare"));
        dialog.Heslo2Edit->setText(QStringLiteral("novee"));
        dialog.OKButton->click();
        // The new passwords differ, so 739 empties both and focuses the first, and the old
        // password that was accepted is kept.
        ExpectWarning(boxes, dialog, 739);
        EXPECT_TRUE(dialog.Heslo1Edit->text().isEmpty());
        EXPECT_TRUE(dialog.Heslo2Edit->text().isEmpty());
        EXPECT_EQ(dialog.focusWidget(), dialog.Heslo1Edit);
        EXPECT_EQ(dialog.Heslo0Edit->text(), QStringLiteral("stare"));
    }
    {
        ScriptedMessages boxes;
        dialog.Heslo1Edit->setText(QString::fromUtf8("nov\xC3\xA9"));
        dialog.Heslo2Edit->setText(QString::fromUtf8("nov\xC3\xA9"));
        dialog.OKButton->click();
        EXPECT_TRUE(boxes.asked.empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // NewPassword is one byte shorter than the UTF-8 that was typed, so the text is converted
        // before it is returned.
        EXPECT_EQ(dialog.NewPassword(), "nov\xE9");
    }

    // An old clear password is checked as it stands; an empty one matches an empty field.
    dialog.Prepare("Jan", "");
    // Heslo0Edit still held "stare", yet no warning comes, so Prepare must empty the old-password
    // field.
    ScriptedMessages boxes;
    dialog.OKButton->click();
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(UserDialogTest, AddChecksNameAndPasswords)
{
    TUserDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), Lang(748));
    dialog.show();
    dialog.ZakazButton->click();
    dialog.UsersCheck->setChecked(true);
    dialog.JmenoEdit->setText(QStringLiteral("old"));
    // Clear undoes everything set above: the ticked files, the Users check and the name. It then
    // puts focus on the name.
    dialog.Clear();
    EXPECT_TRUE(dialog.JmenoEdit->text().isEmpty());
    EXPECT_FALSE(dialog.UsersCheck->isChecked());
    EXPECT_TRUE(CheckedFiles(dialog).empty());
    EXPECT_EQ(dialog.focusWidget(), dialog.JmenoEdit);

    {
        ScriptedMessages boxes;
        dialog.Heslo1Edit->setText(QStringLiteral("a"));
        dialog.Heslo2Edit->setText(QStringLiteral("a"));
        dialog.OKButton->click();
        // An empty name gives 748, the same id as the title, even when the passwords match.
        ExpectWarning(boxes, dialog, 748);
        EXPECT_EQ(dialog.focusWidget(), dialog.JmenoEdit);
    }
    {
        ScriptedMessages boxes;
        dialog.JmenoEdit->setText(QStringLiteral("Eva"));
        dialog.Heslo2Edit->setText(QStringLiteral("b"));
        dialog.OKButton->click();
        // Heslo1 still holds "a" from the step before; against "b" that gives 747, which empties
        // both fields and focuses the first.
        ExpectWarning(boxes, dialog, 747);
        EXPECT_TRUE(dialog.Heslo1Edit->text().isEmpty());
        EXPECT_TRUE(dialog.Heslo2Edit->text().isEmpty());
        EXPECT_EQ(dialog.focusWidget(), dialog.Heslo1Edit);
    }
    ScriptedMessages boxes;
    dialog.Heslo1Edit->setText(QStringLiteral("tajne"));
    dialog.Heslo2Edit->setText(QStringLiteral("tajne"));
    dialog.OLPLUCheck->setChecked(true);
    dialog.KonfigCheck->setChecked(true);
    // Row 2 is ticked before row 0, to show that the order on screen, not the order of clicks,
    // decides the result.
    dialog.FilesList->item(2)->setCheckState(Qt::Checked);
    dialog.FilesList->item(0)->setCheckState(Qt::Checked);
    dialog.OKButton->click();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const TManUser user = dialog.MakeUser(TManUser(), FastHasher());
    EXPECT_EQ(user.Name, "Eva");
    // OLPLU and Konfig set positions 3 and 7 (counting from 0). The other positions stay blank,
    // since MakeUser started from an empty TManUser.
    EXPECT_EQ(user.Rights, "   X   X");
    const int first = dialog.FilesList->item(0)->data(Qt::UserRole).toInt();
    const int third = dialog.FilesList->item(2)->data(Qt::UserRole).toInt();
    // Denied files are the rows' file tags joined in list order, row 0 first.
    EXPECT_EQ(user.DeniedFiles, TManUser::FileTag(first) + TManUser::FileTag(third));
    // MakeUser stores a hash, never the typed text.
    EXPECT_TRUE(PasswordHasher::IsStoredForm(user.Password));
    EXPECT_TRUE(PasswordHasher::Verify("tajne", user.Password));
}

TEST_F(UserDialogTest, FilesListAndItsButtons)
{
    TUserDialog dialog;
    std::set<int> listed;
    for (int i = 0; i < dialog.FilesList->count(); ++i) {
        const int n = dialog.FilesList->item(i)->data(Qt::UserRole).toInt();
        listed.insert(n);
        EXPECT_FALSE(dialog.FilesList->item(i)->text().isEmpty()) << n;
    }
    EXPECT_TRUE(listed.count(1));
    EXPECT_TRUE(listed.count(3));
    // These numbers must not be offered in the list.
    for (int n : {25, 67, 69, 86, 88, 89, 90, 91, 92})
        EXPECT_FALSE(listed.count(n)) << n;

    // Zakaz ticks every row and Povol clears them all.
    dialog.ZakazButton->click();
    EXPECT_EQ(CheckedFiles(dialog).size(), listed.size());
    dialog.PovolButton->click();
    EXPECT_TRUE(CheckedFiles(dialog).empty());

    dialog.Fill(User("Eva", "", "X      X", "[03][01]"));
    // "[03][01]" ticks files 1 and 3, which CheckedFiles returns in list order. Rights "X      X"
    // set the Users and Konfig checks.
    EXPECT_EQ(CheckedFiles(dialog), (std::vector<int>{1, 3}));
    EXPECT_TRUE(dialog.UsersCheck->isChecked());
    EXPECT_FALSE(dialog.OLZpravaCheck->isChecked());
    EXPECT_TRUE(dialog.KonfigCheck->isChecked());
    // "ALLFILES" ticks every row that is listed.
    dialog.Fill(User("Eva", "", "", "ALLFILES"));
    EXPECT_EQ(CheckedFiles(dialog).size(), listed.size());
}

TEST_F(UserDialogTest, PasswordIsNeverShownAndKeptUnlessChanged)
{
    const PasswordHasher hasher = FastHasher();
    const TManUser eva = User("Eva", hasher.Hash("tajne"), "X");
    TUserDialog dialog;

    dialog.Fill(eva);
    // A stored password is shown only as the placeholder, in both fields.
    EXPECT_EQ(Field(dialog.Heslo1Edit), UserDialogRules::PasswordPlaceholder);
    EXPECT_EQ(Field(dialog.Heslo2Edit), UserDialogRules::PasswordPlaceholder);
    // Left as the placeholder, the fields keep the user's existing hash.
    EXPECT_EQ(dialog.MakeUser(eva, hasher).Password, eva.Password);

    dialog.Heslo1Edit->clear();
    dialog.Heslo2Edit->clear();
    // Both fields emptied means the password is removed, not kept.
    EXPECT_EQ(dialog.MakeUser(eva, hasher).Password, "");

    dialog.Heslo1Edit->setText(QStringLiteral("nove"));
    // MakeUser reads the new text even though the second field is empty; matching the two fields
    // is checked only on OK.
    const std::string changed = dialog.MakeUser(eva, hasher).Password;
    EXPECT_TRUE(PasswordHasher::Verify("nove", changed));

    // Typing into only one of the two fields is a mismatch, not a kept password.
    dialog.Fill(eva);
    dialog.Heslo2Edit->setText(QStringLiteral("x"));
    ScriptedMessages boxes;
    dialog.OKButton->click();
    ExpectWarning(boxes, dialog, 747);

    dialog.Fill(User("Jan", "", ""));
    // A user without a password gets empty fields, not the placeholder.
    EXPECT_TRUE(dialog.Heslo1Edit->text().isEmpty());
}

TEST_F(UserDialogTest, TypingOverThePlaceholderStartsANewPassword)
{
    const PasswordHasher hasher = FastHasher();
    const TManUser eva = User("Eva", hasher.Hash("tajne"), "X");
    TUserDialog dialog;
    dialog.show();
    dialog.Fill(eva);
    auto press = [](QLineEdit *edit, int key, const QString &text) {
        edit->setFocus();
        // The cursor goes to the end with nothing selected, so any replacement of the placeholder
        // comes from the dialog, not from a selection.
        edit->end(false);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &down);
    };
    press(dialog.Heslo1Edit, Qt::Key_N, QStringLiteral("n"));
    press(dialog.Heslo1Edit, Qt::Key_O, QStringLiteral("o"));
    // The first key typed over the placeholder starts a new password instead of adding to it.
    EXPECT_EQ(dialog.Heslo1Edit->text(), QStringLiteral("no"));
    press(dialog.Heslo2Edit, Qt::Key_Backspace, QString());
    // Backspace on the placeholder empties the whole field.
    EXPECT_EQ(dialog.Heslo2Edit->text(), QString());

    dialog.Heslo2Edit->setText(QStringLiteral("no"));
    ScriptedMessages boxes;
    dialog.OKButton->click();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_TRUE(PasswordHasher::Verify("no", dialog.MakeUser(eva, hasher).Password));
}

TEST_F(UsersDialogTest, AddChangeAndDelete)
{
    const PasswordHasher hasher = FastHasher();
    TUsersDialog dialog(hasher);
    EXPECT_EQ(dialog.windowTitle(), Lang(736));
    dialog.show();
    // Fill selects the row of the named user, here row 1, and enables Change and Delete. Refilling
    // with a name that is not listed leaves no row selected and disables both.
    dialog.Fill({User("\xE8"
                      "aj",
                      "", "X"),
                 User("Eva", hasher.Hash("e"), " X")},
                "Eva");
    EXPECT_EQ(dialog.UsersList->currentRow(), 1);
    EXPECT_TRUE(dialog.ZmenitButton->isEnabled());
    EXPECT_TRUE(dialog.SmazatButton->isEnabled());
    dialog.Fill(dialog.Users, "nobody");
    EXPECT_FALSE(dialog.ZmenitButton->isEnabled());
    EXPECT_FALSE(dialog.SmazatButton->isEnabled());

    // Add "ČAJ": taken under Czech capitals, the dialog comes again with what was typed.
    std::vector<QString> seenNames;
    int shown = 0;
    // First pass: a name that clashes with the first user, as the dialog compares names, so the
    // list warns with 754 and opens the user dialog again with what was typed. Second pass: "Ota"
    // is accepted. Any further pass is rejected, to stop a loop.
    dialog.RunUserDialog = [&](QDialog &d) {
        auto &user = static_cast<TUserDialog &>(d);
        seenNames.push_back(user.JmenoEdit->text());
        if (seenNames.size() > 2)
            return int(QDialog::Rejected); // asked once too often
        if (++shown == 1)
            user.JmenoEdit->setText(QString::fromUtf8("\xC4\x8C"
                                                      "AJ"));
        else
            user.JmenoEdit->setText(QStringLiteral("Ota"));
        user.ResetyCheck->setChecked(true);
        user.OKButtonClick();
        return user.result();
    };
    {
        ScriptedMessages boxes;
        dialog.PridatButton->click();
        ASSERT_EQ(boxes.asked.size(), 1u);
        EXPECT_EQ(boxes.asked[0].text, Lang(754));
        EXPECT_EQ(boxes.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.asked[0].title, dialog.windowTitle());
    }
    ASSERT_EQ(seenNames.size(), 2u);
    EXPECT_EQ(seenNames[1], QString::fromUtf8("\xC4\x8C"
                                              "AJ"));
    ASSERT_EQ(dialog.Users.size(), 3u);
    EXPECT_EQ(dialog.Users[2].Name, "Ota");
    // Only the Resety check was set, so only position 5 is marked.
    EXPECT_EQ(dialog.Users[2].Rights, "     X  ");
    // The new user is appended, selected and marks the list modified.
    EXPECT_EQ(dialog.UsersList->currentRow(), 2);
    EXPECT_TRUE(dialog.Modified);

    // Change Eva: her own name is no clash; the password stays.
    dialog.Modified = false;
    dialog.UsersList->setCurrentRow(1);
    int changeShown = 0;
    dialog.RunUserDialog = [&](QDialog &d) {
        auto &user = static_cast<TUserDialog &>(d);
        if (++changeShown > 1)
            return int(QDialog::Rejected); // its own name taken for another's
        // The dialog opens filled from Eva's rights " X", with position 1 ticked.
        EXPECT_TRUE(user.OLZpravaCheck->isChecked());
        user.JmenoEdit->setText(QStringLiteral("EVA"));
        user.UsersCheck->setChecked(true);
        user.OKButtonClick();
        return user.result();
    };
    {
        ScriptedMessages boxes;
        dialog.ZmenitButton->click();
        EXPECT_TRUE(boxes.asked.empty());
        EXPECT_EQ(changeShown, 1);
    }
    EXPECT_EQ(dialog.Users[1].Name, "EVA");
    // Position 1 comes from Eva's existing rights and position 0 from the Users check set in the
    // script.
    EXPECT_EQ(dialog.Users[1].Rights, "XX      ");
    // The password fields were left as the placeholder, so the hash is kept.
    EXPECT_TRUE(PasswordHasher::Verify("e", dialog.Users[1].Password));
    EXPECT_TRUE(dialog.Modified);

    // Delete asks with No as the default; No keeps the user.
    dialog.Modified = false;
    dialog.UsersList->setCurrentRow(0);
    {
        ScriptedMessages boxes;
        boxes.answers.push_back(QMessageBox::No);
        dialog.SmazatButton->click();
        ASSERT_EQ(boxes.asked.size(), 1u);
        // The question is 756 with %s replaced by the selected row's name converted to Qt text.
        EXPECT_EQ(boxes.asked[0].text, platform::ToQ(LoadLangString(756))
                                           .replace(QStringLiteral("%s"), QString::fromUtf8("\xC4\x8D"
                                                                                            "aj")));
        EXPECT_EQ(boxes.asked[0].defaultButton, QMessageBox::No);
        EXPECT_EQ(boxes.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_EQ(dialog.Users.size(), 3u);
    // Answering No changes nothing, and Modified stays false.
    EXPECT_FALSE(dialog.Modified);
    {
        ScriptedMessages boxes;
        boxes.answers.push_back(QMessageBox::Yes);
        dialog.SmazatButton->click();
    }
    ASSERT_EQ(dialog.Users.size(), 2u);
    EXPECT_EQ(dialog.Users[0].Name, "EVA");
    EXPECT_TRUE(dialog.Modified);
    // After a delete, no row is selected and Delete is disabled.
    EXPECT_TRUE(dialog.UsersList->selectedItems().isEmpty());
    EXPECT_FALSE(dialog.SmazatButton->isEnabled());
}

TEST_F(UsersDialogTest, TheLastManagerCannotGo)
{
    TUsersDialog dialog(FastHasher());
    dialog.show();
    // Eva is the only user with the right in position 0, and she loses it in the change below.
    dialog.Fill({User("Eva", "", "X"), User("Jan", "", " XXXXXXX")}, "Eva");
    dialog.RunUserDialog = [](QDialog &d) {
        auto &user = static_cast<TUserDialog &>(d);
        user.UsersCheck->setChecked(false);
        user.OKButtonClick();
        return user.result();
    };
    dialog.ZmenitButton->click();
    // The single-user change is accepted; the check for at least one manager comes only when OK is
    // pressed on the list.
    EXPECT_FALSE(dialog.Users[0].HasRight(UserRight::Users));

    ScriptedMessages boxes;
    dialog.OKButton->click();
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, Lang(755));
    EXPECT_EQ(boxes.asked[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialog.isVisible());
    // OK is refused with 755, and the dialog stays open without being accepted.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}
