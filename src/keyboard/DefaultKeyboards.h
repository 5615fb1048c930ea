#pragma once

#include "keyboard/TKlavesnice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The physical keyboard of every register model: grid, key sizes, gaps, print margins and
// every key position with its type, default colour and special number. The layouts are kept
// as rows of letters ("N> : y . w w ...", see ParseLayout) and parsed when a keyboard is
// built. The keyboard holds no key codes; they come from the key-code file when it is shown.
class DefaultKeyboards {
public:
    // The keyboard of the model and variant (model type code); null for a model without one.
    // A model whose keyboard depends on the variant gets a one-key keyboard (the receipt-feed
    // key) for a variant it does not know.
    static std::unique_ptr<TKlavesnice> Build(const std::string &modelName, std::int32_t variant);

    // The keys of a layout, row by row. Each row holds keysPerRow blank-separated entries:
    //   w y b g r k s R B  a normal key coloured white, yellow, light blue, green, light red,
    //                      grey, silver, red, blue
    //   N J                the receipt-feed and the journal-feed key (yellow, special 13 / 14)
    //   ">" after a key    double width: the next entry is the cell it covers
    //   "+" after a key    double width and height: the key is the bottom-right cell of its block
    //   .                  an empty position (white)
    //   :                  a cell covered by a double key; it takes that key's colour, and the
    //                      receipt-feed key's special number under that key
    // Throws std::invalid_argument on a row of the wrong length, an unknown entry, a double key
    // whose cells are not ":" or a ":" that no double key covers.
    static std::vector<TKlavesa> ParseLayout(const std::vector<std::string> &rows, int keysPerRow);
};
