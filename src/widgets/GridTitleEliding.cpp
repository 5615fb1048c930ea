#include "widgets/GridTitleEliding.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>

namespace widgets {

void GridTitleEliding::Install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<GridTitleEliding *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new GridTitleEliding(app));
}

bool GridTitleEliding::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish)
        if (auto *header = qobject_cast<QHeaderView *>(watched))
            header->setTextElideMode(Qt::ElideRight);
    return false;
}

} // namespace widgets
