#include "model/files/TSloupec.h"

#include "model/text/RegisterData.h"
#include "platform/HexDigits.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

bool IsHexDigit(char c)
{
    return platform::IsDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Digits of a decimal text without its leading zeros.
size_t SignificantDigits(const std::string &text)
{
    size_t count = 0;
    bool leading = true;
    for (char c : text) {
        if (!platform::IsDecimalDigit(c))
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++count;
    }
    return count;
}

} // namespace

int TSloupec::TextWidth(bool forFile) const
{
    if (!forFile && TextKindLimit() >= 0)
        return TextKindLimit();
    switch (Type) {
    case TypeBcd:
        // Seven BCD bytes hold a 13-digit EAN when edited; the file keeps all 14 digits.
        return (!forFile && Width == 7) ? 13 : 2 * Width;
    case TypeBinary:
    case TypeHex:
        return 2 * Width;
    case TypeDecimal:
        return 2 * Width + 1;
    case TypeText:
        return Width;
    default:
        return 0;
    }
}

std::string TSloupec::FormatValue(const std::string &text) const
{
    if (Type == TypeDecimal) {
        const size_t dot = text.find('.');
        if (dot == std::string::npos)
            return text + ".000";
        const size_t decimals = text.size() - dot - 1;
        if (decimals < 3)
            return text + std::string(3 - decimals, '0');
        return text.substr(0, dot + 4);
    }
    if (Type == TypeHex) {
        const size_t wanted = static_cast<size_t>(std::max(0, 2 * Width));
        if (text.size() < wanted)
            return std::string(wanted - text.size(), '0') + text;
    }
    return text;
}

std::string TSloupec::DecimalToHundredths(const std::string &text) const
{
    if (Type != TypeBcd)
        return text;
    size_t sep = text.find('.');
    if (sep == std::string::npos)
        sep = text.find(',');
    if (sep == std::string::npos)
        return text;
    std::string hundredths = text.substr(sep + 1, 2);
    hundredths.resize(2, '0');
    return text.substr(0, sep) + hundredths;
}

bool TSloupec::IsValidValue(const std::string &text) const
{
    switch (Type) {
    case TypeBcd:
    case TypeBinary:
        return std::all_of(text.begin(), text.end(), platform::IsDecimalDigit);
    case TypeHex:
        return std::all_of(text.begin(), text.end(), IsHexDigit);
    case TypeDecimal: {
        const size_t n = text.size();
        if (n < 5 || text[n - 4] != '.')
            return false;
        if (!std::all_of(text.end() - 3, text.end(), platform::IsDecimalDigit))
            return false;
        const size_t from = text[0] == '-' ? 1 : 0;
        return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end() - 4,
                           platform::IsDecimalDigit);
    }
    default:
        return true;
    }
}

bool TSloupec::ValueFits(const std::string &text) const
{
    if (Type == TypeBinary) {
        // The record holds width bytes of an unsigned value that the program reads as a
        // signed 64-bit number.
        std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (Width < 8)
            limit = (std::uint64_t(1) << (8 * std::max(0, Width))) - 1;
        std::uint64_t value = 0;
        for (char c : text) {
            if (!platform::IsDecimalDigit(c))
                return true; // not a number at all: IsValidValue's finding
            const unsigned digit = static_cast<unsigned>(c - '0');
            if (value > (limit - digit) / 10)
                return false;
            value = value * 10 + digit;
        }
        return true;
    }
    if (Type == TypeDecimal) {
        // The first of the 2 x width nibbles is the sign; a value that needs it would be
        // read back as a negative number without its first digit.
        return static_cast<int>(SignificantDigits(text)) <= 2 * Width - 1;
    }
    return true;
}

int TSloupec::TextKindLimit() const
{
    switch (TextKind) {
    case 1:
        return 3;
    case 2:
        return 24;
    case 3:
        return 32;
    default:
        return -1;
    }
}

std::string TSloupec::DefaultText() const
{
    switch (Type) {
    case TypeBcd:
    case TypeBinary:
        return "0";
    case TypeDecimal:
        return "0.000";
    case TypeHex:
        return "00";
    default:
        return {};
    }
}

std::string TSloupec::ExportText(const std::string &cell) const
{
    if (!DecimalExport)
        return cell;
    return std::to_string(HexPairToByte(cell.substr(0, 2)));
}

bool TSloupec::ImportText(const std::string &text, std::string &cell) const
{
    if (!DecimalExport) {
        cell = text;
        return true;
    }
    if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), platform::IsDecimalDigit))
        return false;
    const int value = std::stoi(text);
    if (value > 255)
        return false;
    cell = ByteToHexPair(static_cast<std::uint8_t>(value)) +
           std::string(2 * static_cast<size_t>(std::max(0, Width - 1)), '0');
    return true;
}

int TSloupec::FileFieldWidth() const
{
    // Two characters a byte, as the format has always had it. Only a byte written as a
    // decimal number (a one-byte binary column such as an IP address octet, a
    // decimal-export table number) needs three digits for its values up to 255.
    if ((Type == TypeBinary && Width == 1) || DecimalExport)
        return std::max(3, TextWidth(true));
    return TextWidth(true);
}

int TSloupec::WidenedFileFieldWidth() const
{
    // Every decimal number given room for its largest value: a decimal-export byte three
    // digits, a binary value the digits of 256^width - 1.
    if (DecimalExport)
        return std::max(3, TextWidth(true));
    if (Type == TypeBinary) {
        std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (Width < 8)
            largest = (std::uint64_t(1) << (8 * std::max(0, Width))) - 1;
        return std::max(TextWidth(true), static_cast<int>(std::to_string(largest).size()));
    }
    return TextWidth(true);
}
