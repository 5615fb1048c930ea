#pragma once

#include "keyboard/TKlavesnice.h"

#include <QSize>

// The size of the picture of a keyboard at a zoom (pixels per tenth of a millimetre): every
// cell's pitch across and down, rounded with halves to even, and the 5-pixel margin on each side.
QSize KeyboardPaintSize(const TKlavesnice &keyboard, double zoom);
