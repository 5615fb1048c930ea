/*
 * Works out the printed layout of a keyboard: its size in tenths of a millimetre, the scales to
 * device dots, the offsets that centre it and every real key's rectangle shifted onto the page.
 */
#include "keyboardforms/KeyboardPrintGeometry.h"

#include <cmath>

namespace {

int Round(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

int KeyboardPrintGeometry::KeyboardWidth(const TKlavesnice &k)
{
    // Keys plus the gaps between them plus a margin on each side: 10 keys of 150 with gaps of 20
    // and margins of 50 give 1500 + 180 + 100 = 1780.
    return k.KeysPerRow * k.Width1 + (k.KeysPerRow - 1) * k.GapX + 2 * k.MarginX;
}

int KeyboardPrintGeometry::KeyboardHeight(const TKlavesnice &k)
{
    return k.Rows * k.Height1 + (k.Rows - 1) * k.GapY + 2 * k.MarginY;
}

KeyboardPrintGeometry KeyboardPrintGeometry::Compute(const TKlavesnice &keyboard, double dpiX, double dpiY,
                                                     QSize page, int dW, int dH)
{
    KeyboardPrintGeometry g;
    g.W = KeyboardWidth(keyboard);
    g.H = KeyboardHeight(keyboard);
    // An inch is 254 tenths of a millimetre, so 600 dpi gives about 2.36 dots per tenth.
    g.sx = dpiX / 254.0;
    g.sy = dpiY / 254.0;
    if (dW != 0 && g.W > 0 && !ChangeRefused(g.W, dW))
        g.sx = (static_cast<double>(dW + g.W) / g.W) * g.sx;
    if (dH != 0 && g.H > 0 && !ChangeRefused(g.H, dH))
        g.sy = (static_cast<double>(dH + g.H) / g.H) * g.sy;
    g.Wp = Round(g.W * g.sx);
    g.Hp = Round(g.H * g.sy);
    // Negative when the print is larger than the page, which then overhangs both edges by the same
    // amount.
    g.ox = (page.width() - g.Wp) / 2;
    g.oy = (page.height() - g.Hp) / 2;
    g.Frame = !keyboard.SquareKeys;
    const int dx = Round(keyboard.MarginX * g.sx) + g.ox;
    const int dy = Round(keyboard.MarginY * g.sy) + g.oy;
    for (int i = 0; i < static_cast<int>(keyboard.Keys.size()); ++i) {
        // Cells without a key take no rectangle, so Keys can be shorter than the grid.
        if (keyboard.Keys[static_cast<size_t>(i)].KeyType == TKlavesa::NoKey)
            continue;
        KeyRectangle r = keyboard.KeyRect(i, g.sx, g.sy);
        r.Left += dx, r.Right += dx;
        r.Top += dy, r.Bottom += dy;
        g.Keys.push_back({i, r});
    }
    return g;
}
