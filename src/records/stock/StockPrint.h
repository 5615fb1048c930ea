#pragma once

#include "records/print/PrintText.h"

#include <functional>
#include <string>
#include <vector>

// The three prints of the stock list, built from the list's texts as they stand: 1 the
// inventory sheet (number, name, unit and an empty physical-stock column to fill in by hand),
// 2 the shift hand-over (opening stock to sales and the physical stock to fill in), 3 the
// settlement overview (every column). Texts are code page 1250.
class StockPrint {
public:
    // Called after each printed row with its grid row (the progress window moves).
    using RowProgress = std::function<void(int gridRow)>;

    // grid: row 0 the headings, then one row of ten texts per card. title: UI 937, 938 or
    // 939; productName: UI 236; zeroText: 0 in the quantity format ("0.000" or "0,000").
    static PrintText Build(int variant, const std::vector<std::vector<std::string>> &grid, const std::string &title,
                           const std::string &productName, const std::string &zeroText,
                           const RowProgress &progress = {});
    // The grid columns a variant prints.
    static std::vector<int> Columns(int variant);
    // True when the cell prints as an empty cell.
    static bool Blank(int variant, int column, const std::string &text, const std::string &zeroText);
};
