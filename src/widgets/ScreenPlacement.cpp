#include "widgets/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace widgets {

QRect FitInside(const QRect &bounds, const QRect &available)
{
    if (available.isEmpty())
        return bounds;
    QRect r = bounds;
    r.setWidth(std::min(r.width(), available.width()));
    r.setHeight(std::min(r.height(), available.height()));
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

QMargins FrameAllowance() { return {4, 28, 4, 4}; }

QRect AvailableArea(const QWidget *anchor)
{
    QScreen *screen = anchor != nullptr ? anchor->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void KeepOnScreen(QWidget &window, const QWidget *anchor)
{
    KeepInside(window, AvailableArea(anchor != nullptr ? anchor : &window));
}

void KeepInside(QWidget &window, const QRect &available)
{
    if (available.isEmpty())
        return;
    const QRect inner = window.geometry();
    // A shown window knows its frame; before that the usual decoration is reserved.
    QMargins frame = FrameAllowance();
    if (window.isVisible() && window.frameGeometry() != inner) {
        const QRect outer = window.frameGeometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    const QRect fitted = FitInside(inner.marginsAdded(frame), available).marginsRemoved(frame);
    if (fitted.size() != inner.size())
        window.resize(fitted.size().expandedTo(window.minimumSize()));
    if (fitted.topLeft() != inner.topLeft()) {
        // move() places a top-level window by its frame's corner once it has a frame.
        const QPoint decoration = window.geometry().topLeft() - window.pos();
        window.move(fitted.topLeft() - decoration);
    }
}

} // namespace widgets
