/*
 * Edits one user account: a name, a password typed twice, eight right check boxes and a list of
 * register files, where a checked item means the file is denied. Clear or Fill sets the controls
 * before the dialog runs. OK accepts only when UserDialogRules::CheckFields finds no fault.
 * MakeUser then builds a TManUser from the controls, keeping, clearing or hashing the password.
 * RightChecks fixes the order that ties the check boxes to the rights, and ListFiles rebuilds the
 * file list each time the language is applied.
 */
#include "mainwindow/users/TUserDialog.h"

#include "mainwindow/users/UsersUi.h"
#include "model/files/TSoubory.h"
#include "platform/CodePage.h"
#include "users/PasswordHasher.h"
#include "users/UserDialogRules.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <vector>

using namespace users_ui;

TUserDialog::TUserDialog(QWidget *parent) : QDialog(parent)
{
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    JmenoEdit = new QLineEdit(this);
    Heslo1Edit = new QLineEdit(this);
    Heslo2Edit = new QLineEdit(this);
    Heslo1Edit->setEchoMode(QLineEdit::Password);
    Heslo2Edit->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(JmenoEdit);
    Label2->setBuddy(Heslo1Edit);
    Label3->setBuddy(Heslo2Edit);

    PravaGroupBox = new QGroupBox(this);
    UsersCheck = new QCheckBox(PravaGroupBox);
    OLZpravaCheck = new QCheckBox(PravaGroupBox);
    OLZurnalCheck = new QCheckBox(PravaGroupBox);
    OLPLUCheck = new QCheckBox(PravaGroupBox);
    OLStolyCheck = new QCheckBox(PravaGroupBox);
    ResetyCheck = new QCheckBox(PravaGroupBox);
    FlashCheck = new QCheckBox(PravaGroupBox);
    KonfigCheck = new QCheckBox(PravaGroupBox);
    // The boxes are stacked in RightChecks order, so their on-screen order is the rights' order.
    auto *rights = new QVBoxLayout(PravaGroupBox);
    for (QCheckBox *check : RightChecks())
        rights->addWidget(check);
    rights->addStretch(1);

    // The item's check state means "denied"; the two buttons below set it for every item at once.
    FilesList = new QListWidget(this);
    FilesList->setMinimumHeight(220);
    PovolButton = new QPushButton(this);
    ZakazButton = new QPushButton(this);
    OKButton = new QPushButton(this);
    OKButton->setDefault(true);
    StornoButton = new QPushButton(this);

    auto *fields = new QFormLayout;
    fields->addRow(Label1, JmenoEdit);
    fields->addRow(Label2, Heslo1Edit);
    fields->addRow(Label3, Heslo2Edit);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(PravaGroupBox, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(Label4);
    right->addWidget(FilesList, 1);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(PovolButton);
    fileButtons->addWidget(ZakazButton);
    right->addLayout(fileButtons);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // Typing into a field that holds the placeholder starts a new password: the placeholder's
    // characters go, what was typed stays (no key produces them).
    for (QLineEdit *edit : {Heslo1Edit, Heslo2Edit})
        connect(edit, &QLineEdit::textEdited, this, [edit](const QString &text) {
            // textEdited fires only for the user's edits, not for setText, so the placeholder from
            // Fill stays until a key is pressed. The setText here does not fire it again. A field
            // holding control characters followed by a typed "a" becomes just "a".
            QString typed = text;
            typed.removeIf([](QChar c) { return c.unicode() < 32; });
            if (typed != text)
                edit->setText(typed);
        });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(PovolButton, &QPushButton::clicked, this, [this] { PovolButtonClick(); });
    connect(ZakazButton, &QPushButton::clicked, this, [this] { ZakazButtonClick(); });
    // The names the language binding and the tests find the controls by.
    NameControls({{Label1, "Label1"},
                  {Label2, "Label2"},
                  {Label3, "Label3"},
                  {PravaGroupBox, "PravaGroupBox"},
                  {UsersCheck, "UsersCheck"},
                  {OLZpravaCheck, "OLZpravaCheck"},
                  {OLZurnalCheck, "OLZurnalCheck"},
                  {OLPLUCheck, "OLPLUCheck"},
                  {OLStolyCheck, "OLStolyCheck"},
                  {ResetyCheck, "ResetyCheck"},
                  {FlashCheck, "FlashCheck"},
                  {KonfigCheck, "KonfigCheck"},
                  {Label4, "Label4"},
                  {PovolButton, "PovolButton"},
                  {ZakazButton, "ZakazButton"},
                  {OKButton, "OKButton"},
                  {StornoButton, "StornoButton"},
                  {JmenoEdit, "JmenoEdit"},
                  {Heslo1Edit, "Heslo1Edit"},
                  {Heslo2Edit, "Heslo2Edit"},
                  {FilesList, "FilesList"}});
    ApplyLanguage();
    resize(640, 420);
}

std::array<QCheckBox *, TManUser::RightCount> TUserDialog::RightChecks() const
{
    // This order is the rights' numbering: element n-1 shows right n in Fill, and MakeUser reads
    // the boxes by the same index.
    return {UsersCheck,   OLZpravaCheck, OLZurnalCheck, OLPLUCheck,
            OLStolyCheck, ResetyCheck,   FlashCheck,    KonfigCheck};
}

const widgets::WindowTexts &TUserDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 748,
        .controls = {{"Label1", 741},
                     {"Label2", 749},
                     {"Label3", 750},
                     {"PravaGroupBox", 751},
                     {"UsersCheck", 752},
                     {"OLZpravaCheck", 147},
                     {"OLZurnalCheck", 277},
                     {"OLPLUCheck", 435},
                     {"OLStolyCheck", 509},
                     {"ResetyCheck", 757},
                     {"FlashCheck", 528},
                     {"KonfigCheck", 758},
                     {"Label4", 753},
                     {"PovolButton", 762},
                     {"ZakazButton", 763},
                     {"OKButton", 134},
                     {"StornoButton", 135}},
    };
    return texts;
}

void TUserDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    ListFiles(); // the file names are texts of the language too
}

void TUserDialog::ListFiles()
{
    // The denied numbers are saved before the list is cleared, so a language change keeps the
    // marks. On the first call the list is empty and nothing is saved.
    std::vector<int> denied;
    for (int i = 0; i < FilesList->count(); ++i)
        if (FilesList->item(i)->checkState() == Qt::Checked)
            denied.push_back(FilesList->item(i)->data(Qt::UserRole).toInt());
    FilesList->clear();

    // A set made only to read the file descriptions, which supply the names in the current
    // language.
    TSoubory fileSet;
    try {
        fileSet.LoadDescriptions();
    } catch (const std::exception &) {
        // A damaged description line leaves the names read before it; the numbers still list.
    }
    for (const TSoubor *file : fileSet.Files()) {
        // Only files IsListedFile accepts appear. The number is kept in UserRole because the item
        // text is just the name.
        if (!UserDialogRules::IsListedFile(file->Number, file->Group))
            continue;
        auto *item = new QListWidgetItem(platform::ToQ(file->Name), FilesList);
        item->setData(Qt::UserRole, file->Number);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        const bool wasDenied = std::find(denied.begin(), denied.end(), file->Number) != denied.end();
        // Files that were not marked before start unchecked, that is, allowed.
        item->setCheckState(wasDenied ? Qt::Checked : Qt::Unchecked);
    }
}

// true checks every item (all denied), false unchecks every item (all allowed).
void TUserDialog::CheckAllFiles(bool denied)
{
    for (int i = 0; i < FilesList->count(); ++i)
        FilesList->item(i)->setCheckState(denied ? Qt::Checked : Qt::Unchecked);
}

