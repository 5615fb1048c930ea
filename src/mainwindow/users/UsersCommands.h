#pragma once

#include "mainwindow/users/UsersUi.h"

#include <functional>
#include <string>

class QWidget;
class TManUser;
class TManUsers;

// What the main window shows of the users commands for the logged-in user.
struct UsersMenuState {
    bool UsersMenuVisible = false; // managing users: right 1
    bool HesloMenuVisible = false; // change of password: everyone else
    int UsersButtonHintId = 0;     // 829 "Setup users" or 740 "Change password"
    static UsersMenuState For(const TManUser &user);
};

// The login at start and the users commands of the main window (users menu, password menu,
// users button). The main window owns the users list, the current user and the name of the
// users file, and hands them over here; message boxes are titled with the program's name.
class UsersCommands {
public:
    static constexpr int ReadErrorStringId = 725;
    static constexpr int WriteErrorStringId = 726;
    static constexpr int PasswordChangedStringId = 745;
    static constexpr int UserNotFoundStringId = 746;
    static constexpr int NoRightStringId = 759;
    static constexpr int ProductNameStringId = 236;
    static constexpr int UsersFileMissingStringId = 727;

    UsersCommands(QWidget *parent, TManUsers &users, TManUser &current, std::string usersFileName);

    // The bracket of the automatic closures around the commands (resumed on every way out).
    std::function<void()> SuspendAutoClosure;
    std::function<void()> ResumeAutoClosure;
    // How the dialogs are shown; tests fill them in place of a person.
    users_ui::DialogRunner RunDialog;

    // What the users menu, the users button, the password menu and the login at start run.
    // Each starts as the command of this class; the program's start or a test may put another
    // in its place, and an empty one leaves its control disabled.
    struct Hooks {
        std::function<void()> UsersMenu;
        std::function<void()> UsersButton;
        std::function<void()> PasswordMenu;
        std::function<bool(const std::string &usersFileName)> Login;
    };
    Hooks &Commands() { return m_hooks; }

    // Reads the users file (a read error is shown and leaves the list empty, so that only the
    // service login gets in) and logs a user in: the only user without a password at once,
    // else through the login dialog. True when a user is logged in; cancelled, the current
    // user has no name, no rights and every file denied.
    bool LoadUsersAndLogin();
    bool LoginAtStart();
    // The login the program starts with: a missing users file is named in a warning (a user
    // with several program folders then knows which one is meant), else the login hook runs.
    // True when a user is logged in.
    bool StartLogin();

    void HesloMenuClick();
    void UsersMenuClick();
    void UsersButtonClick();

private:
    bool LoadUsers();
    bool SaveUsers();
    QString Title() const;

    QWidget *m_parent;
    TManUsers &m_users;
    TManUser &m_current;
    std::string m_fileName;
    Hooks m_hooks;
};
