/*
 * Places widgets and fixed gaps left to right at their size hints, starting a new line when the
 * next item would pass the right edge. Arrange does both the measuring and the placing:
 * heightForWidth calls it only to measure, and setGeometry to place, so the height reported and
 * the layout applied come from the same walk. The layout owns the items in m_items and deletes
 * them when it is destroyed.
 */
#include "widgets/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace widgets {

FlowLayout::FlowLayout(QWidget *parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
    // Each taken item is deleted; the widgets they hold are not.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

void FlowLayout::insertWidget(int index, QWidget *widget)
{
    // Makes the widget a child of the layout's parent widget.
    addChildWidget(widget);
    auto *item = new QWidgetItem(widget);
    if (index < 0 || index >= m_items.size())
        m_items.append(item);
    else
        m_items.insert(index, item);
    invalidate();
}

void FlowLayout::addSpacing(int size)
{
    // Fixed width and no height of its own, so it only widens its line.
    m_items.append(new QSpacerItem(size, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    invalidate();
}

int FlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// Asks for no extra room in either direction; items stay at their hints.
Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: everything else wraps.
    QSize size;
    // Empty items, such as hidden widgets and spacers, take no part.
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize()).expandedTo(item->sizeHint());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One line with every item.
    int width = 0, height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + std::max(0, spacing());
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // spacing() can be negative when none is set; it then counts as no gap.
    const int gap = std::max(0, spacing());
    // Lines first, so each item can be centred in its line's height.
    struct Line {
        QList<std::pair<QLayoutItem *, int>> Items; // each item with its left edge
        int Height = 0;
    };
    QList<Line> lines(1);
    int x = area.x();
    for (QLayoutItem *item : m_items) {
        if (item->spacerItem() != nullptr) {
            // A gap at the start of a line is dropped, so a wrapped line begins at the left edge.
            if (!lines.back().Items.isEmpty())
                x += item->sizeHint().width();
            continue;
        }
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // right() is x + width - 1, hence the +1: in an area from 0 of width 100, an item of width
        // 30 at x 70 fits and one of width 31 wraps. The first item of a line never wraps, so an
        // item wider than the area gets a line of its own.
        if (!lines.back().Items.isEmpty() && x + hint.width() > area.right() + 1) {
            lines.append(Line{});
            x = area.x();
        }
        lines.back().Items.append({item, x});
        lines.back().Height = std::max(lines.back().Height, hint.height());
        x += hint.width() + gap;
    }
    int y = area.y();
    for (const Line &line : lines) {
        if (line.Items.isEmpty())
            continue;
        if (apply) {
            for (const auto &[item, left] : line.Items) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(left, y + (line.Height - hint.height()) / 2), hint));
            }
        }
        y += line.Height + gap;
    }
    const QMargins margins = contentsMargins();
    const int used = y - area.y() - (y > area.y() ? gap : 0);
    return used + margins.top() + margins.bottom();
}

} // namespace widgets
