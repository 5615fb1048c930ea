#include "archive/ArcDosTime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archive {

namespace {

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : days[m - 1];
}

const double InvalidDate = 29221.0 + 60.0 / 86400.0;

std::uint32_t FromStat(const struct stat &st, int which)
{
    switch (which) {
    case 1:
        return FileTimeToDosTime(st.st_mtime);
    case 2:
        return FileTimeToDosTime(st.st_atime);
    default:
        return FileTimeToDosTime(st.st_ctime);
    }
}

} // namespace

std::uint32_t FileTimeToDosTime(std::time_t t)
{
    struct tm lt {};
    if (!localtime_r(&t, &lt))
        return 0x00210000u;
    const int year = lt.tm_year + 1900;
    if (year < 1980)
        return 0x00210000u; // 1 January 1980 00:00:00
    if (year > 2107)
        return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    return (static_cast<std::uint32_t>(year - 1980) << 25) | (static_cast<std::uint32_t>(lt.tm_mon + 1) << 21) |
           (static_cast<std::uint32_t>(lt.tm_mday) << 16) | (static_cast<std::uint32_t>(lt.tm_hour) << 11) |
           (static_cast<std::uint32_t>(lt.tm_min) << 5) | static_cast<std::uint32_t>((lt.tm_sec > 59 ? 59 : lt.tm_sec) / 2);
}

std::uint32_t GetFileDosTime(int handle, int which)
{
    struct stat st {};
    if (handle < 0 || ::fstat(handle, &st) != 0)
        return 0;
    if (which == 0) {
        struct statx sx {};
        if (::statx(handle, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
            return FileTimeToDosTime(static_cast<std::time_t>(sx.stx_btime.tv_sec));
    }
    return FromStat(st, which);
}

std::uint32_t GetPathDosTime(const char *path, int which)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const std::uint32_t t = GetFileDosTime(fd, which);
    ::close(fd);
    return t;
}

double EncodeArcDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return InvalidDate;
    // Days from 1 January of year 1 to the date, then shifted to 30 December 1899.
    int y = year - 1;
    long days = y * 365L + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    days += day - 1;
    return static_cast<double>(days - 693593L);
}

double DosTimeToDateTime(std::uint32_t dosTime)
{
    if (dosTime == 0)
        dosTime = 0x210020u;
    const int year = static_cast<int>(dosTime >> 25) + 1980;
    const int month = static_cast<int>((dosTime >> 21) & 0x0F);
    const int day = static_cast<int>((dosTime >> 16) & 0x1F);
    const int hour = static_cast<int>((dosTime >> 11) & 0x1F);
    const int minute = static_cast<int>((dosTime >> 5) & 0x3F);
    const int second = static_cast<int>(dosTime & 0x1F) * 2;
    const double date = EncodeArcDate(year, month, day);
    if (hour > 23 || minute > 59 || second > 59)
        return date;
    return date + (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::time_t DosTimeToUnixTime(std::uint32_t dosTime)
{
    struct tm lt {};
    lt.tm_year = static_cast<int>(dosTime >> 25) + 80;
    lt.tm_mon = static_cast<int>((dosTime >> 21) & 0x0F) - 1;
    lt.tm_mday = static_cast<int>((dosTime >> 16) & 0x1F);
    lt.tm_hour = static_cast<int>((dosTime >> 11) & 0x1F);
    lt.tm_min = static_cast<int>((dosTime >> 5) & 0x3F);
    lt.tm_sec = static_cast<int>(dosTime & 0x1F) * 2;
    lt.tm_isdst = -1;
    return std::mktime(&lt);
}

} // namespace archive
