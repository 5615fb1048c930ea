#pragma once

#include "keyboard/TKlavesa.h"

#include <cstdint>
#include <string>
#include <vector>

// A key's rectangle in device pixels: left and top inclusive, right and bottom as the
// drawing calls take them (left + width).
struct KeyRectangle {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const KeyRectangle &) const = default;
};

// The physical keyboard of a register model: the grid, the key sizes of the four key types,
// the gaps and print margins (all in tenths of a millimetre), the level shown and the keys
// row by row. Owned by the file set, which builds it per model.
class TKlavesnice {
public:
    std::int32_t KeysPerRow = 0;
    std::int32_t Rows = 0;
    // Key slots that special keys take before the first coded key.
    std::int32_t SpecialKeyCount = 0;
    // Columns shown on levels 1 and 2 (the leftmost of each row); 0 = no upper levels.
    std::int32_t UpperLevelKeysPerRow = 0;
    bool SquareKeys = false; // false: rounded corners, and a frame around the printout
    std::int32_t Width1 = 0, Height1 = 0;
    std::int32_t Width2 = 0, Height2 = 0;
    std::int32_t Width3 = 0, Height3 = 0;
    std::int32_t Width4 = 0, Height4 = 0;
    std::int32_t GapX = 0, GapY = 0;
    std::int32_t MarginX = 0, MarginY = 0;
    // The level shown (0, 1 or 2). It is also the four-digit PLU mode of the key-function
    // picker: on a non-zero level every key code is a PLU written c3 c4 c1 c2.
    std::int32_t Level = 0;
    std::vector<TKlavesa> Keys; // KeysPerRow x Rows, row by row

    bool FourDigitPLUMode() const { return Level != 0; }

    // Size of a key of that type; 0 for type 0 and unknown types.
    std::int32_t KeyWidth(int keyType) const;
    std::int32_t KeyHeight(int keyType) const;

    // The first key with a type other than 0 whose code is `code`; null when none.
    TKlavesa *FindKey(const std::string &code);
    const TKlavesa *FindKey(const std::string &code) const;

    // The key's rectangle scaled to device pixels, with a 5-pixel margin: a type-0 key gives
    // (5, 5, 5, 5), an index outside the list (0, 0, 0, 0).
    KeyRectangle KeyRect(int index, double scaleX, double scaleY) const;
};
