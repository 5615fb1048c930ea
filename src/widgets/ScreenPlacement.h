#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Keeps windows on the screen the user works on. A stored position written on a larger or
// another screen, or a default computed for a size the window never has, must never leave a
// window (its title bar or its buttons) outside the usable area of the screen that holds the
// main window.
namespace widgets {

// The rectangle moved, and shrunk where it is larger, so that it lies wholly inside
// available; unchanged when available is empty.
QRect FitInside(const QRect &bounds, const QRect &available);

// What the window manager adds around a window not yet shown (title bar and borders); a
// shown window's frame is measured instead.
QMargins FrameAllowance();

// The usable area of the screen that holds anchor (the primary screen without an anchor).
QRect AvailableArea(const QWidget *anchor);

// Moves, and where needed shrinks, the top-level window so that it and its frame lie wholly
// inside the usable area of anchor's screen (the window's own screen without an anchor).
void KeepOnScreen(QWidget &window, const QWidget *anchor = nullptr);
// The same inside a given usable area (nothing happens when it is empty).
void KeepInside(QWidget &window, const QRect &available);

} // namespace widgets
