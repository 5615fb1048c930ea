#include "widgets/RegisterTextFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace widgets {

QFont RegisterTextFont(const QFont &like)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const QString &family : {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}) {
        if (QFontDatabase::families().contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (like.pixelSize() > 0)
        font.setPixelSize(like.pixelSize());
    else
        font.setPointSizeF(like.pointSizeF());
    font.setKerning(false);
    return font;
}

} // namespace widgets
