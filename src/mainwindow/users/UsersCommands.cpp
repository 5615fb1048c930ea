/*
 * Runs the login at start and the user commands of the main window on the users list, current user
 * and file name that the window passes by reference. Reading and writing the file go through
 * LoadUsers and SaveUsers, which show a wait cursor while they work and report errors in message
 * boxes. The password command and the users command each reload the file before changing it, and
 * each runs inside a ClosureBracket, so SuspendAutoClosure and ResumeAutoClosure enclose the whole
 * command. Dialogs are shown through Run with RunDialog, so a runner set by a test takes the place
 * of exec.
 */
#include "mainwindow/users/UsersCommands.h"

#include "mainwindow/users/THesloDialog.h"
#include "mainwindow/users/TManLoginDialog.h"
#include "mainwindow/users/TUsersDialog.h"
#include "platform/CodePage.h"
#include "platform/Path.h"
#include "platform/Registry.h"
#include "users/LoginCheck.h"
#include "users/PasswordHasher.h"
#include "users/SupervisorAccount.h"
#include "users/TManUsers.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>

using namespace users_ui;

namespace {

// Registry value with the name of the last user logged in by auto-login or through the dialog; the
// login dialog is prepared with it.
constexpr const char *kLoginValue = "Login";

// Sets the override cursor for its lifetime; the destructor restores it also when the guarded call
// throws.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Calls `suspend` at once and `resume` when it leaves scope, skipping either one that is empty; so
// every return, and an exception, resumes.
class ClosureBracket {
public:
    ClosureBracket(const std::function<void()> &suspend, const std::function<void()> &resume)
        : m_resume(resume)
    {
        if (suspend)
            suspend();
    }
    ~ClosureBracket()
    {
        if (m_resume)
            m_resume();
    }
    ClosureBracket(const ClosureBracket &) = delete;
    ClosureBracket &operator=(const ClosureBracket &) = delete;

private:
    // Only a reference is kept, so the function passed in must outlive the bracket, as the members
    // of UsersCommands given to it do.
    const std::function<void()> &m_resume;
};

} // namespace

UsersMenuState UsersMenuState::For(const TManUser &user)
{
    UsersMenuState state;
    state.UsersMenuVisible = user.HasRight(UserRight::Users);
    // Exactly one of the two menus is visible for any user.
    state.HesloMenuVisible = !state.UsersMenuVisible;
    state.UsersButtonHintId = state.UsersMenuVisible ? 829 : 740; // ui: 740, 829
    return state;
}

UsersCommands::UsersCommands(QWidget *parent, TManUsers &users, TManUser &current, std::string usersFileName)
    : m_parent(parent), m_users(users), m_current(current), m_fileName(std::move(usersFileName))
{
    // The hooks capture `this`, so this object must outlive every control wired to them.
    m_hooks.UsersMenu = [this] { UsersMenuClick(); };
    m_hooks.UsersButton = [this] { UsersButtonClick(); };
    m_hooks.PasswordMenu = [this] { HesloMenuClick(); };
    // The file name argument is ignored; the default login reads m_fileName.
    m_hooks.Login = [this](const std::string &) { return LoadUsersAndLogin(); };
}

QString UsersCommands::Title() const
{
    return Text(ProductNameStringId);
}

bool UsersCommands::LoadUsers()
{
    std::string error;
    bool loaded;
    {
        WaitCursor wait;
        // The braces end the wait cursor before any message box is shown.
        loaded = m_users.Load(m_fileName, &error);
    }
    if (!loaded)
        widgets::ShowWarning(m_parent, Title(), Text(ReadErrorStringId, error));
    return loaded;
}

bool UsersCommands::SaveUsers()
{
    std::string error;
    std::string keptAs;
    bool saved;
    {
        WaitCursor wait;
        saved = m_users.Save(m_fileName, &error, &keptAs);
    }
    // Reported even when the save then failed, and before the write error. The kept path is taken
    // as UTF-8 and converted to code page 1250, the form Text fills in.
    if (!keptAs.empty())
        widgets::ShowInformation(
            m_parent, Title(),
            Text(TManUsers::KeptUnreadableStringId, platform::FromQ(QString::fromStdString(keptAs))));
    if (!saved)
        widgets::ShowWarning(m_parent, Title(), Text(WriteErrorStringId, error));
    return saved;
}

