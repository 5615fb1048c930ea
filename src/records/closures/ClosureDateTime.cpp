#include "records/closures/ClosureDateTime.h"

#include <cmath>
#include <cstdint>

namespace closure_time {

namespace {

constexpr int64_t MsPerDay = 86400000;

QDate Epoch()
{
    return QDate(1899, 12, 30);
}

} // namespace

double FromDateTime(const QDate &date, const QTime &time)
{
    const double days = static_cast<double>(Epoch().daysTo(date));
    const double fraction = static_cast<double>(time.isValid() ? time.msecsSinceStartOfDay() : 0) / MsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

double FromDateTime(const QDateTime &local)
{
    return FromDateTime(local.date(), local.time());
}

void ToDateAndTime(double days, QDate *date, QTime *time)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) { // beyond year 9999 either way
        *date = QDate();
        *time = QTime();
        return;
    }
    // Whole days and the time of day rounded to the millisecond; a time that rounds up to
    // midnight moves to the next day.
    const double whole = std::trunc(days);
    int64_t ms = std::llround(std::fabs(days - whole) * MsPerDay);
    int64_t day = static_cast<int64_t>(whole);
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        day += days >= 0 ? 1 : -1;
    }
    *date = Epoch().addDays(day);
    *time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime ToDateTime(double days)
{
    QDate date;
    QTime time;
    ToDateAndTime(days, &date, &time);
    return QDateTime(date, time);
}

} // namespace closure_time
