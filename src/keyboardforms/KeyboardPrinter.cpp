#include "keyboardforms/KeyboardPrinter.h"

#include "keyboard/KeyCodeAssignment.h"
#include "keyboardforms/KeyboardPainter.h"
#include "model/files/TSoubory.h"

#include <QPainter>
#include <QRect>

#include <cmath>
#include <limits>

KeyboardPrintGeometry KeyboardPrinter::Print(QPainter &painter, const QRect &page, double dpiX, double dpiY,
                                             TSoubory &set, int dW, int dH)
{
    if (!set.Keyboard)
        return {};
    TKlavesnice &keyboard = *set.Keyboard;
    const KeyboardPrintGeometry g = KeyboardPrintGeometry::Compute(keyboard, dpiX, dpiY, page.size(), dW, dH);

    // Codes of the base level, counted as on the screen; the page shows its own level again
    // at its next paint, so only the level number is put back.
    const std::int32_t shownLevel = keyboard.Level;
    const TSoubor *codes = set.GetSoubor(RegisterFile::Keyboard);
    const std::string text = codes ? codes->ReadTextBlock(1, std::numeric_limits<int>::max()) : std::string();
    KeyCodeAssignment::Assign(keyboard, text, set.ModelName, set.ModelVariant, 0);
    keyboard.Level = shownLevel;

    painter.save();
    painter.translate(page.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (g.Frame && g.Wp > 1 && g.Hp > 1) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // Covers Wp x Hp dots, its outline on the outermost ones.
        painter.drawRect(QRect(g.ox, g.oy, g.Wp - 1, g.Hp - 1));
    }
    const int h = static_cast<int>(std::nearbyint(keyboard.Height1 * g.sy));
    TKlavesaDesign scratch;
    for (const KeyboardPrintGeometry::Key &k : g.Keys) {
        const TKlavesa &key = keyboard.Keys[static_cast<size_t>(k.Index)];
        const TKlavesaDesign &design = KeyboardPainter::DesignOf(set, key, 0, scratch);
        const KeyRectangle &r = k.Rect;
        design.Draw(painter, false, !keyboard.SquareKeys, h, r.Right - r.Left, r.Bottom - r.Top, r.Left,
                    r.Top);
    }
    painter.restore();
    return g;
}
