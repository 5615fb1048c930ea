#include "model/files/TRadek.h"

#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"

TRadek::TRadek(int count) : m_cells(static_cast<size_t>(count > 0 ? count : 0)) {}

std::string TRadek::GetCell(int index) const
{
    if (index < 0 || index >= CellCount())
        return {};
    return m_cells[static_cast<size_t>(index)];
}

std::string TRadek::GetCellPadded(int index, int width) const
{
    std::string text = GetCell(index);
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.resize(static_cast<size_t>(width), ' ');
    return text;
}

void TRadek::SetCell(int index, const std::string &text)
{
    if (index < 0 || index >= CellCount()) {
        WriteCommLog("ZADAVANO DO SLOUPCE, KTERY NEEXISTUJE!!!");
        return;
    }
    m_cells[static_cast<size_t>(index)] = text;
}

void TRadek::FillDefaults(const TColumnList &columns)
{
    for (size_t i = 0; i < m_cells.size() && i < columns.size(); ++i)
        m_cells[i] = columns[i]->DefaultText();
}

void TRadek::Extend(const TColumnList &columns)
{
    while (m_cells.size() < columns.size())
        m_cells.push_back(columns[m_cells.size()]->DefaultText());
}

void TRadek::SetText(const std::string &text, const TColumnList &columns)
{
    // Each cell is taken where it lies in the text: a data file's rows come through here.
    size_t cell = 0;
    size_t from = 0;
    for (size_t end = text.find('|'); end != std::string::npos && cell < m_cells.size();
         from = end + 1, end = text.find('|', from), ++cell) {
        size_t length = end - from;
        const int limit = cell < columns.size() ? columns[cell]->TextKindLimit() : -1;
        if (limit >= 0 && length > static_cast<size_t>(limit))
            length = static_cast<size_t>(limit);
        m_cells[cell].assign(text, from, length);
    }
}

std::string TRadek::GetText(int start) const
{
    std::string text;
    for (size_t i = static_cast<size_t>(start > 0 ? start : 0); i < m_cells.size(); ++i) {
        text += m_cells[i];
        text += '|';
    }
    return text;
}

bool TRadek::IsBlankRange(int first, int last) const
{
    for (int i = first; i <= last; ++i)
        for (char c : GetCell(i))
            if (c != '0' && c != ' ' && c != '.')
                return false;
    return true;
}

bool TRadek::SameAs(const TRadek &other) const
{
    if (m_cells == other.m_cells)
        return true;
    WriteCommLog("COMPARE - Rozdilne radky");
    WriteCommLog(GetText());
    WriteCommLog(other.GetText());
    return false;
}

TCellTextFault TRadek::CheckCellText(const std::string &text, char fieldSeparator)
{
    if (text.find('|') != std::string::npos)
        return TCellTextFault::RowSeparator;
    if (fieldSeparator != '\0' && text.find(fieldSeparator) != std::string::npos)
        return TCellTextFault::FieldSeparator;
    return TCellTextFault::None;
}

std::string TRadek::CellTextFaultMessage(TCellTextFault fault, char fieldSeparator)
{
    if (fault == TCellTextFault::None)
        return {};
    std::string text = LoadLangString(CellTextFaultStringId);
    if (text.empty())
        text = "A text must not contain the character \"%s\".";
    const std::string character(1, fault == TCellTextFault::RowSeparator ? '|' : fieldSeparator);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, character);
    return text;
}
