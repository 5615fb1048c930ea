/*
 * A modal dialog for changing one's own password. Prepare shows the name, keeps the stored
 * password line and empties the three fields. OK first verifies the old password against that
 * line, then compares the two new ones, and accepts only when both pass. After acceptance the
 * caller reads NewPassword.
 */
#include "mainwindow/users/THesloDialog.h"

#include "mainwindow/users/UsersUi.h"
#include "platform/CodePage.h"
#include "users/PasswordHasher.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace users_ui;

THesloDialog::THesloDialog(QWidget *parent) : QDialog(parent)
{
    Label1 = new QLabel(this);
    JmenoLabel = new QLabel(this);
    QFont bold = JmenoLabel->font();
    bold.setBold(true);
    JmenoLabel->setFont(bold);
    Label5 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Heslo0Edit = new QLineEdit(this);
    Heslo1Edit = new QLineEdit(this);
    Heslo2Edit = new QLineEdit(this);
    // All three fields hide what is typed.
    for (QLineEdit *edit : {Heslo0Edit, Heslo1Edit, Heslo2Edit})
        edit->setEchoMode(QLineEdit::Password);
    Label5->setBuddy(Heslo0Edit);
    Label2->setBuddy(Heslo1Edit);
    Label3->setBuddy(Heslo2Edit);
    OKButton = new QPushButton(this);
    OKButton->setDefault(true);
    StornoButton = new QPushButton(this);

    auto *fields = new QFormLayout;
    fields->addRow(Label1, JmenoLabel);
    fields->addRow(Label5, Heslo0Edit);
    fields->addRow(Label2, Heslo1Edit);
    fields->addRow(Label3, Heslo2Edit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // OK goes through OKButtonClick, so the dialog is accepted only from there; Storno rejects at
    // once.
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    // The names the language binding and the tests find the controls by.
    NameControls({{Label1, "Label1"},
                  {Label5, "Label5"},
                  {Label2, "Label2"},
                  {Label3, "Label3"},
                  {OKButton, "OKButton"},
                  {StornoButton, "StornoButton"},
                  {JmenoLabel, "JmenoLabel"},
                  {Heslo0Edit, "Heslo0Edit"},
                  {Heslo1Edit, "Heslo1Edit"},
                  {Heslo2Edit, "Heslo2Edit"}});
    ApplyLanguage();
    setMinimumWidth(360);
}

const widgets::WindowTexts &THesloDialog::LanguageTexts()
{
    // Built once, on the first call, and shared by every instance. The name label and the three
    // edits have no entry here.
    static const widgets::WindowTexts texts{
        .caption = 740,
        .controls = {{"Label1", 741},
                     {"Label5", 742},
                     {"Label2", 743},
                     {"Label3", 744},
                     {"OKButton", 134},
                     {"StornoButton", 135}},
    };
    return texts;
}

void THesloDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void THesloDialog::Prepare(const std::string &name, const std::string &storedPassword)
{
    JmenoLabel->setText(platform::ToQ(name));
    // Kept for OKButtonClick. The fields are emptied so nothing typed in an earlier run of the
    // dialog remains.
    m_storedPassword = storedPassword;
    for (QLineEdit *edit : {Heslo0Edit, Heslo1Edit, Heslo2Edit})
        edit->clear();
    FocusField(Heslo0Edit);
}

std::string THesloDialog::NewPassword() const
{
    // Text of the first new-password field. After OK has accepted, it equals the second field.
    return FieldText(Heslo1Edit);
}

void THesloDialog::OKButtonClick()
{
    // The wait cursor is restored before any warning appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool oldMatches = PasswordHasher::Verify(FieldText(Heslo0Edit), m_storedPassword);
    QApplication::restoreOverrideCursor();
    // A wrong old password clears only the old field; the two new ones stay as typed.
    if (!oldMatches) {
        widgets::ShowWarning(this, windowTitle(), Text(WrongOldPasswordStringId));
        Heslo0Edit->clear();
        FocusField(Heslo0Edit);
        return;
    }
    // Compared as typed; two empty fields are equal, so this check lets an empty new password
    // through.
    if (Heslo1Edit->text() != Heslo2Edit->text()) {
        widgets::ShowWarning(this, windowTitle(), Text(NewPasswordsDifferStringId));
        Heslo1Edit->clear();
        Heslo2Edit->clear();
        FocusField(Heslo1Edit);
        return;
    }
    accept();
}
