#include "model/editing/ClipboardBlock.h"

#include "model/editing/CellEditRules.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"

namespace {

// The record behind a grid cell of a file column; null for a title row, a row without a
// record or an extra column.
TRadek *RecordAt(TSoubor &file, int gridRow, int gridColumn)
{
    if (gridRow < 1 || gridRow > file.RowCount() || gridColumn < 0 || gridColumn >= file.ColumnCount())
        return nullptr;
    return &file.Row(gridRow - 1);
}

bool SetIfDifferent(TRadek &row, int column, const std::string &text)
{
    if (row.GetCell(column) == text)
        return false;
    row.SetCell(column, text);
    return true;
}

} // namespace

void ClipboardBlock::Copy(const TSoubor &file, const GridRect &selection)
{
    m_width = std::max(0, selection.Width());
    m_height = std::max(0, selection.Height());
    m_cells.assign(static_cast<size_t>(m_width), std::vector<std::string>(static_cast<size_t>(m_height)));
    for (int c = 0; c < m_width; ++c) {
        for (int r = 0; r < m_height; ++r) {
            const int row = selection.Top + r;
            const int column = selection.Left + c;
            if (row >= 1 && row <= file.RowCount() && column >= 0 && column < file.ColumnCount())
                m_cells[static_cast<size_t>(c)][static_cast<size_t>(r)] = file.Row(row - 1).GetCell(column);
        }
    }
}

bool ClipboardBlock::Cut(TSoubor &file, const GridRect &selection)
{
    Copy(file, selection);
    return Clear(file, selection);
}

bool ClipboardBlock::Clear(TSoubor &file, const GridRect &selection)
{
    bool changed = false;
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        for (int column = selection.Left; column <= selection.Right; ++column) {
            if (TRadek *record = RecordAt(file, row, column))
                changed |= SetIfDifferent(*record, column, CellEditRules::DefaultText(file.GetColumn(column)));
        }
    }
    return changed;
}

ClipboardBlock::PasteResult ClipboardBlock::Paste(TSoubor &file, const GridRect &selection, char fieldSeparator,
                                                  int &refusedTexts, bool &changed) const
{
    refusedTexts = 0;
    changed = false;
    if (IsEmpty())
        return PasteResult::Empty;
    if (selection.Width() <= 0 || selection.Height() <= 0 || selection.Width() % m_width != 0 ||
        selection.Height() % m_height != 0)
        return PasteResult::SizeRefused;
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        for (int column = selection.Left; column <= selection.Right; ++column) {
            TRadek *record = RecordAt(file, row, column);
            if (record == nullptr)
                continue;
            const std::string &value = At((column - selection.Left) % m_width, (row - selection.Top) % m_height);
            const TSloupec *description = file.GetColumn(column);
            if (TRadek::CheckCellText(value, fieldSeparator) != TCellTextFault::None) {
                ++refusedTexts;
                continue;
            }
            changed |= SetIfDifferent(*record, column, CellEditRules::PastedValue(description, value));
        }
    }
    return PasteResult::Pasted;
}
