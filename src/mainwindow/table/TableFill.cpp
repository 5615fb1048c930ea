/*
 * Builds a register file's table view without the grid: the caption from file number and model
 * name, and rows renumbered with empty cells of an editable file filled from their column defaults
 * while progress is reported. It also gives the text shown for a cell, where keyed names win for
 * two files, and a remembered cursor clamped to the grid. Every function is static and uses only
 * what it is given. PrepareRows writes into the file; the others only read.
 */
#include "mainwindow/table/TableFill.h"

#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"

#include <algorithm>

std::string TableFill::Caption(const TSoubor &file, const std::string &model)
{
    // Only the kitchen-files number together with one of these five exact model names gets the
    // language text appended after a space; any other file or model keeps the plain name.
    if (file.Number == RegisterFile::KitchenFiles &&
        (model == "ECR 512T/512TF" || model == "ECR 514T/514TF" || model == "ECR 707T/707TF" ||
         model == "ECR 708T/708TF" || model == "ECR 702T/702TF"))
        return file.Name + " " + LoadLangString(897);
    return file.Name;
}

namespace {

// The first empty cell of from..count-1, or count; one walk along the row.
int FirstEmptyCell(const TRadek &row, int from, int count)
{
    // Walks the row's cells view once and stops at count even when the row is longer; returning
    // count ends the caller's loop. Example: cells "1","","x","" with from 2 and count 4 give 3.
    int c = 0;
    for (std::string_view cell : row.Cells()) {
        if (c >= count)
            break;
        if (c >= from && cell.empty())
            return c;
        ++c;
    }
    return count;
}

} // namespace

void TableFill::PrepareRows(TSoubor &file, const TProgressFn &progress)
{
    // Log lines are made only when there is a log: a PLU table has 30000 rows.
    const bool log = file.Number == RegisterFile::Plu && CommLog::Current().Enabled();
    const int rows = file.RowCount();
    const int columns = file.ColumnCount();
    file.Renumber();
    for (int r = 0; r < rows; ++r) {
        TRadek &row = file.Row(r);
        if (log)
            WriteCommLog("PLU Radek: " + std::to_string(r + 1));
        if (file.Editable) {
            // The fill covers only cells present in both the row and the column list, so a short
            // row gets no new cells and GetColumn is never asked for a column past the file's.
            const int count = std::min(columns, row.CellCount());
            // Each search resumes after the cell just filled. Example: 5 columns, a row of 4 cells
            // with cells 1 and 3 empty: fills 1, then 3, then the search returns 4 and the loop
            // ends.
            for (int c = FirstEmptyCell(row, 0, count); c < count; c = FirstEmptyCell(row, c + 1, count)) {
                const std::string value = file.GetColumn(c)->DefaultText();
                if (log) {
                    WriteCommLog("PLU Nastavuji def. text do sl. " + std::to_string(c));
                    WriteCommLog("PLU Sloupec " + std::to_string(c) + ": " + value);
                }
                row.SetCell(c, value);
            }
        }
        // Gets the zero-based row and the total, so the last call is (rows-1, rows); with no rows
        // it is never called.
        if (progress)
            progress(r, rows);
    }
    if (file.Number == RegisterFile::Plu)
        WriteCommLog("PLU Tabulka hotova");
}

std::string TableFill::CellText(const TSoubor &file, const TSoubory *set, int row, int column)
{
    const TRadek &record = file.Row(row);
    if (column == 0 && set != nullptr &&
        (file.Number == RegisterFile::PercentKeys || file.Number == RegisterFile::PassCodes)) {
        // Percent keys number rows from 1; pass codes start at 3 in a fiscal set, so row 0 there
        // looks up "PW" with 3 padded to two digits.
        const int number = file.Number == RegisterFile::PercentKeys ? row + 1 : row + (set->Fiscal ? 3 : 1);
        const std::string key =
            (file.Number == RegisterFile::PercentKeys ? "PS" : "PW") + ZeroPadInt(number, 2);
        std::string text = set->FindKeyedText(key);
        // Only column 0 with a set given is looked up; an empty keyed text falls back to the
        // stored cell.
        if (!text.empty())
            return text;
    }
    return record.GetCell(column);
}

std::optional<TableFill::Cell> TableFill::RestoreCursor(int row, int column, int rowCount, int columnCount,
                                                        int fixedRows, int fixedColumns)
{
    // No cursor when the remembered cell lies in the title rows or leading columns, or the grid
    // has no data rows or columns; otherwise it is clamped to the last row and column. Example:
    // row 50, column 2 in a grid of 10 rows and 5 columns, one fixed of each, gives (9, 2).
    if (row < fixedRows || column < fixedColumns || rowCount <= fixedRows || columnCount <= fixedColumns)
        return std::nullopt;
    return Cell{std::min(row, rowCount - 1), std::min(column, columnCount - 1)};
}
