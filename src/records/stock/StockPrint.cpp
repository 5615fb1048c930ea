/*
 * Turns the stock list's grid of texts into a PrintText markup script for one of three print
 * variants. Columns chooses the grid columns a variant prints and Blank decides which cells print
 * empty; Build consults both while it writes the table layout, the heading row and one row per
 * card. Cells are read through a bounds-checked lambda, so short rows print empty cells instead of
 * failing.
 */
#include "records/stock/StockPrint.h"

#include "records/print/PrintHelpers.h"
#include "records/stock/StockBook.h"

std::vector<int> StockPrint::Columns(int variant)
{
    switch (variant) {
    case 1:
        return {0, 1, 2, 7};
    case 2:
        return {0, 1, 2, 3, 4, 5, 7};
    default:
        // Any variant other than 1 or 2 prints all ten columns.
        return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
}

bool StockPrint::Blank(int variant, int column, const std::string &text, const std::string &zeroText)
{
    switch (variant) {
    case 1:
        // The inventory sheet leaves the physical stock empty only where it reads exactly as
        // zeroText, so a counted value still prints.
        return column == StockBook::PhysicalColumn && text == zeroText;
    case 2:
        // The hand-over always leaves the physical stock empty, and leaves receipts and sales
        // empty when they read as zero.
        return column == StockBook::PhysicalColumn ||
               ((column == StockBook::ReceiptsColumn || column == StockBook::SalesColumn) && text == zeroText);
    default:
        return false;
    }
}

PrintText StockPrint::Build(int variant, const std::vector<std::vector<std::string>> &grid, const std::string &title,
                            const std::string &productName, const std::string &zeroText,
                            const RowProgress &progress)
{
    const std::vector<int> columns = Columns(variant);
    const auto cell = [&grid](size_t row, int column) -> std::string {
        if (row >= grid.size() || column < 0 || static_cast<size_t>(column) >= grid[row].size())
            return {};
        return grid[row][static_cast<size_t>(column)];
    };
    PrintText text;
    text.Add("TSKS1");
    text.Add("[" + productName + " - " + title + "][TB0W100[CCW100]PF-01[[" + PrintedByText() + " " + productName +
             "][#PP/#PT][#DT #TM]]");
    text.Add("[[~+04B~" + title + "]]");
    text.Add("[[ ]]");
    text.Add("[[[TB2W100H[LCWMIN,LCWMAX000,LCWMIN");
    // Columns 0 to 2 already have their layout specs above, so each printed quantity column (index
    // 3 or more) adds one right-aligned spec and keeps the spec count equal to the printed
    // columns.
    for (const int c : columns)
        if (c >= 3)
            text.Add(",RCWMIN");
    text.Add("]");
    text.Add("[CC,CC,CC");
    for (const int c : columns)
        if (c >= 3)
            text.Add(",CC");
    text.Add("]");
    text.Add("[H0");
    for (const int c : columns)
        text.Add("[~-01I~" + cell(0, c) + "]");
    text.Add("]");
    // Row 0 holds the headings printed above, so card rows start at 1, and that grid row is what
    // progress receives.
    for (size_t row = 1; row < grid.size(); ++row) {
        text.Add("[");
        for (const int c : columns) {
            const std::string value = cell(row, c);
            text.Add(Blank(variant, c, value, zeroText) ? "[]" : "[" + value + "]");
        }
        text.Add("]");
        if (progress)
            progress(static_cast<int>(row));
    }
    text.Add("]]]");
    text.Add("]");
    return text;
}
