#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

class QDialog;
class QObject;
class QLineEdit;
class QWidget;

// Small pieces the users dialogs share.
namespace users_ui {

// Shows a dialog modally and returns its result. The commands take one of these so tests can
// fill a dialog and press its buttons instead of a person.
using DialogRunner = std::function<int(QDialog &dialog)>;
int Run(const DialogRunner &runner, QDialog &dialog);

// UI string `id` in the current language.
QString Text(int id);
// UI string with "%s" filled in (code page 1250 value).
QString Text(int id, const std::string &value);
// Gives each control its objectName.
void NameControls(std::initializer_list<std::pair<QObject *, const char *>> names);

// Code page 1250 text of an edit field, and the other way round.
std::string FieldText(const QLineEdit *edit);
void SetFieldText(QLineEdit *edit, const std::string &cp1250);

// Focus on `edit` now, or once its window is shown.
void FocusField(QLineEdit *edit);

} // namespace users_ui
