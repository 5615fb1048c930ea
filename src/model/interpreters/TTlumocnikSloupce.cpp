#include "model/interpreters/TTlumocnikSloupce.h"

#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/text/TextRoutines.h"

#include <algorithm>
#include <cstdint>

namespace {

size_t WidthOf(const TSloupec &column)
{
    return static_cast<size_t>(std::max(0, column.Width));
}

// Digit text left-padded with "0" (or cut at the front) to n characters.
std::string LeftPadZeros(const std::string &digits, size_t n)
{
    if (digits.size() >= n)
        return digits.substr(digits.size() - n);
    return std::string(n - digits.size(), '0') + digits;
}

std::string EncodeBinary(const TSloupec &column, const std::string &cell)
{
    // An empty cell is 0, as an empty BCD cell is.
    std::uint64_t value = 0;
    if (!cell.empty()) {
        if (!IsAllDigits(cell))
            throw EConvertError("'" + cell + "' is not a valid integer value");
        if (!column.ValueFits(cell))
            throw EConvertError("'" + cell + "' does not fit " + std::to_string(column.Width) + " bytes");
        for (char c : cell)
            value = value * 10 + static_cast<unsigned>(c - '0');
    }
    std::string bytes;
    for (size_t i = 0; i < WidthOf(column); ++i) {
        bytes.push_back(static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xFF : 0));
    }
    return bytes;
}

std::string EncodeDecimal(const TSloupec &column, const std::string &cell)
{
    const std::string head = cell.substr(0, 2 * WidthOf(column) + 1);
    std::string digits;
    for (char c : head)
        if (c >= '0' && c <= '9')
            digits += c;
    if (!column.ValueFits(head))
        throw EConvertError("'" + cell + "' does not fit " + std::to_string(column.Width) +
                            " bytes with its sign");
    digits = LeftPadZeros(StripLeadingZerosAll(digits), 2 * WidthOf(column));
    if (!digits.empty() && !cell.empty() && cell[0] == '-')
        digits[0] = '8';
    return HexToBytes(digits);
}

std::string EncodeText(const TSloupec &column, const std::string &cell)
{
    std::string text = cell.substr(0, WidthOf(column));
    for (char &c : text)
        if (c == '^')
            c = '\xFF';
    text.resize(WidthOf(column), ' ');
    return WinToRegisterStr(text);
}

std::string DecodeDecimal(const std::string &bytes)
{
    std::string digits = BytesToHex(bytes);
    const bool negative = !digits.empty() && digits[0] != '0';
    if (negative)
        digits.erase(0, 1);
    digits = StripLeadingZeros(digits, 4);
    return FormatAmountText(negative ? "-" + digits : digits);
}

} // namespace

TTlumocnikSloupce::TTlumocnikSloupce(const TColumnList &columns, int count)
    : m_columns(&columns), m_count(count)
{}

void TTlumocnikSloupce::SetColumns(const TColumnList &columns, int count)
{
    m_columns = &columns;
    m_count = count;
}

int TTlumocnikSloupce::ConvertedColumns() const
{
    const int all = static_cast<int>(m_columns->size());
    return m_count < 0 ? all : std::min(m_count, all);
}

int TTlumocnikSloupce::RecordSize() const
{
    int size = 0;
    for (int i = 0; i < ConvertedColumns(); ++i)
        size += std::max(0, (*m_columns)[static_cast<size_t>(i)]->Width);
    return size + 2;
}

std::string TTlumocnikSloupce::EncodeField(const TSloupec &column, const std::string &cell)
{
    switch (column.Type) {
    case TSloupec::TypeBcd:
    case TSloupec::TypeHex:
        return HexToBytes(LeftPadZeros(cell.substr(0, 2 * WidthOf(column)), 2 * WidthOf(column)));
    case TSloupec::TypeBinary:
        return EncodeBinary(column, cell);
    case TSloupec::TypeDecimal:
        return EncodeDecimal(column, cell);
    case TSloupec::TypeText:
        return EncodeText(column, cell);
    default:
        return {};
    }
}

bool TTlumocnikSloupce::DecodeField(const TSloupec &column, const std::string &bytes, std::string &cell)
{
    cell.clear();
    if (bytes.size() < WidthOf(column))
        return false;
    const std::string field = bytes.substr(0, WidthOf(column));
    switch (column.Type) {
    case TSloupec::TypeBcd:
        cell = StripLeadingZeros(BytesToHex(field), 1);
        return true;
    case TSloupec::TypeBinary: {
        std::uint64_t value = 0;
        for (size_t i = std::min<size_t>(field.size(), 8); i-- > 0;)
            value = (value << 8) | static_cast<unsigned char>(field[i]);
        cell = std::to_string(value);
        return true;
    }
    case TSloupec::TypeDecimal:
        cell = DecodeDecimal(field);
        return true;
    case TSloupec::TypeText: {
        std::string text = TrimRightCz(field);
        for (char &c : text)
            if (c == '\xFF')
                c = '^';
        cell = RegisterToWinStr(text);
        if (cell.find('|') == std::string::npos)
            return true;
        std::replace(cell.begin(), cell.end(), '|', '?');
        return false;
    }
    case TSloupec::TypeHex:
        cell = BytesToHex(field);
        return true;
    default:
        return true;
    }
}

std::string TTlumocnikSloupce::RowToRecord(const TRadek &row) const
{
    std::string image;
    for (int i = 0; i < ConvertedColumns(); ++i)
        image += EncodeField(*(*m_columns)[static_cast<size_t>(i)], row.GetCell(i));
    return WithChecksums(image);
}

std::string TTlumocnikSloupce::RecordToRow(const std::string &record) const
{
    std::string row;
    size_t offset = 0;
    for (int i = 0; i < ConvertedColumns(); ++i) {
        const TSloupec &column = *(*m_columns)[static_cast<size_t>(i)];
        std::string cell;
        DecodeField(column, offset < record.size() ? record.substr(offset) : std::string(), cell);
        row += cell + "|";
        offset += WidthOf(column);
    }
    return row;
}

bool TTlumocnikSloupce::StoresReportedRecord(const std::string &record) const
{
    size_t size = 0;
    for (int i = 0; i < ConvertedColumns(); ++i)
        size += WidthOf(*(*m_columns)[static_cast<size_t>(i)]);
    return record.size() >= size;
}

std::string TTlumocnikSloupce::CheckRecord(const TSoubor &file, const std::string &record) const
{
    std::string report;
    std::string recordName;
    size_t offset = 0;
    for (int i = 0; i < ConvertedColumns(); ++i) {
        const TSloupec &column = *(*m_columns)[static_cast<size_t>(i)];
        const std::string bytes =
            offset < record.size() ? record.substr(offset, WidthOf(column)) : std::string();
        std::string cell;
        const bool sound = DecodeField(column, bytes, cell);
        if (i == 0)
            recordName = sound ? cell : HexDumpText(bytes);
        if (!sound)
            report += LoadLangString(991) + file.Name + " - #" + recordName + " - " + column.Caption +
                      ": \"" + HexDumpText(bytes) + "\"\r";
        offset += WidthOf(column);
    }
    return report;
}
