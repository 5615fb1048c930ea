#include "model/editing/CellEditRules.h"

#include "model/files/RegisterFileNo.h"
#include "model/files/TRadek.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "platform/HexDigits.h"

#include <algorithm>

namespace CellEditRules {

KeyVerdict CheckKey(const TSloupec *column, char &c, char fieldSeparator)
{
    if (column == nullptr || c == '\b')
        return KeyVerdict::Accepted;
    const auto u = static_cast<unsigned char>(c);
    switch (column->Type) {
    case TSloupec::TypeBcd:
    case TSloupec::TypeBinary:
        return platform::IsDecimalDigit(c) ? KeyVerdict::Accepted : KeyVerdict::Refused;
    case TSloupec::TypeDecimal:
        if (c == ',')
            c = '.';
        return (platform::IsDecimalDigit(c) || c == '-' || c == '.') ? KeyVerdict::Accepted
                                                                     : KeyVerdict::Refused;
    case TSloupec::TypeText:
        if (u < 32)
            return KeyVerdict::Refused;
        if (c == '|' || c == fieldSeparator)
            return KeyVerdict::Separator;
        return KeyVerdict::Accepted;
    case TSloupec::TypeHex:
        return (platform::IsDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
                   ? KeyVerdict::Accepted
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

Verdict CheckEdit(const TSloupec *column, const std::string &editText, char fieldSeparator)
{
    if (column == nullptr)
        return {Fault::NotEditable, {}};
    std::string accepted;
    for (char c : editText) {
        switch (CheckKey(column, c, fieldSeparator)) {
        case KeyVerdict::Refused:
            return {Fault::RefusedCharacter, {}};
        case KeyVerdict::Separator:
            return {Fault::Separator, {}};
        case KeyVerdict::Accepted:
            accepted += c;
            break;
        }
    }
    if (accepted.size() > static_cast<size_t>(std::max(1, column->TextWidth(false))))
        return {Fault::TooLong, {}};
    return {Fault::None, StoredValue(column, accepted)};
}

bool OpensOptionDialog(int fileNumber, int column)
{
    return (fileNumber == RegisterFile::Clerks && column > 5) ||
           (fileNumber == RegisterFile::Tenders && column == 3);
}

int DuplicateCodeRow(const TSoubor &file, int row, int column, const std::string &code)
{
    if (file.Number != RegisterFile::Plu || column != 1 || code.empty())
        return -1;
    for (int r = 0; r < file.RowCount(); ++r)
        if (r != row && file.Row(r).GetCell(1) == code)
            return r;
    return -1;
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
