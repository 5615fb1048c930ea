#pragma once

#include <cstdint>
#include <string>

// One receipt file of the surgery folder as the list shows it: where it is, the period of the
// receipts it holds and when it was read from the register. The date-times are day numbers
// since 30 December 1899 in local time, 0 when the file gives no valid value.
class TLekarSoubor {
public:
    TLekarSoubor() = default;
    // Reads the first lines of the file; never throws. A file that is no receipt file or cannot
    // be read gives an empty Key.
    explicit TLekarSoubor(std::string fileName);

    std::string FileName; // native (UTF-8) path
    // The period start as YYYYMMDDhhmm, from the numbers as written even when they form no valid
    // date; empty for an unreadable file. The list is sorted by it.
    std::string Key;
    double PeriodStart = 0;
    double PeriodEnd = 0;
    double ReadTime = 0;

    // Closed intervals of whole minutes (see MinuteOf).
    bool OverlapsPeriod(std::int64_t from, std::int64_t to) const;
    bool WithinPeriod(std::int64_t from, std::int64_t to) const;

    // The whole minute a day number names: the value times 1440, rounded. 64 bits, since the
    // minutes pass 2^31 in the year 5983 and the date fields go up to 9999.
    static std::int64_t MinuteOf(double dateTime);
};
