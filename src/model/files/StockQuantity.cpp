#include "model/files/StockQuantity.h"

#include <cstdint>
#include <limits>

std::optional<StockQuantity> StockQuantity::FromWide(Wide thousandths)
{
    if (thousandths < std::numeric_limits<std::int64_t>::min() ||
        thousandths > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return FromThousandths(static_cast<std::int64_t>(thousandths));
}

std::string StockQuantity::WideText(Wide thousandths, char separator)
{
    const bool negative = thousandths < 0;
    // The magnitude of the smallest Wide does not fit Wide; quantities never come near it.
    unsigned __int128 magnitude =
        negative ? static_cast<unsigned __int128>(-(thousandths + 1)) + 1 : static_cast<unsigned __int128>(thousandths);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    digits.insert(digits.end() - 3, separator);
    return negative ? "-" + digits : digits;
}

std::optional<StockQuantity> StockQuantity::Parse(const std::string &text, char separator)
{
    size_t at = 0;
    const bool negative = !text.empty() && (text[0] == '-' || text[0] == '+');
    const bool minus = negative && text[0] == '-';
    if (negative)
        ++at;
    Wide value = 0;
    int digits = 0;
    int decimals = -1; // none before the separator
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == separator && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9' || decimals >= 3)
            return std::nullopt;
        value = value * 10 + (c - '0');
        ++digits;
        if (decimals >= 0)
            ++decimals;
        // Beyond 64 bits of thousandths already: no need to read on.
        if (value > (Wide(1) << 64))
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    for (int i = decimals < 0 ? 0 : decimals; i < 3; ++i)
        value *= 10;
    return FromWide(minus ? -value : value);
}
