/*
 * Draws the flag of a language index on a 48 by 32 pixmap, with a dark grey border around each
 * flag.
 */
#include "widgets/LanguageFlags.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace widgets {

// A small flag for each language (index as in the list).
QIcon LanguageFlagIcon(int language)
{
    QPixmap pixmap(48, 32);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    // Bands of 11, 10 and 11 rows fill all 32 rows with no gap.
    auto stripes = [&p](const QColor &a, const QColor &b, const QColor &c) {
        p.fillRect(0, 0, 48, 11, a);
        p.fillRect(0, 11, 48, 10, b);
        p.fillRect(0, 21, 48, 11, c);
    };
    // Any index other than 0, 1 and 2, negative or too large, gets the default drawing.
    switch (language) {
    case 0: // english
        p.fillRect(pixmap.rect(), QColor(1, 33, 105));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 7));
        p.drawLine(0, 0, 48, 32);
        p.drawLine(48, 0, 0, 32);
        p.setPen(QPen(QColor(200, 16, 46), 2));
        p.drawLine(0, 0, 48, 32);
        p.drawLine(48, 0, 0, 32);
        // Painted after the diagonals, these bands cover them where they cross.
        p.fillRect(19, 0, 10, 32, Qt::white);
        p.fillRect(0, 11, 48, 10, Qt::white);
        p.fillRect(21, 0, 6, 32, QColor(200, 16, 46));
        p.fillRect(0, 13, 48, 6, QColor(200, 16, 46));
        break;
    case 1: // deutsch
        stripes(Qt::black, QColor(221, 0, 0), QColor(255, 206, 0));
        break;
    case 2: { // česky
        // Only rows 16 to 31 are painted over, so the upper half keeps the white fill; the wedge
        // then covers the left side.
        p.fillRect(0, 16, 48, 16, QColor(215, 20, 26));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(17, 69, 126));
        const QPoint wedge[] = {QPoint(0, 0), QPoint(24, 16), QPoint(0, 32)};
        p.drawPolygon(wedge, 3);
        break;
    }
    default: // slovensky
        stripes(Qt::white, QColor(11, 78, 162), QColor(238, 28, 37));
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(238, 28, 37));
        p.drawRoundedRect(QRect(9, 6, 13, 19), 3, 3);
        p.fillRect(14, 9, 3, 13, Qt::white);
        p.fillRect(11, 12, 9, 2, Qt::white);
        break;
    }
    p.setPen(Qt::darkGray);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen's rectangle covers one pixel more than its size, so 47 by 31 outlines the
    // whole 48 by 32 image.
    p.drawRect(0, 0, 47, 31);
    return QIcon(pixmap);
}


} // namespace widgets
