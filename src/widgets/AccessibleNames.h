#pragma once

#include <QString>

#include <string>
#include <vector>

class QLabel;
class QWidget;

// Names of the controls for assistive technology (a screen reader announces a control by its
// name): a button by its caption, an edit, a combo box, a list or a grid by the label that
// stands before it (its buddy) or by a name from the language table.
namespace widgets {

// Makes each label of window the buddy of the control that follows it in their layout (the
// field of a form row, the next cell of a grid row, the next item of a row), where the label
// has no buddy yet and the control no name of its own. A button, check box or radio button
// with a text is named by that text, never by a label beside it or its group's title; a
// window sets the buddies its layout cannot tell (see WindowTexts' buddies).
void LabelControlsByLayout(QWidget &window);

// Makes label the buddy of control where the label's text comes from the open data (a data
// set's descriptions): while the label has no text, control goes by fallback (from the
// language table). Call again whenever the label's text or the language changes.
void NameByLabelOr(QLabel &label, QWidget &control, const QString &fallback);

// The name a screen reader announces for widget: its accessible name, else the text of the
// label whose buddy it is, else (not for a combo box, whose text is its value) its own text.
QString AnnouncedName(QWidget &widget);

// Which controls UnnamedControls looks at: those shown with the window, or also the hidden ones
// that a page shows only in some state (the lists of a wider model, a grid shown on request).
enum class ControlsWalked { Shown, ShownOrHidden };

// The focusable controls of window (shown in it, to be shown with it, or on a tab page not
// chosen; with ShownOrHidden every one) that have no name: objectName and class of each.
std::vector<std::string> UnnamedControls(QWidget &window, ControlsWalked walked = ControlsWalked::Shown);

} // namespace widgets
