#include "model/editing/CellEditRules.h"

#include "model/files/TSloupec.h"

namespace CellEditRules {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

KeyVerdict CheckKey(const TSloupec *column, char &c, char fieldSeparator)
{
    if (column == nullptr || c == '\b')
        return KeyVerdict::Accepted;
    const auto u = static_cast<unsigned char>(c);
    switch (column->Type) {
    case TSloupec::TypeBcd:
    case TSloupec::TypeBinary:
        return IsDigit(c) ? KeyVerdict::Accepted : KeyVerdict::Refused;
    case TSloupec::TypeDecimal:
        if (c == ',')
            c = '.';
        return (IsDigit(c) || c == '-' || c == '.') ? KeyVerdict::Accepted : KeyVerdict::Refused;
    case TSloupec::TypeText:
        if (u < 32)
            return KeyVerdict::Refused;
        if (c == '|' || c == fieldSeparator)
            return KeyVerdict::Separator;
        return KeyVerdict::Accepted;
    case TSloupec::TypeHex:
        return (IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) ? KeyVerdict::Accepted
                                                                                 : KeyVerdict::Refused;
    default:
        return KeyVerdict::Accepted;
    }
}

std::string FilterTyped(const TSloupec *column, const std::string &typed, char fieldSeparator)
{
    std::string out;
    for (char c : typed) {
        if (CheckKey(column, c, fieldSeparator) == KeyVerdict::Accepted)
            out += c;
    }
    return out;
}

std::string DefaultText(const TSloupec *column)
{
    return column == nullptr ? std::string() : column->DefaultText();
}

std::string StoredValue(const TSloupec *column, const std::string &editText)
{
    if (column == nullptr)
        return {};
    if (editText.empty())
        return column->DefaultText();
    return column->FormatValue(editText);
}

std::string PastedValue(const TSloupec *column, const std::string &value)
{
    if (column == nullptr)
        return value;
    if (!column->IsValidValue(value))
        return column->DefaultText();
    const auto width = static_cast<size_t>(std::max(0, column->TextWidth(false)));
    if (value.size() <= width)
        return value;
    if (column->Type == TSloupec::TypeText)
        return value.substr(0, width);
    return column->DefaultText();
}

} // namespace CellEditRules
