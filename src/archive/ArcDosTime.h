#pragma once

#include <cstdint>
#include <ctime>

namespace archive {

// DOS date-times (time in the low word, date in the high word) in local time. Times before
// 1980 become 1 January 1980 00:00:00, times after 2107 the last second of 2107; odd seconds
// round down.
std::uint32_t FileTimeToDosTime(std::time_t t);
// Which: 0 creation (birth time where the file system keeps it, else the change time),
// 1 last write, 2 last access. 0 when the handle is not valid.
std::uint32_t GetFileDosTime(int handle, int which);
std::uint32_t GetPathDosTime(const char *path, int which);
// DOS date-time to the class library's date-time (days since 30 December 1899 with the time
// of day as the fraction); 0 is read as 0x210020 (1 January 1980, 00:01:00).
double DosTimeToDateTime(std::uint32_t dosTime);
// DOS date-time to a time_t in local time (for setting file times).
std::time_t DosTimeToUnixTime(std::uint32_t dosTime);
// Days since 30 December 1899 for a valid date; an invalid date gives 1 January 1980 00:01.
double EncodeArcDate(int year, int month, int day);

} // namespace archive
