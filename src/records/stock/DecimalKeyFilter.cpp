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
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        if (text[0] == '-')
            plain += '-';
        start = 1;
    }
    bool digits = false;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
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
