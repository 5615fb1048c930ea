#pragma once

#include "mainwindow/users/UsersUi.h"
#include "users/TManUser.h"

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class PasswordHasher;
class TUserDialog;

// Management of users: works on its own copies of the users, which the caller takes back
// after OK when `Modified` is set. Add and change run the dialog of one user; OK needs at
// least one user with the right to manage users.
class TUsersDialog : public QDialog {
    Q_OBJECT
public:
    // The hasher makes the stored forms of new passwords; it belongs to the caller.
    explicit TUsersDialog(const PasswordHasher &hasher, QWidget *parent = nullptr);
    ~TUsersDialog() override;

    QListWidget *UsersList;
    QPushButton *PridatButton;
    QPushButton *ZmenitButton;
    QPushButton *SmazatButton;
    QPushButton *OKButton;
    QPushButton *StornoButton;

    std::vector<TManUser> Users;
    bool Modified = false;
    // How the dialog of one user is shown; tests fill it in place of a person.
    users_ui::DialogRunner RunUserDialog;

    // Copies of the users; the user named exactly `selectName` selected.
    void Fill(const std::vector<TManUser> &users, const std::string &selectName);
    TUserDialog &UserDialog();

    void PridatButtonClick();
    void ZmenitButtonClick();
    void SmazatButtonClick();
    void OKButtonClick();
    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

private:
    void RefillList(int selectIndex);
    void UpdateButtons();
    // Runs the user dialog until its name is free (or it is cancelled) and stores the user at
    // `index` (-1 appends).
    void EditUser(int index, const TManUser &previous);

    const PasswordHasher &m_hasher;
    TUserDialog *m_userDialog = nullptr;
};
