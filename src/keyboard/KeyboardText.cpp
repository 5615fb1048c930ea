#include "keyboard/KeyboardText.h"

#include "platform/HexDigits.h"

#include <limits>

namespace keyboard_text {

std::int32_t IntOrZero(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return 0;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> DecimalDigits(const std::string &text)
{
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string Trim(const std::string &text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

std::string StripLeadingZeros(const std::string &text)
{
    size_t i = 0;
    while (i + 1 < text.size() && text[i] == '0')
        ++i;
    return text.substr(i);
}

int HexPair(char high, char low)
{
    return platform::HexDigitValue(high) * 16 + platform::HexDigitValue(low);
}

std::string LevelSuffix(int level)
{
    if (level == 1)
        return "1";
    if (level == 2)
        return "2";
    return {};
}

} // namespace keyboard_text
