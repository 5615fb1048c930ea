#include "widgets/ApplicationIcon.h"

#include <QSize>

namespace widgets {

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/vit-manager/hicolor/%1x%1/apps/vit-manager.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace widgets
