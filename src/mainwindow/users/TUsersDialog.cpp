/*
 * Keeps an editable copy of the users behind a list widget and a column of add, change and delete
 * buttons. Fill copies the users and clears Modified. Each add or change runs the one-user dialog,
 * which is created on first use and then reused, through EditUser: it loops until the name is
 * free, builds the user with the hasher and refills the list. Change and delete act on the current
 * row only while a row is also selected, and UpdateButtons enables them only then. OK is refused
 * while no user holds the right to manage users.
 */
#include "mainwindow/users/TUsersDialog.h"

#include "mainwindow/users/TUserDialog.h"
#include "platform/CodePage.h"
#include "users/UserDialogRules.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

using namespace users_ui;

TUsersDialog::TUsersDialog(const PasswordHasher &hasher, QWidget *parent) : QDialog(parent), m_hasher(hasher)
{
    UsersList = new QListWidget(this);
    PridatButton = new QPushButton(this);
    ZmenitButton = new QPushButton(this);
    SmazatButton = new QPushButton(this);
    OKButton = new QPushButton(this);
    // As the default button, Enter presses OK, which still runs the manager check of
    // OKButtonClick.
    OKButton->setDefault(true);
    StornoButton = new QPushButton(this);

    auto *side = new QVBoxLayout;
    side->addWidget(PridatButton);
    side->addWidget(ZmenitButton);
    side->addWidget(SmazatButton);
    side->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(UsersList, 1);
    top->addLayout(side);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(UsersList, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(UsersList, &QListWidget::itemDoubleClicked, this, [this] { ZmenitButtonClick(); });
    connect(PridatButton, &QPushButton::clicked, this, [this] { PridatButtonClick(); });
    connect(ZmenitButton, &QPushButton::clicked, this, [this] { ZmenitButtonClick(); });
    connect(SmazatButton, &QPushButton::clicked, this, [this] { SmazatButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    // Storno rejects at once with no checks; UsersMenuClick reads Users only after an accepted
    // dialog.
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    // The names the language binding and the tests find the controls by.
    NameControls({{PridatButton, "PridatButton"},
                  {ZmenitButton, "ZmenitButton"},
                  {SmazatButton, "SmazatButton"},
                  {OKButton, "OKButton"},
                  {StornoButton, "StornoButton"},
                  {UsersList, "UsersList"}});
    // Texts are applied after the controls have their object names, because the language binding
    // finds them by those names.
    ApplyLanguage();
    resize(400, 300);
}

TUsersDialog::~TUsersDialog() = default;

const widgets::WindowTexts &TUsersDialog::LanguageTexts()
{
    // Built once, on the first call. The numbers are UI string ids keyed by the object names given
    // in the constructor, so renaming a control there needs the same change here.
    static const widgets::WindowTexts texts{
        .caption = 736,
        .controls = {{"PridatButton", 676},
                     {"ZmenitButton", 677},
                     {"SmazatButton", 678},
                     {"OKButton", 134},
                     {"StornoButton", 135}},
        .names = {{"UsersList", 736}},
    };
    return texts;
}

void TUsersDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    // The one-user dialog exists only after its first use; before that there is nothing to update.
    if (m_userDialog)
        m_userDialog->ApplyLanguage();
}

TUserDialog &TUsersDialog::UserDialog()
{
    // Created with this dialog as parent, so Qt deletes it together with this dialog. Its fields
    // carry over between edits, which is why add calls Clear and change calls Fill first.
    if (!m_userDialog)
        m_userDialog = new TUserDialog(this);
    return *m_userDialog;
}

void TUsersDialog::Fill(const std::vector<TManUser> &users, const std::string &selectName)
{
    Users = users;
    Modified = false;
    int select = -1;
    // There is no break: with several users of that name the last one is selected, and with none
    // `select` stays -1 and nothing is selected.
    for (size_t i = 0; i < Users.size(); ++i)
        if (Users[i].Name == selectName)
            select = static_cast<int>(i);
    RefillList(select);
}

void TUsersDialog::RefillList(int selectIndex)
{
    UsersList->clear();
    for (const TManUser &user : Users)
        UsersList->addItem(platform::ToQ(user.Name));
    // An index out of range, such as the -1 after a delete, clears the current row, so change and
    // delete stay disabled until a row is picked.
    if (selectIndex >= 0 && selectIndex < UsersList->count())
        UsersList->setCurrentRow(selectIndex);
    else
        UsersList->setCurrentRow(-1);
    // Called directly as well, so the buttons match the list even when refilling raises no
    // selection signal.
    UpdateButtons();
}

void TUsersDialog::UpdateButtons()
{
    const bool selected = !UsersList->selectedItems().isEmpty();
    ZmenitButton->setEnabled(selected);
    SmazatButton->setEnabled(selected);
}

void TUsersDialog::EditUser(int index, const TManUser &previous)
{
    TUserDialog &dialog = UserDialog();
    // Each round shows the dialog, and cancelling leaves Users and Modified untouched. A taken
    // name gives a warning, focuses the name field with its text selected, and shows the dialog
    // again with the fields as the person left them.
    for (;;) {
        if (Run(RunUserDialog, dialog) != QDialog::Accepted)
            return;
        // NameTaken gets the edited index along with the list, and -1 for a new user.
        if (!UserDialogRules::NameTaken(Users, FieldText(dialog.JmenoEdit), index))
            break;
        widgets::ShowWarning(this, windowTitle(), Text(UserDialogRules::NameTakenStringId));
        FocusField(dialog.JmenoEdit);
    }
    TManUser user;
    // MakeUser may hash a new password, which can take time and throw. The wait cursor is restored
    // on both paths, and a failure shows the exception text and drops the edit without touching
    // Users.
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        user = dialog.MakeUser(previous, m_hasher);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        widgets::ShowError(this, windowTitle(), platform::ToQ(e.what()));
        return;
    }
    // A new user is appended and its index selected: with three users it becomes index 3.
    if (index < 0) {
        Users.push_back(user);
        index = static_cast<int>(Users.size()) - 1;
    } else {
        Users[static_cast<size_t>(index)] = user;
    }
    RefillList(index);
    // Set only after a user was stored; a cancelled or failed edit leaves the flag as it was.
    Modified = true;
}

void TUsersDialog::PridatButtonClick()
{
    UserDialog().Clear();
    EditUser(-1, TManUser());
}

void TUsersDialog::ZmenitButtonClick()
{
    const int index = UsersList->currentRow();
    if (index < 0 || index >= static_cast<int>(Users.size()) || UsersList->selectedItems().isEmpty())
        return;
    // A copy, so MakeUser can still take the old stored password from it while Users[index] is
    // overwritten afterwards.
    const TManUser previous = Users[static_cast<size_t>(index)];
    UserDialog().Fill(previous);
    EditUser(index, previous);
}

void TUsersDialog::SmazatButtonClick()
{
    const int index = UsersList->currentRow();
    if (index < 0 || index >= static_cast<int>(Users.size()) || UsersList->selectedItems().isEmpty())
        return;
    // The name is read before the erase, while the reference still points at the user; No is the
    // default answer of the question.
    const std::string &name = Users[static_cast<size_t>(index)].Name;
    if (!widgets::AskYesNo(this, windowTitle(), Text(UserDialogRules::DeleteQuestionStringId, name),
                           QMessageBox::No))
        return;
    Users.erase(Users.begin() + index);
    // After a delete no row is selected.
    RefillList(-1);
    Modified = true;
}

void TUsersDialog::OKButtonClick()
{
    // At OK only the manager right is checked; name clashes were already refused in EditUser.
    if (!UserDialogRules::HasManager(Users)) {
        widgets::ShowWarning(this, windowTitle(), Text(UserDialogRules::NoManagerStringId));
        return;
    }
    accept();
}
