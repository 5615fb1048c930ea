#pragma once

#include "mainwindow/MainControlIds.h"

#include <functional>

struct CommandAvailability;
class QAction;
class QMenu;
class QPoint;
class QTimer;
class QToolButton;
class QWidget;

// The main window's menu items, tool buttons and timers by id, as the wiring of a group of
// commands sees them. The window owns the controls; the shell implements this once.
class IShellControls {
public:
    virtual ~IShellControls() = default;

    virtual QAction &Action(ActionId id) const = 0;
    virtual QToolButton &Button(ButtonId id) const = 0;
    virtual QTimer &Timer(TimerId id) const = 0;
    // Makes the tool button of id on parent and registers it under its id.
    virtual QToolButton &AddToolButton(ButtonId id, QWidget &parent) = 0;
    // Enables (or, with visibility, shows) a command's menu item or button. A command whose
    // code is not part of the program stays disabled whatever is asked.
    virtual void ApplyCommandState(CommandControl control, bool on, bool visibility) = 0;
    virtual void ApplyAvailability(const CommandAvailability &availability) = 0;
    // Runs a command; an error it lets out is shown, not passed to Qt.
    virtual void RunCommand(const std::function<void()> &command) = 0;
    // Pops a menu up at a point of the screen (tests see the menu instead).
    virtual void PopupMenu(QMenu &menu, const QPoint &global) = 0;
};
