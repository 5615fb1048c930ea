#include "linkforms/LinkPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace LinkPictures {

namespace {

constexpr int kLineWidth = 220;
constexpr int kLineHeight = 48;

QPixmap Blank(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A small computer on the left and a register on the right, joined by the cable.
void DrawEnds(QPainter &p, const QColor &cable)
{
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(QColor(200, 210, 230));
    p.drawRect(4, 8, 30, 22);                 // screen
    p.setBrush(QColor(160, 170, 190));
    p.drawRect(10, 32, 18, 6);                // stand
    p.setBrush(QColor(230, 225, 200));
    p.drawRect(kLineWidth - 40, 14, 34, 26);  // register body
    p.setBrush(QColor(60, 80, 60));
    p.drawRect(kLineWidth - 36, 18, 26, 7);   // its display
    p.setPen(QPen(cable, 3));
    p.drawLine(36, 24, kLineWidth - 42, 24);
}

void DrawDot(QPainter &p, int x, const QColor &color)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(color);
    p.drawEllipse(QPoint(x, 24), 6, 6);
}

} // namespace

QPixmap ComPort()
{
    QPixmap pixmap = Blank(48, kLineHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A nine-pin connector.
    QPainterPath shell;
    shell.moveTo(4, 14);
    shell.lineTo(44, 14);
    shell.lineTo(40, 34);
    shell.lineTo(8, 34);
    shell.closeSubpath();
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(QColor(190, 190, 200));
    p.drawPath(shell);
    p.setBrush(Qt::black);
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPoint(10 + i * 7, 21), 2, 2);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPoint(14 + i * 7, 28), 2, 2);
    return pixmap;
}

QPixmap Modem()
{
    QPixmap pixmap = Blank(48, kLineHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(QColor(120, 130, 150));
    p.drawRoundedRect(3, 18, 42, 16, 4, 4);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 0 ? QColor(60, 200, 60) : QColor(240, 180, 40));
        p.drawEllipse(QPoint(11 + i * 8, 26), 2, 2);
    }
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawLine(38, 18, 42, 6); // antenna-like handset cord
    return pixmap;
}

QPixmap Network()
{
    QPixmap pixmap = Blank(48, kLineHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A network plug (RJ45) with its eight contacts, and the cable out of it.
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(QColor(215, 225, 235));
    p.drawRect(8, 12, 32, 20);
    p.setBrush(QColor(200, 170, 60));
    for (int i = 0; i < 8; ++i)
        p.drawRect(11 + i * 3, 14, 2, 6);
    p.setBrush(QColor(190, 200, 215));
    p.drawRect(18, 32, 12, 5);
    p.setPen(QPen(QColor(40, 120, 220), 3));
    p.drawLine(24, 37, 24, 46);
    return pixmap;
}

QPixmap LinePicture(Line line)
{
    QPixmap pixmap = Blank(kLineWidth, kLineHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const int start = 44;
    const int end = kLineWidth - 50;
    switch (line) {
    case Probe1:
    case Probe2:
    case Probe3:
        DrawEnds(p, QColor(40, 120, 220));
        DrawDot(p, start + (end - start) * static_cast<int>(line) / 3, QColor(40, 200, 60));
        break;
    case Waiting:
        DrawEnds(p, QColor(40, 120, 220));
        p.setPen(QPen(QColor(230, 160, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(kLineWidth - 23, 27), 20, 18);
        break;
    case Error: {
        DrawEnds(p, QColor(200, 40, 40));
        p.setPen(QPen(QColor(220, 0, 0), 4));
        const int mid = (start + end) / 2;
        p.drawLine(mid - 9, 15, mid + 9, 33);
        p.drawLine(mid + 9, 15, mid - 9, 33);
        break;
    }
    case Idle:
    default:
        DrawEnds(p, QColor(150, 150, 150));
        break;
    }
    return pixmap;
}

} // namespace LinkPictures
