#include "model/files/TSoubor.h"

#include "model/files/RegisterFileNo.h"

#include <algorithm>
#include <limits>

namespace {

// A key cell as a number; anything that is not one counts as 0.
std::int64_t KeyValue(const std::string &text, bool hex)
{
    if (hex) {
        if (text.empty() || text.size() > 15)
            return 0;
        std::int64_t value = 0;
        for (char c : text) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
                return 0;
            value = value * 16 + digit;
        }
        return value;
    }
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        return 0;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        const int digit = text[i] - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace

TSoubor::TSoubor() = default;

TSoubor::~TSoubor() = default;

TSloupec &TSoubor::AddColumn(std::uint8_t type, int width)
{
    m_columns.push_back(std::unique_ptr<TSloupec>(new TSloupec(type, width)));
    return *m_columns.back();
}

TSloupec *TSoubor::GetColumn(int index)
{
    if (index < 0 || index >= ColumnCount())
        return nullptr;
    return m_columns[static_cast<size_t>(index)].get();
}

const TSloupec *TSoubor::GetColumn(int index) const
{
    if (index < 0 || index >= ColumnCount())
        return nullptr;
    return m_columns[static_cast<size_t>(index)].get();
}

std::unique_ptr<TRadek> TSoubor::MakeRow(const std::string &text) const
{
    auto row = std::make_unique<TRadek>(ColumnCount());
    row->FillDefaults(m_columns);
    row->SetText(text, m_columns);
    return row;
}

TRadek &TSoubor::AddRow(int index, const std::string &text)
{
    auto row = MakeRow(text);
    TRadek &added = *row;
    if (index != -1 && index >= 0 && index < RowCount())
        m_rows.insert(m_rows.begin() + index, std::move(row));
    else
        m_rows.push_back(std::move(row));
    return added;
}

void TSoubor::DeleteRow(int index)
{
    if (index >= 0 && index < RowCount())
        m_rows.erase(m_rows.begin() + index);
}

void TSoubor::ClearRows()
{
    m_rows.clear();
}

void TSoubor::ReplaceRows(std::vector<std::unique_ptr<TRadek>> rows)
{
    m_rows = std::move(rows);
}

void TSoubor::Renumber(int from)
{
    if (!Numbered)
        return;
    for (int r = std::max(from, 0); r < RowCount(); ++r) {
        TRadek &row = *m_rows[static_cast<size_t>(r)];
        const std::string number = std::to_string(r + 1);
        if (row.CellCount() > 0 && row.CellView(0) != number)
            row.SetCell(0, number);
    }
}

int TSoubor::CheckKeyOrder(bool partialPLU) const
{
    if ((Number == RegisterFile::Plu && partialPLU) || KeyColumn == -1 || m_rows.empty())
        return 0;
    const TSloupec *column = GetColumn(KeyColumn);
    const bool hex = column && column->Type == TSloupec::TypeHex;
    std::int64_t previous = KeyValue(m_rows[0]->GetCell(KeyColumn), hex);
    for (int i = 1; i < RowCount(); ++i) {
        const std::int64_t key = KeyValue(m_rows[static_cast<size_t>(i)]->GetCell(KeyColumn), hex);
        if (key == previous)
            return i;
        if (key < previous)
            return -i;
        previous = key;
    }
    return 0;
}

bool TSoubor::Validate(int &code, int &row, int &column)
{
    code = 0;
    row = -1;
    column = -1;
    if (!ResetFlag && Number == RegisterFile::ClerkRights) {
        // The register expects every clerk's rights, so the file is completed first.
        while (RowCount() < MaxRows)
            AddRow(-1, "").SetCell(1, std::string(14, '0'));
        for (int i = 0; i < RowCount(); ++i)
            Row(i).SetCell(0, std::to_string(i + 1));
    }
    if (SystemTable && m_rows.empty()) {
        code = 6;
        return false;
    }
    if (!ResetFlag && Number == RegisterFile::TcpIp) {
        for (const auto &r : m_rows)
            for (std::string_view cell : r->Cells())
                if (cell.empty()) {
                    code = 2;
                    return false;
                }
    }
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            const TSloupec &col = *m_columns[static_cast<size_t>(c)];
            const std::string text = Row(r).GetCell(c);
            const bool tooLong = static_cast<int>(text.size()) > col.TextWidth(false);
            int found = 0;
            switch (col.Type) {
            case TSloupec::TypeBcd:
            case TSloupec::TypeHex:
                found = tooLong ? 1 : !col.IsValidValue(text) ? 2 : 0;
                break;
            case TSloupec::TypeBinary:
                found = !col.IsValidValue(text) ? 2 : !col.ValueFits(text) ? 1 : 0;
                break;
            case TSloupec::TypeDecimal:
                found = tooLong ? 3 : !col.IsValidValue(text) ? 4 : !col.ValueFits(text) ? 3 : 0;
                break;
            case TSloupec::TypeText:
                found = tooLong ? 5 : 0;
                break;
            default:
                break;
            }
            if (found) {
                code = found;
                row = r;
                column = c;
                return false;
            }
        }
    }
    return true;
}

TValidationResult TSoubor::Validate()
{
    TValidationResult result;
    Validate(result.Code, result.Row, result.Column);
    return result;
}

std::vector<int> TSoubor::ValidationMessageIds(int code)
{
    switch (code) {
    case 1:
        return {89};
    case 2:
        return {90};
    case 3:
        return {91};
    case 4:
        return {92, 93};
    case 5:
        return {94, 95};
    case 6:
        return {96, 826};
    default:
        return {};
    }
}

int TSoubor::TextStartColumn() const
{
    const bool keepsNumber = Number == RegisterFile::Departments ||
                             Number == RegisterFile::DepartmentGroups || Number == RegisterFile::LinkPlu ||
                             Number == RegisterFile::GroupPlu || Number == RegisterFile::LinkPluStock;
    return (Editable && !keepsNumber) ? 1 : 0;
}

std::string TSoubor::ReadTextBlock(int start, int length) const
{
    if (length <= 0)
        return {};
    if (start < 1)
        return std::string(static_cast<size_t>(length), '0');
    std::string text;
    size_t position = 1; // position of the current row's first character
    for (const auto &row : m_rows) {
        if (text.size() >= static_cast<size_t>(length))
            break;
        const std::string cell = row->GetCell(1);
        const size_t end = position + cell.size(); // one past the row's last position
        if (end > static_cast<size_t>(start)) {
            const size_t from =
                static_cast<size_t>(start) > position ? static_cast<size_t>(start) - position : 0;
            text += cell.substr(from, static_cast<size_t>(length) - text.size());
        }
        position = end;
    }
    return text;
}

bool TSoubor::WriteTextBlock(const std::string &text, int start)
{
    if (start < 1)
        return text.empty();
    size_t used = 0;
    size_t position = 1;
    for (auto &row : m_rows) {
        if (used >= text.size())
            break;
        std::string cell = row->GetCell(1);
        const size_t end = position + cell.size();
        if (end > static_cast<size_t>(start)) {
            const size_t from =
                static_cast<size_t>(start) > position ? static_cast<size_t>(start) - position : 0;
            const size_t count = std::min(cell.size() - from, text.size() - used);
            cell.replace(from, count, text, used, count);
            used += count;
            row->SetCell(1, cell);
        }
        position = end;
    }
    return used >= text.size();
}
