#pragma once

#include <QDateTime>
#include <QChar>
#include <functional>
#include <string>

namespace platform {

// Clock, computer name and number format of the running system. Tests replace each of
// them so that logs, reports and timetables come out byte-exact.
class SystemEnvironment {
public:
    static QDateTime Now();
    static std::string ComputerName();
    // Decimal separator of the user's locale.
    static char DecimalSeparator();

    // Short date "d.M.yyyy" and long time "H:mm:ss", as the program has always shown them.
    static constexpr char DateSeparator = '.';
    static constexpr char TimeSeparator = ':';
    static std::string FormatShortDate(const QDate &date);
    static std::string FormatLongTime(const QTime &time);
    static std::string FormatDateTime(const QDateTime &dt); // short date, blank, long time

    static void SetClockForTesting(std::function<QDateTime()> clock);
    static void SetComputerNameForTesting(const std::string &name);
    static void SetDecimalSeparatorForTesting(char separator); // '\0' restores the locale's
};

} // namespace platform
