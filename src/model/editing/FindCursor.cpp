#include "model/editing/FindCursor.h"

#include "platform/CzechCase.h"

void FindCursor::Start(const std::string &text, bool caseSensitive, bool inColumn, int selectedColumn,
                       int lastColumn)
{
    Text = text;
    CaseSensitive = caseSensitive;
    InColumn = inColumn;
    Row = 0;
    Column = inColumn ? selectedColumn : lastColumn;
    m_upperText = UpperCaseCz(text);
}

bool FindCursor::Matches(const std::string &cellText) const
{
    if (CaseSensitive)
        return cellText.find(Text) != std::string::npos;
    return UpperCaseCz(cellText).find(m_upperText.empty() ? UpperCaseCz(Text) : m_upperText) != std::string::npos;
}

bool FindCursor::Next(const CellText &cell, int lastRow, int firstColumn, int lastColumn)
{
    if (m_upperText.empty())
        m_upperText = UpperCaseCz(Text);
    for (;;) {
        if (InColumn) {
            ++Row;
        } else if (++Column > lastColumn) {
            ++Row;
            Column = firstColumn;
        }
        if (Row > lastRow)
            return false;
        if (Matches(cell(Row, Column)))
            return true;
    }
}
