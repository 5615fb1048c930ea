/*
 * Writes a grid snapshot as print markup. Build adds the page frame and title, then sends grids
 * with fixed rows and at least one row to AddTable, sized by WidthCode from the grid's widths, and
 * all others to AddReport. Both layouts emit cells through CellOf and AppendCell and call progress
 * after each data row.
 */
#include "records/print/TablePrintBuilder.h"

#include "model/files/RegisterFileNo.h"
#include "records/print/PrintHelpers.h"

#include <algorithm>

namespace {

// Appends "[" prefix text "]" with every "^" of the text a blank.
void AppendCell(std::string &line, const std::string &prefix, const std::string &text, size_t from = 0)
{
    line += '[';
    line += prefix;
    const size_t start = line.size();
    // from is clamped to the text's length so a short cell appends nothing; the replace starts
    // after the prefix, so only the cell's own carets become blanks.
    line.append(text, std::min(from, text.size()));
    std::replace(line.begin() + static_cast<std::ptrdiff_t>(start), line.end(), '^', ' ');
    line += ']';
}

const std::string &CellOf(const GridSnapshot &grid, int row, int column)
{
    // Static so the returned reference stays valid; a row shorter than the column count prints
    // empty cells, but row must lie within Cells.
    static const std::string empty;
    const auto &cells = grid.Cells[static_cast<size_t>(row)];
    return column < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column)] : empty;
}

bool IsText(const GridSnapshot &grid, int column)
{
    return column < static_cast<int>(grid.TextColumns.size()) &&
           grid.TextColumns[static_cast<size_t>(column)];
}

// A report: narrow columns and one that takes the rest; heading rows underlined.
void AddReport(PrintText &text, const GridSnapshot &grid, const TablePrintBuilder::RowProgress &progress)
{
    std::string columns = "[[[TB0W100[";
    for (int c = 0; c < grid.ColumnCount(); ++c)
        columns += IsText(grid, c) ? "LCWMIN," : "RCWMIN,";
    columns += "LCWMAX000]";
    text.Add(columns);
    for (int r = 0; r < grid.RowCount(); ++r) {
        // rfind from 0 tests for a "~L" prefix; such a row drops those two characters from its
        // first cell and gets "~E02~" before every cell.
        const bool heading = CellOf(grid, r, 0).rfind("~L", 0) == 0;
        const std::string prefix = heading ? "~E02~" : "";
        std::string line = "[";
        for (int c = 0; c < grid.ColumnCount(); ++c)
            AppendCell(line, prefix, CellOf(grid, r, c), heading && c == 0 ? 2 : 0);
        line += "[]]";
        text.Add(std::move(line));
        if (progress)
            progress(r);
    }
}

// A register table: a heading row of the captions, widths in proportion to the grid's.
void AddTable(PrintText &text, const GridSnapshot &grid, const TablePrintBuilder::RowProgress &progress)
{
    const int fileColumns = std::min(grid.FileColumns, grid.ColumnCount());
    long long total = 0;
    // Only the first fileColumns widths make up the total, negatives counted as 0; later columns
    // are still coded against it.
    for (int c = 0; c < fileColumns; ++c)
        total += std::max(0, grid.Widths[static_cast<size_t>(c)]);
    std::string columns = "[[[TB2W100H[";
    std::string alignments = "[";
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        const bool left = IsText(grid, c);
        if (c > 0) {
            columns += ",";
            alignments += ",";
        }
        columns += left ? "LCW" : "RCW";
        columns += TablePrintBuilder::WidthCode(grid.Widths[static_cast<size_t>(c)], static_cast<int>(total),
                                                c < grid.FixedColumns);
        alignments += left ? "LC" : "RC";
    }
    text.Add(columns + "]");
    text.Add(alignments + "]");
    text.Add("D[FTFBW050]");
    std::string heading = "[H0";
    for (int c = 0; c < grid.ColumnCount(); ++c)
        heading += "[~I~" + CellOf(grid, 0, c) + "]";
    text.Add(heading + "]");
    // Row 0 supplies the captions whatever FixedRows is; data starts after the fixed rows, and
    // only the first data row opens with "[D".
    for (int r = grid.FixedRows; r < grid.RowCount(); ++r) {
        std::string line = r == grid.FixedRows ? "[D" : "[";
        for (int c = 0; c < grid.ColumnCount(); ++c)
            AppendCell(line, {}, CellOf(grid, r, c));
        line += ']';
        text.Add(std::move(line));
        if (progress)
            progress(r);
    }
}

} // namespace

std::string TablePrintBuilder::WidthCode(int width, int total, bool fixed)
{
    if (fixed)
        return "MIN";
    if (total <= 0 || width <= 0)
        return "000";
    // Widened before multiplying so width*100 cannot overflow int; for example width 33 of total
    // 120 gives 3300/120 = 27, "027".
    return IntToStrZero(static_cast<long long>(width) * 100 / total, 3);
}

PrintText TablePrintBuilder::Build(const GridSnapshot &grid, const std::string &productName,
                                   const RowProgress &progress)
{
    PrintText text;
    text.Add("TSKS1");
    text.Add(grid.FileNumber == RegisterFile::Plu ? "PH" : "PV");
    text.Add("[" + productName + " - " + grid.FileName + "][TB0W100[CCW100]PF-01[[" + PrintedByText() + " " +
             productName + "][#PP/#PT][#DT #TM]]");
    text.Add("[[~+04B~" + grid.FileName + "]]");
    text.Add("[[ ]]");
    if (grid.FixedRows > 0 && grid.RowCount() > 0)
        AddTable(text, grid, progress);
    else
        AddReport(text, grid, progress);
    // These close the three brackets of the layout's column line, then the one the page-frame line
    // leaves open at "[TB0W100".
    text.Add("]]]");
    text.Add("]");
    return text;
}
