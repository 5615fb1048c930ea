#pragma once

#include <string>
#include <vector>

class TSoubor;

// The report rights of a clerk in file 26: 14 upper-case hexadecimal digits, digit d carrying
// switches 4d+1 .. 4d+4 with the bit values 8, 4, 2, 1. Record i belongs to clerk i+1.
class RightsMask {
public:
    static constexpr int Digits = 14;
    static constexpr int Switches = Digits * 4;

    // The switches a mask sets, count of them; a character that is no hex digit sets none.
    static std::vector<bool> Read(const std::string &mask, int count = Switches);
    // The mask of the switches, one digit per group of four (a missing switch is off).
    static std::string Write(const std::vector<bool> &switches);
    // Appends records with an all-off mask until the file has record (from 1); false when the
    // file's maximum does not allow it (nothing added then).
    static bool ExtendTo(TSoubor &file, int record);
};
