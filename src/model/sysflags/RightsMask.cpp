#include "model/sysflags/RightsMask.h"

#include "model/files/TSoubor.h"
#include "platform/HexDigits.h"

#include <algorithm>

std::vector<bool> RightsMask::Read(const std::string &mask, int count)
{
    std::vector<bool> switches(static_cast<size_t>(std::max(0, count)), false);
    for (size_t i = 0; i < switches.size(); ++i) {
        const size_t digit = i / 4;
        if (digit < mask.size())
            switches[i] = (platform::HexDigitValue(mask[digit]) & (8 >> (i % 4))) != 0;
    }
    return switches;
}

std::string RightsMask::Write(const std::vector<bool> &switches)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string mask;
    for (size_t first = 0; first < switches.size(); first += 4) {
        int value = 0;
        for (size_t b = 0; b < 4; ++b)
            if (first + b < switches.size() && switches[first + b])
                value |= 8 >> b;
        mask += kHex[value];
    }
    return mask;
}

bool RightsMask::ExtendTo(TSoubor &file, int record)
{
    if (record < 1 || (file.MaxRows > 0 && record > file.MaxRows))
        return false;
    while (file.RowCount() < record) {
        TRadek &row = file.AddRow(-1, "");
        row.SetCell(0, std::to_string(file.RowCount()));
        row.SetCell(1, std::string(Digits, '0'));
    }
    return true;
}
