#pragma once

#include "keyboard/WinColor.h"

#include <cstdint>
#include <string>

// One entry of a model's key-function catalogue: the function number that a function key
// carries in c1 c2 of its code, its key caption, its picker text, its key colour and
// whether keys with it may be reprogrammed. Owned by TKlavFunkce.
class TPopisKlavFunkce {
public:
    std::int32_t Code = 0;
    std::string Caption;  // a '|' separates the two caption lines
    std::string ListText; // shown in the key-function picker
    bool Protected = false;
    WinColor Color = WinColors::White;

    // A catalogue line of the model description, code page 1250: five fields each ended
    // by ';' (the last ';' may be missing): decimal code, caption, list text, colour letter
    // and "P" for a protected function. Fields after the fifth are ignored; a code that is
    // no number gives 0. Colour letters: "Ž" yellow, "Z" green, "M" blue, "Č" red,
    // "Š" grey, anything else white.
    static TPopisKlavFunkce CreateFromText(const std::string &line);
};
