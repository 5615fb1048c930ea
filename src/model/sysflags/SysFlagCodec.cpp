#include "model/sysflags/SysFlagCodec.h"

#include "platform/HexDigits.h"

namespace {

// Two digits at position and position + 1; None when either is missing or no digit.
int ReadTwoDigits(const std::string &cell, int position)
{
    const int tens = SysFlagCodec::ReadDigit(cell, position);
    const int units = SysFlagCodec::ReadDigit(cell, position + 1);
    return tens == SysFlagCodec::None || units == SysFlagCodec::None ? SysFlagCodec::None : tens * 10 + units;
}

std::string TwoDigitText(int value)
{
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

} // namespace

int SysFlagCodec::ReadDigit(const std::string &cell, int position)
{
    if (position < 1 || static_cast<size_t>(position) > cell.size())
        return None;
    const char c = cell[static_cast<size_t>(position - 1)];
    return platform::IsDecimalDigit(c) ? c - '0' : None;
}

void SysFlagCodec::WriteChar(std::string &cell, int position, char c)
{
    if (position < 1)
        return;
    if (cell.size() < static_cast<size_t>(position))
        cell.resize(static_cast<size_t>(position), '0');
    cell[static_cast<size_t>(position - 1)] = c;
}

bool SysFlagCodec::WriteDigit(std::string &cell, int position, int digit)
{
    if (digit < 0 || digit > 9 || position < 1)
        return false;
    WriteChar(cell, position, static_cast<char>('0' + digit));
    return true;
}

int SysFlagCodec::Item(int value, int itemCount) { return value >= 0 && value < itemCount ? value : None; }

std::optional<QDate> SysFlagCodec::ReadDate(const std::string &cell)
{
    const int yy = ReadTwoDigits(cell, 1);
    const int mm = ReadTwoDigits(cell, 3);
    const int dd = ReadTwoDigits(cell, 5);
    if (yy == None || mm == None || dd == None)
        return std::nullopt;
    const QDate date(2000 + yy, mm, dd);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::string SysFlagCodec::DateText(const QDate &date)
{
    if (!date.isValid() || date.year() < 2000 || date.year() > 2099)
        return {};
    return TwoDigitText(date.year() - 2000) + TwoDigitText(date.month()) + TwoDigitText(date.day());
}

std::optional<QTime> SysFlagCodec::ReadTime(const std::string &cell)
{
    const int hh = ReadTwoDigits(cell, 1);
    const int mm = ReadTwoDigits(cell, 3);
    const int ss = ReadTwoDigits(cell, 5);
    if (hh == None || mm == None || ss == None)
        return std::nullopt;
    const QTime time(hh, mm, ss);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

std::string SysFlagCodec::TimeText(const QTime &time)
{
    if (!time.isValid())
        return {};
    return TwoDigitText(time.hour()) + TwoDigitText(time.minute()) + TwoDigitText(time.second());
}

SysFlagCodec::DealerOptions SysFlagCodec::ReadDealerOptions(const std::string &cell)
{
    DealerOptions options;
    options.F141 = ReadDigit(cell, 1);
    options.F142 = ReadDigit(cell, 2);
    int v = ReadDigit(cell, 3);
    if (v == None && cell.size() >= 3 && cell[2] == 'A')
        v = 10;
    if (v >= 0 && v <= 2)
        options.F143 = 1;
    else if (v >= 8 && v <= 10)
        options.F143 = 0;
    if (v == 0 || v == 8)
        options.F144 = 0;
    else if (v == 1 || v == 9)
        options.F144 = 1;
    else if (v == 2 || v == 10)
        options.F144 = 2;
    options.F145 = ReadDigit(cell, 4);
    options.F147 = ReadDigit(cell, 5);
    options.F146 = ReadDigit(cell, 6);
    return options;
}

bool SysFlagCodec::WritePosition3(std::string &cell, int f143Item, int f144Item)
{
    if (f143Item < 0 || f143Item > 1 || f144Item < 0 || f144Item > 2)
        return false;
    const int v = f144Item + (f143Item == 0 ? 8 : 0);
    WriteChar(cell, 3, v == 10 ? 'A' : static_cast<char>('0' + v));
    return true;
}

int SysFlagCodec::DealerPosition(int combo)
{
    switch (combo) {
    case 141: return 1;
    case 142: return 2;
    case 145: return 4;
    case 146: return 6;
    case 147: return 5;
    default: return None;
    }
}

SysFlagCodec::PortSettings SysFlagCodec::ReadPort(const std::string &cell)
{
    PortSettings port;
    if (cell.size() < 6)
        return port;
    port.Valid = true;
    port.F232 = ReadTwoDigits(cell, 1);
    port.F233 = ReadDigit(cell, 3);
    port.F234 = ReadDigit(cell, 4);
    port.F235 = ReadDigit(cell, 5);
    port.F236 = ReadDigit(cell, 6);
    return port;
}

bool SysFlagCodec::WritePeripheral(std::string &cell, int item)
{
    if (item < 0 || item > 99)
        return false;
    const std::string digits = TwoDigitText(item);
    WriteChar(cell, 1, digits[0]);
    WriteChar(cell, 2, digits[1]);
    return true;
}
