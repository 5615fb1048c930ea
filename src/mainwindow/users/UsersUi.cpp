/*
 * Helpers of the users dialogs: showing a dialog through an optional runner, loading UI strings
 * with one "%s" filled in, and moving code page 1250 text into and out of edit fields.
 */
#include "mainwindow/users/UsersUi.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace users_ui {

int Run(const DialogRunner &runner, QDialog &dialog)
{
    // An empty runner falls back to the modal exec.
    return runner ? runner(dialog) : dialog.exec();
}

QString Text(int id)
{
    return platform::ToQ(LoadLangString(id));
}

QString Text(int id, const std::string &value)
{
    std::string text = LoadLangString(id);
    // Only the first "%s" is replaced: "A %s B %s" with "x" gives "A x B %s". A string without it
    // comes back unchanged and the value is dropped.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return platform::ToQ(text);
}

void NameControls(std::initializer_list<std::pair<QObject *, const char *>> names)
{
    for (const auto &[control, name] : names)
        control->setObjectName(QString::fromLatin1(name));
}

std::string FieldText(const QLineEdit *edit)
{
    return platform::FromQ(edit->text());
}

void SetFieldText(QLineEdit *edit, const std::string &cp1250)
{
    edit->setText(platform::ToQ(cp1250));
}

void FocusField(QLineEdit *edit)
{
    edit->setFocus(Qt::OtherFocusReason);
    // With all selected, typing replaces the rejected text at once.
    edit->selectAll();
}

} // namespace users_ui
