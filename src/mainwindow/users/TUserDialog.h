#pragma once

#include "users/TManUser.h"

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class PasswordHasher;

// One user: name, password twice, the eight rights and the register files the user may not
// touch (a checked file is denied). The dialog never shows a password: a user who has one gets
// a placeholder in both fields, which left alone keeps the password. OK checks the fields;
// the users dialog then checks the name against the other users and takes the values with
// MakeUser.
class TUserDialog : public QDialog {
    Q_OBJECT
public:
    explicit TUserDialog(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLineEdit *JmenoEdit;
    QLineEdit *Heslo1Edit;
    QLineEdit *Heslo2Edit;
    QGroupBox *PravaGroupBox;
    QCheckBox *UsersCheck;
    QCheckBox *OLZpravaCheck;
    QCheckBox *OLZurnalCheck;
    QCheckBox *OLPLUCheck;
    QCheckBox *OLStolyCheck;
    QCheckBox *ResetyCheck;
    QCheckBox *FlashCheck;
    QCheckBox *KonfigCheck;
    QListWidget *FilesList; // every item carries its file number (Qt::UserRole)
    QPushButton *PovolButton;
    QPushButton *ZakazButton;
    QPushButton *OKButton;
    QPushButton *StornoButton;

    // The check boxes of rights 1..8 in order.
    std::array<QCheckBox *, TManUser::RightCount> RightChecks() const;

    // A new user: every field empty, no right, every file allowed; focus on the name.
    void Clear();
    // The fields of an existing user.
    void Fill(const TManUser &user);
    void OKButtonClick();
    void PovolButtonClick();
    void ZakazButtonClick();
    // The user as the fields say. The password: kept from `previous` while the placeholder
    // stands, empty when cleared, else the stored form of the new one.
    TManUser MakeUser(const TManUser &previous, const PasswordHasher &hasher) const;

    // Texts of the current language; the files are listed anew with their names.
    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

private:
    void ListFiles();
    void CheckAllFiles(bool denied);
};
