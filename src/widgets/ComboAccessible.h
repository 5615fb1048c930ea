#pragma once

// Qt's own interface of a combo box gives a screen reader the chosen value as the box's name on
// Linux (and the label, if any, only as a relation): a combo named by the language table or by its
// label is then read by its value alone. This interface names a combo box by its accessible name
// or its label, and gives the chosen value as its value.
namespace widgets {

// Puts the interface in (once; the binding of a window's names does it, before any of its combo
// boxes is asked for). Call it after the application object is made.
void InstallComboAccessible();

} // namespace widgets
