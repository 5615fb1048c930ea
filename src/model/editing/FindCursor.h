#pragma once

#include <functional>
#include <string>

// Find and find next over a grid: the search starts after the last match (the first one at
// grid row 1) and walks the cells row by row, or down one column. Without case sensitivity
// both texts are compared upper-cased by the Czech table.
class FindCursor {
public:
    // Text of a grid cell, code page 1250.
    using CellText = std::function<std::string(int gridRow, int gridColumn)>;

    std::string Text;
    bool CaseSensitive = false;
    bool InColumn = false;
    int Row = 0;
    int Column = 0;

    // A new search: from before grid row 1; in the selected column, or across the rows
    // (starting past lastColumn, so the first step goes to row 1).
    void Start(const std::string &text, bool caseSensitive, bool inColumn, int selectedColumn, int lastColumn);
    // Steps to the next matching cell up to lastRow; false at the end (Row/Column then lie past
    // the last row). firstColumn is the first column that is not fixed.
    bool Next(const CellText &cell, int lastRow, int firstColumn, int lastColumn);
    bool Matches(const std::string &cellText) const;

private:
    std::string m_upperText;
};
