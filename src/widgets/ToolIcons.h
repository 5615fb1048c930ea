#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

// Icons of the tool bars from the desktop's icon theme, by freedesktop icon names. Under a bare
// window manager the platform names no theme; a theme the program's packages install is then
// looked up, so the buttons get their pictures on every desktop.
namespace widgets {

// The theme the tool icons come from: the desktop's own when hasToolIcons finds them there, else
// the first of the themes the program's packages install that has them, else the desktop's.
// A desktop that names no theme, or only the base theme "hicolor", goes straight to those.
QString ToolIconTheme(const QString &desktop, const std::function<bool(const QString &)> &hasToolIcons);

// The icon of a freedesktop name; a null icon when no theme has it.
QIcon ThemeIcon(const char *name);

// How captioned tool buttons show their icon, as the desktop sets it: text under the icon or
// (also when the desktop prefers icons or texts alone) beside it, so the caption stays.
Qt::ToolButtonStyle CaptionedToolStyle();

// The icon size of tool buttons.
QSize ToolIconSize();

// Gives a button the icon of name (its caption and hint stay); a tool button also gets the
// desktop's captioned style. Nothing changes when the theme lacks the icon.
void SetToolIcon(QAbstractButton &button, const char *name);

// The width of a captioned button: its caption, padding, and its icon when it stands beside
// the caption.
int CaptionedButtonWidth(const QAbstractButton &button, int padding);

// The freedesktop names of the icon table that ApplyToolIcons uses, each once.
std::vector<const char *> ToolIconNames();

// Every button of window (not of the dialogs it owns) whose object name ends in a suffix of
// the program's icon table gets that icon: "NacistButton" the receive arrow, "OdeslatButton"
// the send arrow, and so on, so each page's buttons look alike. Given a part of a window (a page
// built later), the part's buttons.
void ApplyToolIcons(QWidget &window);

} // namespace widgets
