#pragma once

#include <QDateTime>
#include <QChar>
#include <functional>
#include <string>

namespace platform {

// Clock and computer name of the running system, and the program's own date and time format.
// Tests replace the clock and the name so that logs, reports and timetables come out byte-exact.
class SystemEnvironment {
public:
    static QDateTime Now();
    static std::string ComputerName();

    // Short date "d.M.yyyy" and long time "H:mm:ss", as the program has always shown them.
    static constexpr char DateSeparator = '.';
    static constexpr char TimeSeparator = ':';
    static std::string FormatShortDate(const QDate &date);
    static std::string FormatLongTime(const QTime &time);
    static std::string FormatDateTime(const QDateTime &dt); // short date, blank, long time

    static void SetClockForTesting(std::function<QDateTime()> clock);
    static void SetComputerNameForTesting(const std::string &name);
};

} // namespace platform
