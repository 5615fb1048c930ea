#include "model/interpreters/TTlumocnikReport.h"

#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/files/TSoubor.h"
#include "model/text/TextRoutines.h"

namespace {

// A number of a description line; anything else counts as 0.
int LineNumber(const std::string &text)
{
    int value = 0;
    return StrToIntOrZero(TrimRightCz(TrimLeftCz(text)), value, true) ? value : 0;
}

std::string FieldText(const std::string &bytes, bool isSigned, bool threeDecimals)
{
    const std::string text = std::to_string(BcdToInt64(bytes, isSigned));
    return threeDecimals ? FormatAmountText(text) : text;
}

} // namespace

int TTlumocnikReport::B0(const std::string &record)
{
    return record.size() > 0 ? static_cast<unsigned char>(record[0]) : 0;
}

int TTlumocnikReport::B1(const std::string &record)
{
    return record.size() > 1 ? static_cast<unsigned char>(record[1]) : 0;
}

std::string TTlumocnikReport::FieldBytes(const std::string &record, const Field &field)
{
    if (field.first < 0 || static_cast<size_t>(field.first) >= record.size() || field.last < field.first)
        return {};
    return record.substr(static_cast<size_t>(field.first), static_cast<size_t>(field.last - field.first + 1));
}

std::string TTlumocnikReport::RecordToRow(const std::string &record) const
{
    const Layout layout = Describe(record);
    std::string row;
    for (const std::string &cell : layout.leading)
        row += cell + "|";
    for (const Field &field : layout.fields) {
        if (field.present)
            row += FieldText(FieldBytes(record, field), field.isSigned, field.threeDecimals);
        row += "|";
    }
    return RegisterToWinStr(row);
}

std::string TTlumocnikReport::CheckRecord(const TSoubor &file, const std::string &record) const
{
    const Layout layout = Describe(record);
    std::string report;
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const Field &field = layout.fields[i];
        if (!field.present)
            continue;
        const std::string bytes = FieldBytes(record, field);
        try {
            FieldText(bytes, field.isSigned, field.threeDecimals);
            continue;
        } catch (const EConvertError &) {
        }
        const TSloupec *column = file.GetColumn(static_cast<int>(layout.leading.size() + i));
        const std::string identification = Identification(file, record);
        report += LoadLangString(991) + file.Name + " ";
        if (!identification.empty())
            report += identification + " ";
        report += (column ? column->Caption : std::string()) + ": \"" + HexDumpText(bytes) + "\"\r";
    }
    return report;
}

std::string TTlumocnikReport::Identification(const TSoubor &, const std::string &record) const
{
    return std::to_string(B0(record)) + "-" + std::to_string(B1(record));
}

std::string TTlumocnikReport::NumbersAndName(const std::string &record, const std::string &name) const
{
    // Names are kept in the register code page; the error text is read on the PC.
    return std::to_string(B0(record)) + "-" + std::to_string(B1(record)) + " (" + RegisterToWinStr(name) +
           ")";
}

void TTlumocnikReport::ClearLineNames()
{
    m_rules.clear();
}

int TTlumocnikReport::AddLineName(const std::string &line)
{
    std::string text = WinToRegisterStr(line);
    const int a = LineNumber(text.substr(0, 2));
    const int b = LineNumber(text.size() > 3 ? text.substr(3, 2) : std::string());
    text = text.size() > 6 ? text.substr(6) : std::string();
    int c = a;
    int d = b;
    if (!text.empty() && text[0] == '-') {
        c = LineNumber(text.size() > 2 ? text.substr(2, 2) : std::string());
        d = LineNumber(text.size() > 5 ? text.substr(5, 2) : std::string());
        text = text.size() > 8 ? text.substr(8) : std::string();
    }
    if (a + b + c + d == 0)
        m_defaultName = text;
    else
        m_rules.push_back({a, b, c, d, text});
    return static_cast<int>(m_rules.size());
}

std::string TTlumocnikReport::LineName(int x, int y) const
{
    for (auto it = m_rules.rbegin(); it != m_rules.rend(); ++it)
        if (it->FromA <= x && x <= it->ToA && it->FromB <= y && y <= it->ToB)
            return it->Name;
    for (auto it = m_rules.rbegin(); it != m_rules.rend(); ++it)
        if (it->FromA == 0 && it->ToA == 0 && it->FromB <= y && y <= it->ToB)
            return it->Name;
    return m_defaultName;
}
