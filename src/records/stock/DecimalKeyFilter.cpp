/*
 * Filters keystrokes for the stock edits and reads their decimal text. Parse checks the format and
 * yields a double; ParseRounded needs Parse to accept the text, then rebuilds it digit by digit as
 * exact thousandths, so its rounding never passes through floating point.
 */
#include "records/stock/DecimalKeyFilter.h"

#include <cctype>
#include <charconv>

std::optional<char> DecimalKeyFilter::Decimal(char typed, char separator)
{
    if (typed == ',' || typed == '.')
        return separator;
    return Digits(typed);
}

std::optional<char> DecimalKeyFilter::Digits(char typed)
{
    if (typed == Backspace || std::isdigit(static_cast<unsigned char>(typed)))
        return typed;
    return std::nullopt;
}

std::optional<double> DecimalKeyFilter::Parse(const std::string &text)
{
    std::string plain;
    bool point = false;
    size_t start = 0;
    // One leading sign is allowed; "+" is dropped, "-" kept.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        if (text[0] == '-')
            plain += '-';
        start = 1;
    }
    bool digits = false;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        // A second separator, a second sign or any other character refuses the text; "," becomes
        // "." for from_chars.
        if (c == ',' || c == '.') {
            if (point)
                return std::nullopt;
            point = true;
            plain += '.';
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            plain += c;
        } else {
            return std::nullopt;
        }
    }
    // Text with no digit, such as "-" or ",", is refused.
    if (!digits)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

std::optional<StockQuantity> DecimalKeyFilter::ParseQuantity(const std::string &text)
{
    std::string point = text;
    for (char &c : point)
        if (c == ',')
            c = '.';
    return StockQuantity::Parse(point, '.');
}

std::optional<StockQuantity> DecimalKeyFilter::ParseRounded(const std::string &text)
{
    if (!Parse(text))
        return std::nullopt;
    // Past this many thousandths no 64-bit value can follow: stop before 128 bits overflow.
    constexpr StockQuantity::Wide tooMany = StockQuantity::Wide(1) << 64;
    StockQuantity::Wide whole = 0;
    StockQuantity::Wide fraction = 0;
    int decimals = -1;
    bool up = false;
    for (const char c : text) {
        if (c == ',' || c == '.') {
            decimals = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            const int digit = c - '0';
            if (decimals < 0) {
                whole = whole * 10 + digit;
                // Checked after every whole digit, so whole stays small enough that whole*1000 and
                // the sums below are exact in 128 bits.
                if (whole * 1000 >= tooMany)
                    return std::nullopt;
            } else if (decimals < 3) {
                fraction = fraction * 10 + digit;
                ++decimals;
            } else if (decimals == 3) {
                // Only the fourth decimal decides the rounding and later ones are skipped:
                // "-1.2345" gives whole 1, fraction 234 and up, so 1235 thousandths, negated to
                // -1235.
                up = digit >= 5;
                ++decimals;
            }
        }
    }
    // Pads short fractions: "2,5" gives fraction 500 and 2500 thousandths.
    for (; decimals < 3; ++decimals)
        fraction *= 10;
    const StockQuantity::Wide value = whole * 1000 + fraction + (up ? 1 : 0);
    return StockQuantity::FromWide(text[0] == '-' ? -value : value);
}
