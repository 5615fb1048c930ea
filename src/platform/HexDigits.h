#pragma once

namespace platform {

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Value of one hex digit; any other character counts as 0, as the register's texts expect.
inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

} // namespace platform
