#pragma once

#include "keyboard/TKlavesaDesign.h"

#include <QColor>

namespace keyboard_test {

// The colour a stored Windows COLORREF (0x00BBGGRR) stands for, worked out here rather than
// through the program's own conversion so that the tests check it.
inline QColor FromWin(WinColor v)
{
    return QColor(v & 255, (v >> 8) & 255, (v >> 16) & 255);
}

} // namespace keyboard_test
