#pragma once

#include "model/files/TSloupec.h"

#include <string>
#include <vector>

// Why a text from outside (import, paste, the cell editor) cannot become a cell: the row's
// text form ends every cell with "|", and the data file writes its field separator in
// place of "|", so neither may stand inside a cell.
enum class TCellTextFault { None, RowSeparator, FieldSeparator };

// One row of a register file: a cell text (code page 1250) per column and the mark that
// the transfer sets once the register has taken the row. Owned by its TSoubor.
class TRadek {
public:
    explicit TRadek(int count = 0);
    TRadek(const TRadek &other) = default;
    TRadek &operator=(const TRadek &other) = default;

    bool Sent = false;

    int CellCount() const { return static_cast<int>(m_cells.size()); }
    const std::vector<std::string> &Cells() const { return m_cells; }

    // Empty text outside the row.
    std::string GetCell(int index) const;
    // The cell followed by blanks up to width characters (never cut).
    std::string GetCellPadded(int index, int width) const;
    // Outside the row nothing changes and the communication log says so.
    void SetCell(int index, const std::string &text);

    void FillDefaults(const TColumnList &columns);
    // Appends default cells until there is one per column.
    void Extend(const TColumnList &columns);

    // Cells from the "|"-terminated text form, cut to the column's text kind.
    void SetText(const std::string &text, const TColumnList &columns);
    // Cells from start on, each followed by "|".
    std::string GetText(int start = 0) const;

    // Every character of cells first..last is "0", " " or "." (true when first > last).
    bool IsBlankRange(int first, int last) const;
    // Same cells, exactly; a difference is written to the communication log.
    bool SameAs(const TRadek &other) const;

    // The check for outside input; fieldSeparator is the data file's separator of the file
    // set ("|" when there is none).
    static TCellTextFault CheckCellText(const std::string &text, char fieldSeparator = '|');
    // Message for the user (code page 1250); empty for TCellTextFault::None.
    static std::string CellTextFaultMessage(TCellTextFault fault, char fieldSeparator = '|');
    // UI string of that message; its "%s" takes the character.
    static constexpr int CellTextFaultStringId = 1907;

private:
    std::vector<std::string> m_cells;
};
