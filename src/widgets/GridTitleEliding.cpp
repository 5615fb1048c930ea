/*
 * A proxy over the application's style that shortens each header label to its rectangle, with
 * "..." at the right, before the style underneath draws it.
 */
#include "widgets/GridTitleEliding.h"

#include <QApplication>
#include <QStyleOptionHeader>

namespace widgets {

void GridTitleEliding::Install()
{
    // Only a widget application has a style to wrap, and a second install would stack another
    // proxy.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || qobject_cast<GridTitleEliding *>(QApplication::style()))
        return;
    QApplication::setStyle(new GridTitleEliding);
}

QString GridTitleEliding::ShownTitle(const QStyleOptionHeader &option)
{
    return option.fontMetrics.elidedText(option.text, Qt::ElideRight, option.rect.width());
}

void GridTitleEliding::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element == CE_HeaderLabel) {
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            // A copy, so the caller's option keeps the full title.
            QStyleOptionHeader shortened(*header);
            shortened.text = ShownTitle(*header);
            QProxyStyle::drawControl(element, &shortened, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace widgets
