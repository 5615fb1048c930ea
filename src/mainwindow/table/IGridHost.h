#pragma once

#include "widgets/GridCoordinates.h"
#include "model/editing/ClipboardBlock.h"

#include <functional>
#include <string>

class IClosureBracket;
class IOpenFileSet;
class IProgressDisplay;
class IUserMessages;
class QMenu;
class QPoint;
class QWidget;
class RegisterFileModel;

// Ends an open cell edit where it is (as Enter); false when the editor stays open. The table
// editor gives its own to the commands that change cells or rows.
using CellEditorClose = std::function<bool()>;

// What the table editor's commands need of the main window: the open set with its shown file,
// the grid's model, cursor and selection (grid coordinates), the state of the commands they
// enable or ask about, the closure bracket, the progress display and the message boxes. The
// main window implements it once; tests answer it with a model and a set of their own.
class IGridHost {
public:
    virtual ~IGridHost() = default;

    // The commands whose enabled state the editing commands read or change; each stands for
    // its menu item and its tool button together.
    enum class Command { Insert, Copy, Paste, Clear, FindNext, Bold };

    virtual IOpenFileSet &Files() = 0;
    virtual IClosureBracket &Closures() = 0;
    virtual IProgressDisplay &Progress() = 0;
    virtual IUserMessages &Messages() = 0;

    // The model of the shown file's table; a report shown in the grid has a model of its own.
    virtual RegisterFileModel &Model() = 0;
    virtual bool ShowsReport() const = 0;
    // The grid's current cell; (-1, -1) without one.
    virtual GridCoordinates::Cell CurrentCell() const = 0;
    // The selected cells as one rectangle; the current cell when nothing is selected.
    virtual GridRect Selection() const = 0;
    virtual void SelectCell(int gridRow, int gridColumn) = 0;
    // Width of a grid column from its widest text.
    virtual void AutoSizeColumn(int gridColumn) = 0;

    virtual bool Enabled(Command command) const = 0;
    virtual void Enable(Command command, bool on) = 0;
    // The clipboard got cells: whatever follows it (the paste command) reads it again.
    virtual void ClipboardChanged() = 0;

    // A short message in the status bar.
    virtual void ShowStatus(const std::string &text) = 0;
    // Pops a menu up at a global point (tests take it instead).
    virtual void PopupMenu(QMenu &menu, const QPoint &global) = 0;
    // The point below the sort button where its choice of columns pops up.
    virtual QPoint SortChoicePoint() const = 0;
    // The parent of the commands' dialogs.
    virtual QWidget *DialogParent() = 0;
    // Runs a command from a signal; an error it lets out is shown, not passed to Qt.
    virtual void RunCommand(const std::function<void()> &command) = 0;
};
