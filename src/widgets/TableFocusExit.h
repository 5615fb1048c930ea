#pragma once

class QAbstractItemView;
class QWidget;

// The way out of a table whose Tab moves from cell to cell, as desktop tables give it: Ctrl+Tab
// and Ctrl+Shift+Tab move the focus to the next and the previous control of the window, and Tab
// on the last cell (Shift+Tab on the first) leaves the table too. A keyboard user then reaches
// every other control of a window that shows a table.
namespace widgets {

// Puts the way out in place for every table of the application; once is enough, more is harmless.
void InstallTableFocusExit();

// The control a focus move out of view reaches, forwards or backwards; nullptr when the window
// has none besides the table.
QWidget *ControlBeside(QAbstractItemView &view, bool forward);

} // namespace widgets
