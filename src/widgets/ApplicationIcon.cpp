#include "widgets/ApplicationIcon.h"

#include <QSize>

namespace widgets {

QIcon ApplicationIcon()
{
    // Every window sends each size to the window system when it is made, decoded and converted:
    // the 256-pixel picture alone was a tenth of a start's CPU. Switchers and docks that draw
    // larger take the installed theme copies, which the desktop entry names.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/vit-manager/hicolor/%1x%1/apps/vit-manager.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace widgets
