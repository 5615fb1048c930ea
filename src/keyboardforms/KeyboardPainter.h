#pragma once

#include "keyboard/KeyCodeAssignment.h"

#include <vector>

class QPainter;
class TKlavesa;
class TKlavesaDesign;
class TSoubory;

// Paints one level of a file set's keyboard on any painter (the designer page, an image, a
// printer) at a zoom in pixels per tenth of a millimetre, in the painter's own coordinates:
// every key of the level first takes its code from the key-code file (each logged to the
// communication log), then is drawn with its stored design, or with the default look of its
// code when it has none. Holds no state; the file set owns keyboard, designs and codes.
class KeyboardPainter {
public:
    // Nothing is drawn, and nothing returned, when the set has no keyboard.
    static std::vector<DrawnKey> Paint(QPainter &painter, TSoubory &set, int level, double zoom);

    // The design a key of the level is drawn with: its stored one ("BON" and "ZUR" for the feed
    // keys), else scratch filled with the default look of its code.
    static const TKlavesaDesign &DesignOf(TSoubory &set, const TKlavesa &key, int level,
                                          TKlavesaDesign &scratch);
};
