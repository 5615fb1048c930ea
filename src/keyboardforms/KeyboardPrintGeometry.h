#pragma once

#include "keyboard/TKlavesnice.h"

#include <QSize>

#include <vector>

// Where a keyboard lands on a printed page: its size in tenths of a millimetre, the scales in
// dots per tenth of a millimetre (true size, or stretched so that the print is W + dW by
// H + dH tenths of a millimetre), the printed size, the offsets that centre it on the page and
// the rectangle of every key of the base level in page dots. Pure arithmetic, no painting.
struct KeyboardPrintGeometry {
    int W = 0;             // keyboard width with margins, tenths of a millimetre
    int H = 0;             // height
    double sx = 0, sy = 0; // dots per tenth of a millimetre
    int Wp = 0, Hp = 0;    // printed size in dots
    int ox = 0, oy = 0;    // top-left of the printed keyboard on the page
    bool Frame = false;    // rounded keys get a frame round the whole keyboard
    struct Key {
        int Index = 0;
        KeyRectangle Rect;
        bool operator==(const Key &) const = default;
    };
    std::vector<Key> Keys; // every key of level 0 with a type, in grid order

    // dpiX and dpiY are the device's dots per inch, page the printable area in dots; dW and dH
    // change the printed size (0 keeps it). A change that leaves no size keeps true size in
    // that direction: callers refuse it first (ChangeRefused).
    static KeyboardPrintGeometry Compute(const TKlavesnice &keyboard, double dpiX, double dpiY, QSize page,
                                         int dW, int dH);

    // The keyboard's width and height with margins, in tenths of a millimetre.
    static int KeyboardWidth(const TKlavesnice &keyboard);
    static int KeyboardHeight(const TKlavesnice &keyboard);
    // True when a reduction leaves the size at or below 0 (an empty or mirrored print).
    static bool ChangeRefused(int size, int change) { return change != 0 && size + change <= 0; }
};
