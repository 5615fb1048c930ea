#pragma once

#include "records/print/GridSnapshot.h"
#include "records/print/PrintText.h"

#include <functional>
#include <string>

// Builds the print of the table shown in the data grid: landscape ("PH") for the PLU table,
// portrait ("PV") for every other file; a register table as a table with a heading row and
// column widths in proportion to the grid's, a report as a table of narrow columns with its
// heading rows ("~L") set off. Every "^" of a cell prints as a blank.
class TablePrintBuilder {
public:
    // Called after each data row with the grid row just added (the progress window moves).
    using RowProgress = std::function<void(int gridRow)>;

    // productName: UI 236, code page 1250.
    static PrintText Build(const GridSnapshot &grid, const std::string &productName,
                           const RowProgress &progress = {});

    // The width code of a grid column in a table with a heading row: "MIN" for a fixed column,
    // else the column's share of total in per cent, truncated, as three digits ("000" when the
    // total is 0).
    static std::string WidthCode(int width, int total, bool fixed);
};