void TUserDialog::PovolButtonClick()
{
    CheckAllFiles(false);
}

void TUserDialog::ZakazButtonClick()
{
    CheckAllFiles(true);
}

void TUserDialog::Clear()
{
    JmenoEdit->clear();
    Heslo1Edit->clear();
    Heslo2Edit->clear();
    for (QCheckBox *check : RightChecks())
        check->setChecked(false);
    // After Clear, no right is granted and every listed file is allowed.
    CheckAllFiles(false);
    FocusField(JmenoEdit);
}

void TUserDialog::Fill(const TManUser &user)
{
    SetFieldText(JmenoEdit, user.Name);
    // A user with a password gets the placeholder in both fields, and one without gets empty
    // fields; the stored line itself is never shown.
    const std::string shown = user.Password.empty() ? std::string() : UserDialogRules::PasswordPlaceholder;
    SetFieldText(Heslo1Edit, shown);
    SetFieldText(Heslo2Edit, shown);
    const auto checks = RightChecks();
    // Rights are numbered from 1, so box n-1 shows right n.
    for (int n = 1; n <= TManUser::RightCount; ++n)
        checks[static_cast<size_t>(n - 1)]->setChecked(user.HasRight(static_cast<UserRight>(n)));
    for (int i = 0; i < FilesList->count(); ++i) {
        QListWidgetItem *item = FilesList->item(i);
        // Each item takes its state from IsFileDenied for the number it carries.
        item->setCheckState(user.IsFileDenied(item->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                : Qt::Unchecked);
    }
    FocusField(JmenoEdit);
}

void TUserDialog::OKButtonClick()
{
    // CheckFields returns 0 when all fields pass, otherwise the string id of the warning to show.
    const int fault =
        UserDialogRules::CheckFields(FieldText(JmenoEdit), FieldText(Heslo1Edit), FieldText(Heslo2Edit));
    if (fault == 0) {
        accept();
        return;
    }
    widgets::ShowWarning(this, windowTitle(), Text(fault));
    // Only differing passwords clear both password fields; any other fault sends the cursor to the
    // name.
    if (fault == UserDialogRules::PasswordsDifferStringId) {
        Heslo1Edit->clear();
        Heslo2Edit->clear();
        FocusField(Heslo1Edit);
    } else {
        FocusField(JmenoEdit);
    }
}

TManUser TUserDialog::MakeUser(const TManUser &previous, const PasswordHasher &hasher) const
{
    // The user is built new. Only the four fields set here come from the dialog; every other field
    // keeps a new TManUser's value, not the one in previous.
    TManUser user;
    user.Name = FieldText(JmenoEdit);
    const std::string password = FieldText(Heslo1Edit);
    // ReadPassword judges the first field's text. Keep copies previous's stored line, Clear leaves
    // Password as a new TManUser has it, and Set stores the hasher's hash of the typed text.
    switch (UserDialogRules::ReadPassword(password)) {
    case UserDialogRules::PasswordChange::Keep:
        user.Password = previous.Password;
        break;
    case UserDialogRules::PasswordChange::Clear:
        break;
    case UserDialogRules::PasswordChange::Set:
        user.Password = hasher.Hash(password);
        break;
    }
    // granted[i] is right i+1, the same indexing Fill uses.
    std::array<bool, TManUser::RightCount> granted{};
    const auto checks = RightChecks();
    for (size_t i = 0; i < granted.size(); ++i)
        granted[i] = checks[i]->isChecked();
    user.Rights = UserDialogRules::RightsText(granted);
    std::vector<int> denied;
    // Checked items are the denied files; their numbers go to DeniedTags in list order.
    for (int i = 0; i < FilesList->count(); ++i)
        if (FilesList->item(i)->checkState() == Qt::Checked)
            denied.push_back(FilesList->item(i)->data(Qt::UserRole).toInt());
    user.DeniedFiles = UserDialogRules::DeniedTags(denied);
    return user;
}
