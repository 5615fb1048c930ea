#pragma once

#include <QDate>
#include <QTime>

#include <optional>
#include <string>

// The digit strings of the system-flag files 14, 18 and 23 as the pages show them: single
// digits at 1-based positions, the date and time of file 14, its dealer options and the port
// settings of file 23. Nothing here throws: a value that is missing, no digit or out of range
// reads as "none" (-1), and a page then selects nothing.
class SysFlagCodec {
public:
    static constexpr int None = -1;

    // The digit at position (from 1); None when the cell is shorter or holds no digit there.
    static int ReadDigit(const std::string &cell, int position);
    // Puts c at position, padding a shorter cell with "0" first. Nothing for position < 1.
    static void WriteChar(std::string &cell, int position, char c);
    // Writes digit 0..9 at position; false (cell unchanged) for any other value.
    static bool WriteDigit(std::string &cell, int position, int digit);
    // value when it is a valid item of a combo with itemCount items, else None.
    static int Item(int value, int itemCount);

    // File 14 record 1: YYMMDD, year 2000 + YY. None for anything that is no real date.
    static std::optional<QDate> ReadDate(const std::string &cell);
    // Six digits; empty for a date outside 2000..2099 or an invalid one.
    static std::string DateText(const QDate &date);
    // File 14 record 2: HHMMSS.
    static std::optional<QTime> ReadTime(const std::string &cell);
    static std::string TimeText(const QTime &time);

    // File 14 record 3: positions 1, 2, 4 the combos F141, F142, F145; position 3 feeds both
    // F143 and F144 (value 0..9 or "A" = 10); position 5 F147, position 6 F146.
    struct DealerOptions {
        int F141 = None;
        int F142 = None;
        int F143 = None;
        int F144 = None;
        int F145 = None;
        int F146 = None;
        int F147 = None;
    };
    static DealerOptions ReadDealerOptions(const std::string &cell);
    // Position 3 from the two combos: F144 + 8 when F143 is item 0, 10 written as "A". False
    // (cell unchanged) when either has no selection or the pair is no valid value.
    static bool WritePosition3(std::string &cell, int f143Item, int f144Item);
    // The position of record 3 that a plain dealer combo (141, 142, 145, 146, 147) writes.
    static int DealerPosition(int combo);

    // File 23, one record per port: the peripheral (two digits at positions 1-2) and the
    // line settings (one digit each at 3..6). Valid is false for a cell shorter than six.
    struct PortSettings {
        bool Valid = false;
        int F232 = None;
        int F233 = None;
        int F234 = None;
        int F235 = None;
        int F236 = None;
    };
    static PortSettings ReadPort(const std::string &cell);
    // The peripheral 0..99 as two digits at positions 1-2; false (unchanged) otherwise.
    static bool WritePeripheral(std::string &cell, int item);
};
