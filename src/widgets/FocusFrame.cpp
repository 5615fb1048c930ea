#include "widgets/FocusFrame.h"

#include <QAbstractScrollArea>

#include <algorithm>

namespace widgets {

void ShowFocusFrame(QAbstractScrollArea &area)
{
    if (area.objectName().isEmpty())
        area.setObjectName(QStringLiteral("FocusFramedArea"));
    // By name: a rule without a selector would frame every child too. As wide as the style's
    // own frame, so the area's inside keeps its size.
    const QString selector =
        QLatin1String(area.metaObject()->className()) + QLatin1Char('#') + area.objectName();
    const QString width = QString::number(std::max(area.frameWidth(), 1)) + QStringLiteral("px");
    area.setStyleSheet(area.styleSheet() + selector + QStringLiteral(" { border: ") + width +
                       QStringLiteral(" solid palette(mid); } ") + selector +
                       QStringLiteral(":focus { border: ") + width +
                       QStringLiteral(" solid palette(highlight); }"));
}

} // namespace widgets
