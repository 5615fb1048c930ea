#include "widgets/WindowWidths.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace widgets {

namespace {

// The window manager's icon and three buttons beside the title, and its margins.
constexpr int kTitleBarExtras = 110;
// A tree never takes more than this share of its splitter.
constexpr int kTreeShareDivisor = 3;
// Nor is it narrowed below its names or this share of its screen.
constexpr int kTreeMinimumScreenDivisor = 4;

class TitleWidthKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow())
            return false;
        int needed = std::min(TitleBarWidth(window->windowTitle()), window->maximumWidth());
        const QScreen *screen = window->screen();
        const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
        if (available.isValid())
            needed = std::min(needed, available.width());
        if (window->width() >= needed)
            return false;
        window->resize(needed, window->height());
        // The wider window stays on the screen where it was placed.
        if (available.isValid() && window->geometry().right() > available.right())
            window->move(std::max(available.left(), available.right() + 1 - window->width()), window->y());
        return false;
    }
};

int Depth(const QTreeWidgetItem &item)
{
    int depth = 0;
    for (const QTreeWidgetItem *p = item.parent(); p != nullptr; p = p->parent())
        ++depth;
    return depth;
}

} // namespace

int TitleBarWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

void KeepTitleWhole(QWidget &window)
{
    const QString name = QStringLiteral("TitleWidthKeeper");
    if (window.findChild<QObject *>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto *keeper = new TitleWidthKeeper(&window);
    keeper->setObjectName(name);
    window.installEventFilter(keeper);
}

int TreeItemWidth(const QTreeWidget &tree, const QTreeWidgetItem &item)
{
    const int indent = tree.indentation() * (Depth(item) + (tree.rootIsDecorated() ? 1 : 0));
    const QFontMetrics metrics(item.font(0));
    const int padding = 2 * tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 8;
    return indent + metrics.horizontalAdvance(item.text(0)) + padding;
}

void FitTreeToNames(QTreeWidget &tree, QSplitter &splitter)
{
    int names = 0;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it)
        names = std::max(names, TreeItemWidth(tree, **it));
    const int chrome = 2 * tree.frameWidth() + tree.verticalScrollBar()->sizeHint().width();
    // Dragging the splitter, or a narrower window, leaves the tree readable: its file numbers and
    // names whole as far as a share of the screen allows.
    const QScreen *screen = tree.screen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 0;
    if (screenWidth > 0)
        tree.setMinimumWidth(std::min(names + chrome, screenWidth / kTreeMinimumScreenDivisor));
    if (const int index = splitter.indexOf(&tree); index >= 0)
        splitter.setCollapsible(index, false);
    QList<int> sizes = splitter.sizes();
    const int total = splitter.width();
    // A splitter not laid out yet has no widths to share; the tree keeps what it has.
    const bool laidOut = splitter.isVisible() && sizes.size() >= 2 && sizes[0] + sizes[1] > 0;
    if (laidOut && splitter.widget(0) == &tree) {
        const int wanted = std::min(names + chrome, total / kTreeShareDivisor);
        if (wanted > sizes[0]) {
            sizes[1] = std::max(0, sizes[0] + sizes[1] - wanted);
            sizes[0] = wanted;
            splitter.setSizes(sizes);
        }
    }
    MarkCutTreeNames(tree);
}

void MarkCutTreeNames(QTreeWidget &tree)
{
    // The room with a vertical scroll bar, which expanding a group may bring.
    const int room = tree.width() - 2 * tree.frameWidth() - tree.verticalScrollBar()->sizeHint().width();
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
        QTreeWidgetItem &item = **it;
        const bool cut = TreeItemWidth(tree, item) > room;
        item.setToolTip(0, cut ? item.text(0) : QString());
    }
}

} // namespace widgets
