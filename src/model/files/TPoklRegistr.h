#pragma once

#include <cstdint>
#include <string>

// One option switch of a system-flag file: the digit at Position of cell 1 in row Row
// (both from 1) means "on" when it is one of the digits in OnSet. Checked is the state
// of the check box that shows the switch: TPoklRegistry::ReadChecks sets it from the
// file and TPoklRegistry::WriteChecks writes it back. Owned by its TPoklRegistry.
class TPoklRegistr {
public:
    std::uint8_t Row = 0;
    std::uint8_t Position = 0;
    std::uint8_t OnSet = 0; // bit d set: digit d (0..7) means "on"
    std::string Caption;
    bool Checked = false;

    // A description line "nn;digits;caption": nn is row x 10 + position (11 = row 1,
    // position 1), digits lists the "on" digits ("1357"). Digits 8 and 9 and other
    // characters in the digit field are ignored; an nn that is no number gives row 0,
    // which no file has.
    static TPoklRegistr CreateFromText(const std::string &line);
    // The same switch, unchecked.
    TPoklRegistr CreateCopy() const;

    // The character is a digit 0..7 of the on-set.
    bool IsOnDigit(char c) const;
};
