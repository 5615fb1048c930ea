#pragma once

#include "keyboard/TKlavesnice.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A key drawn on one level: its index in the keyboard and the counter S it was read at.
struct DrawnKey {
    int Index = 0;
    std::int32_t Counter = 0;
    bool operator==(const DrawnKey &) const = default;
};

// Gives the keys of one level their codes from the key-code file, exactly as the register
// numbers them: four characters per key in grid order, level 0 from character 1, level 1 from
// 481 and level 2 from 769, special keys taking a slot that the special-key count gives back,
// and the few models whose numbering skips or repeats a slot. The screen and the print both
// run it before drawing.
class KeyCodeAssignment {
public:
    static constexpr std::int32_t LevelStart[3] = {1, 481, 769};

    // The text of the key-code file from a 1-based position: at most length characters, fewer
    // when the text ends, and length '0's for a position below 1.
    using TextReader = std::function<std::string(int start, int length)>;
    using LogLine = std::function<void(const std::string &)>;

    // Sets Code and Position of every key drawn on the level (level 0 when the keyboard has no
    // upper levels; levels 1 and 2 show the leftmost UpperLevelKeysPerRow columns) and stores
    // the level in the keyboard. Double keys copy theirs into the cells they cover. Every
    // drawn key logs its code, a blank and its counter. Returns the drawn keys in order.
    static std::vector<DrawnKey> Assign(TKlavesnice &keyboard, const TextReader &read,
                                        const std::string &modelName, std::int32_t variant, int level,
                                        const LogLine &log = {});
    // The same over the file's text held in a string.
    static std::vector<DrawnKey> Assign(TKlavesnice &keyboard, const std::string &text,
                                        const std::string &modelName, std::int32_t variant, int level,
                                        const LogLine &log = {});

    // The file position a key read at counter S takes on the model.
    static std::int32_t PositionFor(std::int32_t counter, std::int32_t specialKeyCount,
                                    const std::string &modelName, std::int32_t variant);
};
