#pragma once

#include <string>
#include <vector>

// The table in front of the user as the table print needs it, taken from the data grid: what the
// grid shows, in grid coordinates. A register table has one title row (grid row 0, the column
// captions) and, when the file has fixed columns, fixed leading columns; a report has neither.
struct GridSnapshot {
    int FileNumber = 0;
    std::string FileName; // code page 1250
    int FixedRows = 0;    // 1 for a register table (the title row), 0 for a report
    int FixedColumns = 0; // grid columns painted fixed, counted from column 0
    // Columns the register file itself has; any further grid columns are extra display columns.
    int FileColumns = 0;
    std::vector<int> Widths;       // pixels, one per grid column
    std::vector<bool> TextColumns; // per grid column: a text column (left aligned)
    // Cells as the grid shows them (code page 1250, carets kept), one vector per grid row, each
    // as long as Widths; row 0 is the title row when FixedRows is 1.
    std::vector<std::vector<std::string>> Cells;

    int ColumnCount() const { return static_cast<int>(Widths.size()); }
    int RowCount() const { return static_cast<int>(Cells.size()); }
};
