/*
 * Runs the login at start. Prepare resets Decision and fills in the last login name. OK passes the
 * typed name and password, with the users list and the supervisor account, to LoginCheck::Check.
 * The dialog then either accepts and leaves the outcome in Decision, or shows the refusal and
 * stays open. The users list is held by reference, so it must outlive the dialog.
 */
#include "mainwindow/users/TManLoginDialog.h"

#include "mainwindow/users/UsersUi.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace users_ui;

TManLoginDialog::TManLoginDialog(const TManUsers &users, SupervisorAccount supervisor, QWidget *parent)
    : QDialog(parent), m_users(users), m_supervisor(std::move(supervisor))
{
    Label4 = new QLabel(this);
    // Label4 wraps because it stands alone above the fields at the dialog's width.
    Label4->setWordWrap(true);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    JmenoEdit = new QLineEdit(this);
    HesloEdit = new QLineEdit(this);
    HesloEdit->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(JmenoEdit);
    Label2->setBuddy(HesloEdit);
    OKButton = new QPushButton(this);
    OKButton->setDefault(true);
    StornoButton = new QPushButton(this);

    auto *fields = new QFormLayout;
    fields->addRow(Label1, JmenoEdit);
    fields->addRow(Label2, HesloEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    // The names the language binding and the tests find the controls by.
    NameControls({{Label1, "Label1"},
                  {Label2, "Label2"},
                  {Label4, "Label4"},
                  {OKButton, "OKButton"},
                  {StornoButton, "StornoButton"},
                  {JmenoEdit, "JmenoEdit"},
                  {HesloEdit, "HesloEdit"}});
    ApplyLanguage();
    setMinimumWidth(340);
}

const widgets::WindowTexts &TManLoginDialog::LanguageTexts()
{
    // Built once on the first call and shared by every instance; the two edits have no entry.
    static const widgets::WindowTexts texts{
        .caption = 733,
        .controls =
            {{"Label1", 731}, {"Label2", 732}, {"Label4", 734}, {"OKButton", 134}, {"StornoButton", 135}},
    };
    return texts;
}

void TManLoginDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TManLoginDialog::Prepare(const std::string &lastLogin)
{
    // Cleared so that a cancelled run does not leave an earlier run's decision behind.
    Decision = {};
    SetFieldText(JmenoEdit, lastLogin);
    HesloEdit->clear();
    // An empty last name puts the cursor in the name field, a filled one in the password field.
    FocusField(lastLogin.empty() ? JmenoEdit : HesloEdit);
}

void TManLoginDialog::OKButtonClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor); // a stored password takes a moment to check
    Decision = LoginCheck::Check(m_users, m_supervisor, FieldText(JmenoEdit), FieldText(HesloEdit));
    QApplication::restoreOverrideCursor();
    // Every kind of result other than Refused closes the dialog with accept.
    if (Decision.Result != LoginDecision::Kind::Refused) {
        accept();
        return;
    }
    widgets::ShowWarning(this, windowTitle(), Text(Decision.MessageId));
    // Whether the password is cleared and which field gets the focus both come from the decision,
    // not from this dialog.
    if (Decision.ClearPassword)
        HesloEdit->clear();
    FocusField(Decision.FocusOn == LoginDecision::Focus::Password ? HesloEdit : JmenoEdit);
}
