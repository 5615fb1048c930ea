#pragma once

#include "users/LoginCheck.h"
#include "users/SupervisorAccount.h"

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TManUsers;

// The login at start: name and password. OK runs LoginCheck; a refusal shows its warning and
// keeps the dialog open with the field to correct focused, a success closes it and leaves the
// decision in `Decision`. The users list belongs to the caller.
class TManLoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit TManLoginDialog(const TManUsers &users, SupervisorAccount supervisor, QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label4;
    QLineEdit *JmenoEdit;
    QLineEdit *HesloEdit;
    QPushButton *OKButton;
    QPushButton *StornoButton;

    LoginDecision Decision;

    // The last login name in the name field, the password field empty; the password field gets
    // the focus when a name was filled in, else the name field.
    void Prepare(const std::string &lastLogin);
    void OKButtonClick();
    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

private:
    const TManUsers &m_users;
    SupervisorAccount m_supervisor;
};
