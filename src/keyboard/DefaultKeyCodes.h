#pragma once

#include "keyboard/TKlavesnice.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The key codes of a model's default keyboard, our stand-in for the dealer's factory
// programming of the key-code file (15). Every key of the keyboard, on each level it shows,
// gets a code, so a new file's designer shows no unknown key and every key can be clicked:
// - the keys whose colour in the layout marks a kind of function get one of that kind, in
//   reading order: the grey block the digits (7 8 9 / 4 5 6 / 1 2 3 / 0 00 .), yellow keys
//   the drawer and clerk functions (C first), red keys the corrections, blue keys the entry
//   functions (X first), silver keys the departments, green keys the subtotal and the other
//   tenders, the last green key (the large one at the bottom right) cash;
// - every other key, and a key whose colour's list is used up, is a PLU key, numbered from 1
//   in reading order over level 0 and on through levels 1 and 2 (four-digit PLU codes there).
// A function the model's catalogue does not know is passed over.
class DefaultKeyCodes {
public:
    using KnownFunction = std::function<bool(int number)>;

    // The text of file 15: four characters per slot, "0000" for slots no key reads, as long as
    // the last slot read (a whole number of records). The keyboard's codes are assigned on the way.
    static std::string Text(TKlavesnice &keyboard, const std::string &modelName, std::int32_t variant,
                            const KnownFunction &known);

    // The text as the records of file 15: record number, "|", its characters, "|".
    static std::vector<std::string> Records(const std::string &text);

    // Characters of the text one record of file 15 holds (22 codes).
    static constexpr int RecordChars = 88;
};
