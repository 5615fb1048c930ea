/*
 * Lets the keyboard focus leave tables that move between cells with Tab. One event filter on the
 * application sees every key press. When the press comes from an item view with Tab navigation, or
 * from a widget inside one such as a cell editor, Ctrl+Tab and Ctrl+Shift+Tab move the focus.
 * Plain Tab on the last cell and Shift+Tab on the first move it too. The focus goes to the control
 * that ControlBeside finds along the window's focus chain.
 */
#include "widgets/TableFocusExit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

namespace widgets {

namespace {

bool TakesTabFocus(const QWidget &widget, const QAbstractItemView &view)
{
    // Skips the view and everything inside it (its viewport and cell editors), and any control of
    // another window that the focus chain passes through.
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) != 0 &&
           widget.window() == view.window() && &widget != &view && !view.isAncestorOf(&widget);
}

bool OnFirstCell(const QAbstractItemView &view)
{
    const QModelIndex current = view.currentIndex();
    // With no current cell, Shift+Tab leaves at once.
    return !current.isValid() || (current.row() == 0 && current.column() == 0);
}

bool OnLastCell(const QAbstractItemView &view)
{
    const QModelIndex current = view.currentIndex();
    const QAbstractItemModel *model = view.model();
    if (!current.isValid() || model == nullptr)
        return true;
    // Last among the current cell's siblings: with 5 rows and 3 columns, this is row 4, column 2.
    return current.row() == model->rowCount(current.parent()) - 1 &&
           current.column() == model->columnCount(current.parent()) - 1;
}

class TableFocusExitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // The table itself, or the editor of one of its cells.
        auto *view = qobject_cast<QAbstractItemView *>(watched);
        bool inEditor = false;
        for (QWidget *w = qobject_cast<QWidget *>(watched); view == nullptr && w != nullptr;
             w = w->parentWidget()) {
            view = qobject_cast<QAbstractItemView *>(w);
            inEditor = view != nullptr;
        }
        if (view == nullptr || !view->tabKeyNavigation())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool control = key->modifiers().testFlag(Qt::ControlModifier);
        // In a cell's editor Tab finishes the cell; Ctrl+Tab leaves, and leaving finishes it too.
        if (inEditor && !control)
            return false;
        // Shift is allowed because Shift+Tab reaches the filter as Key_Backtab with Shift held.
        const bool plain = (key->modifiers() & ~Qt::ShiftModifier & ~Qt::KeypadModifier) == Qt::NoModifier;
        bool forward = false;
        if (key->key() == Qt::Key_Tab && (control || (plain && OnLastCell(*view))))
            forward = true;
        else if (key->key() == Qt::Key_Backtab && (control || (plain && OnFirstCell(*view))))
            forward = false;
        else
            return false;
        QWidget *next = ControlBeside(*view, forward);
        // Without another control the key goes on to the view, which moves between cells as usual.
        if (next == nullptr)
            return false;
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};

} // namespace

QWidget *ControlBeside(QAbstractItemView &view, bool forward)
{
    QWidget *widget = forward ? view.nextInFocusChain() : view.previousInFocusChain();
    while (widget != nullptr && widget != &view) {
        if (TakesTabFocus(*widget, view))
            return widget;
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
    }
    return nullptr;
}

void InstallTableFocusExit()
{
    QCoreApplication *app = QCoreApplication::instance();
    const QString name = QStringLiteral("TableFocusExit");
    // The filter is found by its object name among the application's direct children, so a second
    // call adds no second filter.
    if (app == nullptr || app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto *filter = new TableFocusExitFilter(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

} // namespace widgets
