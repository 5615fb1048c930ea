/*
 * Reads the head of one receipt file: a magic line, five numbers for the period start, five for
 * the period end and six for the read time. Each group is in the order day, month, year, hour,
 * minute, with seconds only in the last. The fields are assigned only after every number has been
 * read, so a throw partway leaves the times at 0 and Key empty. MinuteOf turns day numbers into
 * whole minutes so that periods can be compared in closed intervals.
 */
#include "records/surgery/TLekarSoubor.h"

#include "model/formats/TDataStream.h"
#include "model/text/TextRoutines.h"
#include "records/closures/ClosureDateTime.h"
#include "records/surgery/LekarReceiptFile.h"

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// Throws when a line is not a number; the constructor catches this and leaves Key empty.
int ReadNumber(TDataStream &stream)
{
    int value = 0;
    if (!StrToIntOrZero(stream.ReadLine(), value, false))
        throw std::runtime_error("not a number");
    return value;
}

// The day number of the values, or nothing when they form no valid date and time.
bool ToDateTime(int day, int month, int year, int hour, int minute, int second, double &value)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // The year is limited to 1-9999 on top of QDate's own check, because QDate also accepts
    // negative years.
    if (year < 1 || year > 9999 || !date.isValid() || !time.isValid())
        return false;
    value = closure_time::FromDateTime(date, time);
    return true;
}

} // namespace

TLekarSoubor::TLekarSoubor(std::string fileName) : FileName(std::move(fileName))
{
    try {
        TDataStream stream(FileName, 1);
        stream.OpenRead();
        // A wrong first line returns without an exception, which also leaves Key empty and the
        // times at 0.
        if (stream.ReadLine() != LekarReceiptFile::Magic)
            return;
        int v[5];
        for (int &n : v)
            n = ReadNumber(stream);
        // The year comes first in four digits, then month, day, hour and minute in two digits
        // each, so sorting the strings orders the files by period start.
        std::string key = IntToZeroPaddedStr(v[2], 4) + IntToZeroPaddedStr(v[1], 2) +
                          IntToZeroPaddedStr(v[0], 2) + IntToZeroPaddedStr(v[3], 2) + IntToZeroPaddedStr(v[4], 2);
        double start = 0;
        if (!ToDateTime(v[0], v[1], v[2], v[3], v[4], 0, start))
            start = 0;
        for (int &n : v)
            n = ReadNumber(stream);
        // An invalid end falls back to the start, so the period is never left as just 0 to its
        // end.
        double end = start;
        if (!ToDateTime(v[0], v[1], v[2], v[3], v[4], 0, end))
            end = start;
        int t[6];
        for (int &n : t)
            n = ReadNumber(stream);
        double read = 0;
        if (!ToDateTime(t[0], t[1], t[2], t[3], t[4], t[5], read))
            read = 0;
        PeriodStart = start;
        PeriodEnd = end;
        ReadTime = read;
        Key = std::move(key);
    } catch (const std::exception &) {
        Key.clear();
    }
}

std::int64_t TLekarSoubor::MinuteOf(double dateTime)
{
    // Rounds rather than truncates, so a value just under a whole minute still gives that minute;
    // for example 0.5 days gives 720.
    return std::llround(dateTime * 24.0 * 60.0);
}

bool TLekarSoubor::OverlapsPeriod(std::int64_t from, std::int64_t to) const
{
    // Both ends are inclusive: a period covering minutes 100 to 200 overlaps a range from 200 to
    // 300.
    return MinuteOf(PeriodStart) <= to && from <= MinuteOf(PeriodEnd);
}

bool TLekarSoubor::WithinPeriod(std::int64_t from, std::int64_t to) const
{
    // The whole period must lie inside the range; both ends are inclusive.
    return from <= MinuteOf(PeriodStart) && MinuteOf(PeriodEnd) <= to;
}
