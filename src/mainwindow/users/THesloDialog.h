#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// Change of one's own password: the old one, the new one twice. OK checks the old password
// against the stored line the dialog was given and the two new ones against each other; the
// caller reads the new password (code page 1250, in clear) and stores its hash.
class THesloDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int WrongOldPasswordStringId = 738;
    static constexpr int NewPasswordsDifferStringId = 739;

    explicit THesloDialog(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label5;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *JmenoLabel;
    QLineEdit *Heslo0Edit;
    QLineEdit *Heslo1Edit;
    QLineEdit *Heslo2Edit;
    QPushButton *OKButton;
    QPushButton *StornoButton;

    // The user's name and stored password line; the three fields emptied.
    void Prepare(const std::string &name, const std::string &storedPassword);
    std::string NewPassword() const;
    void OKButtonClick();
    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

private:
    std::string m_storedPassword;
};
