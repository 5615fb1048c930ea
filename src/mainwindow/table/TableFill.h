#pragma once

#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"

#include <optional>
#include <string>

class TSoubory;

// The rules of showing a register file as a table, apart from the grid: the caption, the rows
// renumbered and completed with their column defaults (written back into the file, the set is
// not marked modified), the keyed names of files 10 and 11 and the restored cursor.
class TableFill {
public:
    // Name shown above the table; file 43 of the restaurant models gets a note.
    static std::string Caption(const TSoubor &file, const std::string &modelName);
    // File 6 gets one extra column ("Nastavení") behind its own.
    static int ExtraColumns(const TSoubor &file) { return file.Number == RegisterFile::Clerks ? 1 : 0; }
    // Renumbers a numbered file (cell 0 = row + 1) and fills empty cells of an editable file with
    // their column default. progress gets (row, rows).
    static void PrepareRows(TSoubor &file, const TProgressFn &progress = {});
    // Text shown for a cell: the keyed names "PSnn" of file 10 and "PWnn" of file 11 in column 0,
    // else the cell itself. A missing keyed text shows the cell.
    static std::string CellText(const TSoubor &file, const TSoubory *set, int row, int column);

    // The grid cell (row 0 = title row) to select on return to a file, or none.
    struct Cell {
        int Row = 0;
        int Column = 0;
        bool operator==(const Cell &) const = default;
    };
    static std::optional<Cell> RestoreCursor(int rememberedRow, int rememberedColumn, int rowCount,
                                             int columnCount, int fixedRows, int fixedColumns);
};
