#include "model/text/TextRoutines.h"

#include "keyboard/KeyboardText.h"
#include "model/text/LangStrings.h"
#include "model/text/Language.h"
#include "model/text/LanguageFormats.h"
#include "platform/SystemEnvironment.h"

#include <cstdio>
#include <fstream>

std::string TrimLeftCz(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\0'))
        ++i;
    return text.substr(i);
}

std::string TrimRightCz(const std::string &text)
{
    size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0'))
        --n;
    return text.substr(0, n);
}

std::string StripLeadingZeros(const std::string &text, size_t minimumLength)
{
    size_t i = 0;
    while (i < text.size() && text[i] == '0' && text.size() - i > minimumLength)
        ++i;
    return text.substr(i);
}

std::string StripLeadingZerosAll(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == '0')
        ++i;
    return text.substr(i);
}

std::string PadRightTo(const std::string &text, size_t width)
{
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

std::string IntToZeroPaddedStr(long long value, int width)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

bool StrToIntOrZero(const std::string &text, int &value, bool emptyAllowed)
{
    if (text.empty() && emptyAllowed) {
        value = 0;
        return true;
    }
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648LL)
            return false;
    }
    v = negative ? -v : v;
    if (v > 2147483647LL)
        return false;
    value = static_cast<int>(v);
    return true;
}

std::string ReplaceChar(const std::string &text, char from, char to)
{
    std::string out = text;
    for (char &c : out)
        if (c == from)
            c = to;
    return out;
}

std::string StripDotsSpaces(const std::string &text)
{
    std::string out;
    for (char c : text)
        if (c != '.' && c != ' ')
            out += c;
    return out;
}

std::string StripControlChars(const std::string &text)
{
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 32 && c != '^')
            out += c;
    return out;
}

std::string DateTimeToAlignedStr(const QDateTime &dt)
{
    using platform::SystemEnvironment;
    // A value at exactly midnight is a date alone and shows without a time.
    const bool dateOnly = dt.time() == QTime(0, 0);
    std::string s = dateOnly ? LanguageFormats::DateText(dt.date()) : LanguageFormats::DateTimeText(dt);
    const char separator = LanguageFormats::DateSeparator(Language::Current().Base());
    auto charAt = [&](size_t pos) { return pos <= s.size() ? s[pos - 1] : '\0'; };
    if (charAt(3) != separator)
        s.insert(0, " ");
    if (charAt(6) != separator)
        s.insert(3, " ");
    if (!dateOnly && s.size() >= 11 && charAt(14) != SystemEnvironment::TimeSeparator)
        s.insert(11, " ");
    return s;
}

bool EraseFileQuiet(const std::string &path)
{
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        if (!f)
            return false;
        f.close();
        if (f.fail())
            return false;
    }
    return std::remove(path.c_str()) == 0;
}

std::string FormatAmountWithCurrency(const std::string &amount)
{
    const std::string digits = StripDotsSpaces(amount);
    if (digits == "E0000000")
        return LoadLangString(626);
    const char sep = LanguageFormats::DecimalSeparator();
    std::string result = " " + LoadLangString(156);
    int k = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        ++k;
        const char c = digits[i];
        if (!result.empty() && result[0] == sep && !(c >= '0' && c <= '9'))
            result.insert(0, "0");
        result.insert(0, 1, c);
        if (k == 2)
            result.insert(0, 1, sep);
        else if (k == 5 || k == 8)
            result.insert(0, " ");
    }
    if (!result.empty() && result[0] == sep)
        result.insert(0, "0");
    return result;
}

std::string KeyDesignVariantSuffix(int variant) { return keyboard_text::LevelSuffix(variant); }

std::string FillPlaceholders(std::string text, const std::vector<std::string> &values)
{
    size_t from = 0;
    for (const std::string &value : values) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}
