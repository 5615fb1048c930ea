#include "widgets/RegisterTextFont.h"

#include "keyboard/RegisterTextFamily.h"

#include <QFontDatabase>

namespace widgets {

QFont RegisterTextFont(const QFont &like)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamily(RegisterTextFamily());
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
