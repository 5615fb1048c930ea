#pragma once

#include "keyboard/WinColor.h"

#include <cstdint>
#include <string>

// One key position of a keyboard grid: its shape, its colour in the model's default layout
// and, once the keyboard is shown or printed, the code it carries and where that code sits
// in the key-code file's text. Owned by TKlavesnice.
class TKlavesa {
public:
    // KeyType values. A double-width key covers the cell to its right; a double key of both
    // directions sits at the bottom-right cell of the 2 x 2 block it covers.
    static constexpr std::uint8_t NoKey = 0;
    static constexpr std::uint8_t Normal = 1;
    static constexpr std::uint8_t DoubleWidth = 2;
    static constexpr std::uint8_t DoubleHeight = 3;
    static constexpr std::uint8_t DoubleBoth = 4;
    // Special values; special keys carry no code.
    static constexpr std::uint8_t ReceiptFeed = 13; // design "BON"
    static constexpr std::uint8_t JournalFeed = 14; // design "ZUR"

    std::uint8_t KeyType = NoKey;
    std::uint8_t Special = 0;
    WinColor Colour = WinColors::White;
    std::string Code;          // four characters, empty until filled from the key-code file
    std::int32_t Position = 0; // 1-based position of the code in that text, 0 for special keys
    bool Selected = false;

    TKlavesa() = default;
    TKlavesa(std::uint8_t keyType, WinColor colour, std::uint8_t special)
        : KeyType(keyType), Special(special), Colour(colour)
    {}
};
