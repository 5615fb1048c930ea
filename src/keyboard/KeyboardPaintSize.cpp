#include "keyboard/KeyboardPaintSize.h"

#include <cmath>

QSize KeyboardPaintSize(const TKlavesnice &keyboard, double zoom)
{
    const double width = static_cast<double>(keyboard.Width1 + keyboard.GapX) * keyboard.KeysPerRow * zoom;
    const double height = static_cast<double>(keyboard.Height1 + keyboard.GapY) * keyboard.Rows * zoom;
    return QSize(static_cast<int>(std::nearbyint(width)) + 10, static_cast<int>(std::nearbyint(height)) + 10);
}
