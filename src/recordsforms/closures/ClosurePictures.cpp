#include "recordsforms/closures/ClosurePictures.h"

#include <QPainter>
#include <QPainterPath>

namespace ClosurePictures {

namespace {

constexpr int kWidth = 132;
constexpr int kHeight = 64;
constexpr int kMark = 16;

QPixmap Blank(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The computer at the left: a screen on a stand.
void DrawComputer(QPainter &p)
{
    p.setPen(QPen(QColor(70, 70, 80), 1));
    p.setBrush(QColor(170, 175, 190));
    p.drawRoundedRect(QRectF(4.5, 14.5, 38, 28), 2, 2);
    p.setBrush(QColor(200, 225, 250));
    p.drawRect(QRectF(8.5, 18.5, 30, 20));
    p.setBrush(QColor(150, 155, 170));
    p.drawRect(QRectF(18.5, 42.5, 10, 6));
    p.drawRoundedRect(QRectF(10.5, 48.5, 26, 5), 2, 2);
}

// The register at the right: body, display and a little keyboard.
void DrawRegister(QPainter &p)
{
    const qreal x = kWidth - 44.5;
    p.setPen(QPen(QColor(70, 70, 80), 1));
    p.setBrush(QColor(235, 228, 200));
    QPainterPath body;
    body.moveTo(x, 53.5);
    body.lineTo(x + 4, 26.5);
    body.lineTo(x + 36, 26.5);
    body.lineTo(x + 40, 53.5);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(50, 80, 55));
    p.drawRect(QRectF(x + 10, 14.5, 20, 10)); // display on its post
    p.setPen(QColor(120, 230, 120));
    p.drawLine(QPointF(x + 13, 19.5), QPointF(x + 26, 19.5));
    p.setPen(QPen(QColor(110, 100, 80), 1));
    p.setBrush(QColor(180, 170, 140));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(x + 8 + col * 6.5, 31.5 + row * 6.5, 4, 4));
}

// A report sheet with a few lines of print, its left edge at x.
void DrawSheet(QPainter &p, qreal x)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(x, 12.5);
    sheet.lineTo(x + 11, 12.5);
    sheet.lineTo(x + 15, 16.5);
    sheet.lineTo(x + 15, 34.5);
    sheet.lineTo(x, 34.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.setPen(QPen(QColor(40, 90, 170), 1));
    for (int line = 0; line < 4; ++line)
        p.drawLine(QPointF(x + 3, 19.5 + line * 4), QPointF(x + 12, 19.5 + line * 4));
}

} // namespace

QPixmap Animation(int picture)
{
    QPixmap pixmap = Blank(kWidth, kHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The path of the reports: a dashed line from the register to the computer.
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    p.drawLine(QPointF(46, 46.5), QPointF(kWidth - 46, 46.5));
    DrawComputer(p);
    DrawRegister(p);
    if (picture >= 1 && picture <= 3) {
        // From next to the register (1) to next to the computer (3).
        const qreal right = kWidth - 64;
        const qreal left = 47;
        DrawSheet(p, right - (right - left) * (picture - 1) / 2);
    }
    return pixmap;
}

QPixmap CurrentMark()
{
    QPixmap pixmap = Blank(kMark, kMark);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(3, 2);
    arrow.lineTo(13, 8);
    arrow.lineTo(3, 14);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 150), 1));
    p.setBrush(QColor(40, 100, 210));
    p.drawPath(arrow);
    return pixmap;
}

QPixmap DoneMark()
{
    QPixmap pixmap = Blank(kMark, kMark);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 140, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    p.drawPath(tick);
    return pixmap;
}

} // namespace ClosurePictures