bool UsersCommands::LoadUsersAndLogin()
{
    // The result is ignored: a failed read was already warned about, and the login goes on with
    // the list as Load left it.
    LoadUsers();
    return LoginAtStart();
}

bool UsersCommands::StartLogin()
{
    const QString file = platform::PathToQ(platform::Path(m_fileName));
    if (!QFileInfo::exists(file)) {
        const QString missing = Text(UsersFileMissingStringId);
        widgets::ShowWarning(m_parent, Title(), missing + QStringLiteral("\n\n") + QDir::toNativeSeparators(file));
        return false;
    }
    // With no login hook set, the start fails as if nobody logged in.
    return m_hooks.Login && m_hooks.Login(m_fileName);
}

bool UsersCommands::LoginAtStart()
{
    platform::Registry registry;
    // A non-negative index skips the dialog. The name is stored for the next start, and the login
    // counts only if that user has a name.
    const int single = LoginCheck::AutoLoginIndex(m_users);
    if (single >= 0) {
        m_current = m_users.Users[static_cast<size_t>(single)];
        registry.WriteString(kLoginValue, m_current.Name);
        return !m_current.Name.empty();
    }

    TManLoginDialog dialog(m_users, SupervisorAccount::FromRegistry(registry), m_parent);
    dialog.Prepare(registry.ReadString(kLoginValue));
    // Cancelled: the current user becomes a default user with every file denied.
    if (Run(RunDialog, dialog) != QDialog::Accepted) {
        m_current = TManUser();
        m_current.DeniedFiles = TManUser::AllFiles;
        return false;
    }
    if (dialog.Decision.Result == LoginDecision::Kind::Supervisor) {
        // A supervisor login is not written to the registry, so the stored name stays that of the
        // last other user.
        m_current = SupervisorAccount::FromRegistry(registry).AsUser();
    } else {
        m_current = m_users.Users[static_cast<size_t>(dialog.Decision.UserIndex)];
        registry.WriteString(kLoginValue, m_current.Name);
    }
    return !m_current.Name.empty();
}

void UsersCommands::HesloMenuClick()
{
    ClosureBracket bracket(SuspendAutoClosure, ResumeAutoClosure);
    THesloDialog dialog(m_parent);
    dialog.Prepare(m_current.Name, m_current.Password);
    if (Run(RunDialog, dialog) != QDialog::Accepted)
        return;

    std::string stored;
    try {
        WaitCursor wait;
        // The hash is made before any data changes, so a failure leaves the current user and the
        // file as they were.
        stored = m_users.Hasher.Hash(dialog.NewPassword());
    } catch (const std::exception &e) {
        widgets::ShowWarning(m_parent, Title(), Text(WriteErrorStringId, e.what()));
        return;
    }
    // The current user takes the new password first; if the reload or the lookup below fails, the
    // session keeps it while the file does not.
    m_current.Password = stored;
    if (!LoadUsers())
        return; // never save over a file that could not be read
    // Looked up again by exact name, since the reloaded list may differ from the one the user
    // logged in from.
    const int index = m_users.FindExact(m_current.Name);
    if (index < 0) {
        widgets::ShowWarning(m_parent, Title(), Text(UserNotFoundStringId, m_current.Name));
        return;
    }
    m_users.Users[static_cast<size_t>(index)].Password = stored;
    if (SaveUsers())
        widgets::ShowInformation(m_parent, Title(), Text(PasswordChangedStringId));
}

void UsersCommands::UsersMenuClick()
{
    // Checked here as well, since a hook can run this while the menu is hidden.
    if (!m_current.HasRight(UserRight::Users)) {
        widgets::ShowWarning(m_parent, Title(), Text(NoRightStringId));
        return;
    }
    ClosureBracket bracket(SuspendAutoClosure, ResumeAutoClosure);
    LoadUsers(); // an unreadable file gives an empty list: users can be set up anew
    TUsersDialog dialog(m_users.Hasher, m_parent);
    dialog.RunUserDialog = RunDialog;
    dialog.Fill(m_users.Users, m_current.Name);
    // Nothing is written when cancelled or unchanged; the dialog edits its own copy, and m_users
    // changes only here.
    if (Run(RunDialog, dialog) != QDialog::Accepted || !dialog.Modified)
        return;
    m_users.Users = dialog.Users;
    SaveUsers();
}

void UsersCommands::UsersButtonClick()
{
    if (m_current.HasRight(UserRight::Users))
        UsersMenuClick();
    else
        HesloMenuClick();
}
