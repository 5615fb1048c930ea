#pragma once

#include <array>
#include <string>
#include <vector>

// What the system information page shows of a set's flash lines (code page 1250): lines 0-4
// are the register's type, firmware version, version date, language and serial number; from
// line 13 on every three lines are one entry of the firmware history (date and time, version,
// state).
struct FlashInfoRows {
    std::array<std::string, 5> System;
    // The history below its title row; one empty row when there is no whole entry.
    std::vector<std::array<std::string, 3>> History;

    static FlashInfoRows From(const std::vector<std::string> &flashLines);
};
