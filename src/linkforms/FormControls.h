#pragma once

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Controls the link windows make the same way: a caption label, a digits-only edit and a combo
// box of fixed items, each with its object name for the language tables.
namespace linkforms {

// A caption; with a buddy, the label names that control for a screen reader.
QLabel *Caption(QWidget *parent, const char *name, QWidget *buddy = nullptr);
// An edit that takes digits only (and backspace).
QLineEdit *DigitsEdit(QWidget *parent, const char *name, int maxLength);
QComboBox *Combo(QWidget *parent, const char *name, const std::vector<std::string> &items);

} // namespace linkforms
