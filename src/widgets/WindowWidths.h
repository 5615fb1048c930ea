#pragma once

#include <QString>

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Widths that keep a window's texts whole: a dialog at least as wide as its title, and a tree
// that takes the width its names need, up to a share of its window.
namespace widgets {

// The room a title bar needs for title: the text in a bold title font and the window manager's
// icon and buttons.
int TitleBarWidth(const QString &title);

// Makes window at least as wide as its title bar needs whenever it is shown, so the desktop
// never cuts the title of a small dialog. Once per window is enough, more is harmless.
void KeepTitleWhole(QWidget &window);

// The width tree needs to show item's name whole (its indent, the branch sign, the text, the
// tree's frame and a vertical scroll bar).
int TreeItemWidth(const QTreeWidget &tree, const QTreeWidgetItem &item);

// Widens the first pane of splitter, tree, to the width its names need, at most a third of the
// splitter; it never narrows what the user chose. The tree keeps the width of its names, at most
// a quarter of its screen, as its minimum and cannot be collapsed. Then marks the cut names
// (MarkCutTreeNames).
void FitTreeToNames(QTreeWidget &tree, QSplitter &splitter);

// Each name that is still cut at the tree's width shows whole as its tool tip; the others have
// none.
void MarkCutTreeNames(QTreeWidget &tree);

} // namespace widgets
