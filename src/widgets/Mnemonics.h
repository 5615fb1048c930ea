#pragma once

#include <QString>

#include <vector>

class QWidget;

// Mnemonics of menu items for a keyboard user: Alt and a letter opens a menu, a letter picks
// an item of the open menu. The texts come from the language tables as they are written; one
// letter of each is marked ("&") when the texts are bound, a different one in each text of a
// menu, in every language.
namespace widgets {

// The text without its mark: "&&" stays a literal "&", a single "&" goes.
QString WithoutMnemonic(const QString &text);

// The texts of one menu, each with one letter marked, no letter twice (ignoring case). A word's
// first letter is taken before a letter inside a word, and a plain letter (a-z, a digit) before
// an accented one, so the key is on every keyboard. Where a text's letters are all held, a text
// before it moves to another of its letters if that frees one, so every text that can have a
// letter gets one. A literal "&" is doubled; an empty text stays empty and a text without a
// letter left stays unmarked. Marks already in the texts are dropped first, so marking twice
// gives the same result.
std::vector<QString> WithMnemonics(const std::vector<QString> &texts);

// The marked letter of text (lower case), or a null character without one.
QChar MnemonicOf(const QString &text);

// Marks the titles of window's menu bar and the items of every menu of window (the menus it
// owns, also the pop-ups), each menu on its own: the shown items first, the hidden ones with the
// letters left. Run again when the shown items change.
void MarkMenuMnemonics(QWidget &window);

// The controls of a dialog that Alt and a letter reaches: its push buttons, check boxes and radio
// buttons, its group boxes' titles and the labels written for a control (a buddy), in the order
// they were made; the controls of dialogs it owns are theirs.
std::vector<QWidget *> MnemonicControls(QWidget &dialog);
// The shown text of a control of MnemonicControls.
QString MnemonicText(const QWidget &control);

// Marks one letter in each text of MnemonicControls(dialog), no letter twice in the dialog.
void MarkDialogMnemonics(QWidget &dialog);

} // namespace widgets
