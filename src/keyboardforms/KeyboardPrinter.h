#pragma once

#include "keyboardforms/KeyboardPrintGeometry.h"

class QPainter;
class QRect;
class TSoubory;

// Draws the base level of a file set's keyboard on a printed page (a printer, a PDF, an image),
// at true size or changed by dW and dH tenths of a millimetre, centred on the page: a frame round
// it when the keys are rounded, then every key with its code from the key-code file and its
// stored design or default look. Levels 1 and 2 are never printed.
class KeyboardPrinter {
public:
    // page is the printable area in the painter's coordinates; dpiX and dpiY the device's dots
    // per inch. Returns the geometry it printed with; nothing is drawn without a keyboard
    // (Keys then empty). The keyboard's shown level is kept.
    static KeyboardPrintGeometry Print(QPainter &painter, const QRect &page, double dpiX, double dpiY,
                                       TSoubory &set, int dW, int dH);
};
