#pragma once

#include <array>
#include <string>

class TRadek;

// The records of file 21 (the register's network interfaces) as the page edits them: columns
// 1-4 address, 5-8 mask, 9-12 gateway (one octet each), 13 and 14 the port's high and low byte.
// Nothing here throws; a text that is no number reads as -1.
class NetConfigCodec {
public:
    // The edit text of the octets in columns first .. first+3: each left-padded with blanks to
    // three characters, joined by "." ("192.168.  1.  5").
    static std::string OctetsText(const TRadek &record, int firstColumn);
    // Column 13 x 256 + column 14 in decimal; a column that is no number counts 0.
    static std::string PortText(const TRadek &record);

    // The cells that an octet edit text gives, and the UI string of the last fault (0: none).
    // Octets are the trimmed three characters at positions 1, 5, 9 and 13: no number empties
    // the cell (1058), above 255 too (1059).
    struct Octets {
        std::array<std::string, 4> Cells;
        int Error = 0;
    };
    static Octets ReadOctets(const std::string &editText);

    // The port's two cells or the fault: no number 1058, 14000 .. 14010 1060, above 65535 1061
    // (the cells then empty).
    struct Port {
        std::string High;
        std::string Low;
        int Error = 0;
    };
    static Port ReadPort(const std::string &editText);

    // A trimmed run of decimal digits as a number (capped far above any port), else -1.
    static long long Number(const std::string &text);
};
