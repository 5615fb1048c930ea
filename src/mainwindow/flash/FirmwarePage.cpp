/*
 * Builds the firmware page and its progress picture. The two gauge images, full and empty, are
 * drawn once when the box is made. paintEvent then shows the lower part of the full gauge and the
 * upper part of the empty one, with the border set by the percentage at 3 pixels per percent. The
 * page lays out the two texts, the file button and the three state labels, then fills the captions
 * through ApplyTexts. The object names given here are the same strings LanguageTexts lists, so the
 * two must stay matched.
 */
#include "mainwindow/flash/FirmwarePage.h"
#include "widgets/ToolIcons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A memory chip standing upright with its pins on both sides, its body the gauge; filled is
// drawn in green, empty in grey.
QImage DrawGauge(bool filled)
{
    // Both images have the box's 150 x 300 size, so paintEvent can cut the same rectangle out of
    // either one without scaling.
    QImage image(FlashProgressBox::kWidth, FlashProgressBox::kHeight, QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor pin = filled ? QColor(0xB0, 0x90, 0x30) : QColor(0xA8, 0xA8, 0xA8);
    // Pins are placed every 24 pixels from y 18 while y stays below 286: 18, 42, and so on up to
    // 282. That gives twelve pins, each 18 by 8 pixels, on each side.
    for (int y = 18; y < FlashProgressBox::kHeight - 14; y += 24) {
        painter.fillRect(QRect(14, y, 18, 8), pin);
        painter.fillRect(QRect(FlashProgressBox::kWidth - 32, y, 18, 8), pin);
    }
    // The body spans x 30..119 and y 6..293, which leaves the 30-pixel strips on the left and
    // right for the pins.
    const QRect body(30, 6, FlashProgressBox::kWidth - 60, FlashProgressBox::kHeight - 12);
    // The gradient runs across the body, dark at both edges and light in the middle.
    QLinearGradient fill(body.topLeft(), body.topRight());
    if (filled) {
        fill.setColorAt(0, QColor(0x1E, 0x8C, 0x3A));
        fill.setColorAt(0.5, QColor(0x4C, 0xC4, 0x62));
        fill.setColorAt(1, QColor(0x1E, 0x8C, 0x3A));
    } else {
        fill.setColorAt(0, QColor(0xD6, 0xD6, 0xD6));
        fill.setColorAt(0.5, QColor(0xFA, 0xFA, 0xFA));
        fill.setColorAt(1, QColor(0xD6, 0xD6, 0xD6));
    }
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(body, 6, 6);
    // Marks every tenth.
    painter.setPen(QPen(filled ? QColor(0xE8, 0xFF, 0xE8) : QColor(0x90, 0x90, 0x90), 1));
    // The marks sit exactly where paintEvent puts the border for each tenth: p 10 draws at y 270
    // and p 90 at y 30, nine lines in all.
    for (int p = 10; p < 100; p += 10) {
        const int y = FlashProgressBox::kHeight - 3 * p;
        painter.drawLine(body.left() + 8, y, body.left() + 22, y);
        painter.drawLine(body.right() - 22, y, body.right() - 8, y);
    }
    painter.setPen(filled ? Qt::white : QColor(0x60, 0x60, 0x60));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(body, Qt::AlignCenter, QStringLiteral("FLASH"));
    return image;
}

} // namespace

// Both gauges are drawn only here; SetProgress and paintEvent just cut pieces out of them.
FlashProgressBox::FlashProgressBox(QWidget *parent)
    : QWidget(parent), m_filled(DrawGauge(true)), m_empty(DrawGauge(false))
{
    setObjectName(QStringLiteral("Flash3Paint"));
    // The fixed size matches the images, so the widget never paints them scaled.
    setFixedSize(kWidth, kHeight);
}

void FlashProgressBox::SetProgress(int percent)
{
    // Values out of range are clamped before the compare, so 130 shows as 100 and -5 as 0.
    percent = std::clamp(percent, 0, 100);
    if (percent == m_progress)
        return;
    m_progress = percent;
    // repaint paints at once instead of waiting for the event loop, which the upload does not run.
    repaint();
}

void FlashProgressBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = m_filled.width();
    const int h = m_filled.height();
    // Example: 40 percent gives split 300 - 120 = 180. Rows 180..299 come from the full gauge and
    // rows 0..179 from the empty one. At 0 only the empty gauge is drawn, and at 100 only the full
    // one.
    const int split = h - 3 * m_progress;
    if (m_progress > 0)
        painter.drawImage(QRect(0, split, w, h - split), m_filled, QRect(0, split, w, h - split));
    if (m_progress < 100)
        painter.drawImage(QRect(0, 0, w, split), m_empty, QRect(0, 0, w, split));
}

FirmwarePage::FirmwarePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Flash3Panel"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(24);

    Flash3Paint = new FlashProgressBox(this);
    row->addWidget(Flash3Paint, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout();
    column->setSpacing(8);
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Flash3Popis1Label = label("Flash3Popis1Label");
    QFont bold = Flash3Popis1Label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    Flash3Popis1Label->setFont(bold);
    Flash3Popis2Label = label("Flash3Popis2Label");
    Flash3Popis2Label->setWordWrap(true);
    column->addWidget(Flash3Popis1Label);
    column->addWidget(Flash3Popis2Label);
    column->addSpacing(8);
    Flash3SouborButton = new QPushButton(this);
    Flash3SouborButton->setObjectName(QStringLiteral("Flash3SouborButton"));
    column->addWidget(Flash3SouborButton, 0, Qt::AlignLeft);
    column->addSpacing(16);
    Flash3StavLabel = label("Flash3StavLabel");
    Flash3HotovoLabel = label("Flash3HotovoLabel");
    Flash3ZbyvaLabel = label("Flash3ZbyvaLabel");
    for (QLabel *l : {Flash3StavLabel, Flash3HotovoLabel, Flash3ZbyvaLabel})
        column->addWidget(l);
    column->addStretch(1);
    row->addLayout(column, 1);

    // The texts come last, once every named control exists.
    ApplyTexts();
}

void FirmwarePage::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    // The width is taken after the caption is set, so it follows the caption of the current
    // language plus 30 pixels.
    Flash3SouborButton->setFixedWidth(widgets::CaptionedButtonWidth(*Flash3SouborButton, 30));
}

const widgets::WindowTexts &FirmwarePage::LanguageTexts()
{
    // Positional form: caption id 0, the three controls listed by their object names, and empty
    // grid and name lists.
    static const widgets::WindowTexts texts{
        0,
        {
            {"Flash3Popis1Label", 589, 0},
            {"Flash3Popis2Label", 590, 0},
            {"Flash3SouborButton", 552, 0},
        },
        {},
        {},
    };
    return texts;
}

void FirmwarePage::ClearLabels()
{
    for (QLabel *l : {Flash3StavLabel, Flash3HotovoLabel, Flash3ZbyvaLabel}) {
        l->clear();
        // Each label is painted at once, in the same way as the upload's own writes to these
        // labels.
        l->repaint();
    }
}
