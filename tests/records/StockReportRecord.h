#pragma once

#include <iomanip>
#include <sstream>
#include <string>

namespace stock_test {

// One record of the PLU report (without its check bytes): line number, quantity and amount in
// signed BCD, the code as 14 BCD digits.
inline std::string ReportRecord(int line, const std::string &code, long long thousandths)
{
    std::ostringstream hex;
    const auto bcd = [](long long value, int digits) {
        std::ostringstream s;
        s << std::setw(digits) << std::setfill('0') << (value < 0 ? -value : value);
        return s.str();
    };
    hex << std::hex << std::setw(2) << std::setfill('0') << (line & 0xff) << std::setw(2) << (line >> 8);
    std::string text = hex.str();
    text += "00" + bcd(1, 14);                                 // 2..9
    text += "000000";                                          // 10..12
    text += bcd(std::stoll(code), 14);                         // 13..19
    text += std::string(thousandths < 0 ? "80" : "00") + bcd(thousandths, 14); // 20..27
    text += std::string(9 * 2, '0');                           // 28..36
    text += "00";                                              // 37
    text += "00" + bcd(0, 14);                                 // 38..45
    text += "00";                                              // 46
    return text;
}

} // namespace stock_test
