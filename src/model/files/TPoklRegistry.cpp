#include "model/files/TPoklRegistry.h"

#include "model/files/TSoubor.h"

#include <algorithm>

TPoklRegistry::TPoklRegistry(int rowCount)
    : m_rowCount(rowCount > 0 ? rowCount : 0), m_digitSets(static_cast<size_t>(m_rowCount) * 2, 0xFF)
{}

TPoklRegistr &TPoklRegistry::Add(const TPoklRegistr &item)
{
    m_switches.push_back(item);
    return m_switches.back();
}

void TPoklRegistry::Clear()
{
    m_switches.clear();
}

void TPoklRegistry::Assign(const TPoklRegistry &other)
{
    if (&other == this)
        return;
    m_rowCount = other.m_rowCount;
    m_digitSets.assign(static_cast<size_t>(m_rowCount) * 2, 0xFF);
    m_switches.clear();
    for (const TPoklRegistr &item : other.m_switches)
        m_switches.push_back(item.CreateCopy());
}

void TPoklRegistry::ReadChecks(const TSoubor &file)
{
    for (TPoklRegistr &item : m_switches) {
        if (item.Row < 1 || item.Row > file.RowCount())
            continue;
        const std::string cell = file.Row(item.Row - 1).GetCell(1);
        const char c = item.Position >= 1 && item.Position <= cell.size() ? cell[item.Position - 1] : '\0';
        item.Checked = item.IsOnDigit(c);
    }
}

void TPoklRegistry::WriteChecks(TSoubor &file)
{
    m_digitSets.assign(static_cast<size_t>(m_rowCount) * 2, 0xFF);
    for (const TPoklRegistr &item : m_switches) {
        if (item.Row < 1 || item.Row > m_rowCount || item.Position < 1 || item.Position > 2)
            continue;
        std::uint8_t &set = m_digitSets[static_cast<size_t>(item.Row - 1) * 2 + (item.Position - 1)];
        if (!item.Checked)
            set &= static_cast<std::uint8_t>(~item.OnSet);
        else if (item.OnSet != 0)
            set &= item.OnSet;
    }
    const int rows = std::min(m_rowCount, file.RowCount());
    for (int r = 0; r < rows; ++r) {
        std::string digits;
        for (int p = 0; p < 2; ++p) {
            const std::uint8_t set = m_digitSets[static_cast<size_t>(r) * 2 + p];
            char digit = '0';
            for (int d = 0; d <= 7; ++d)
                if (set & (1u << d)) {
                    digit = static_cast<char>('0' + d);
                    break;
                }
            digits += digit;
        }
        file.Row(r).SetCell(1, digits);
    }
}
