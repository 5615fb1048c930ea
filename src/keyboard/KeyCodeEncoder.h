#pragma once

#include <string>
#include <utility>

// The pages of the key-function picker, each a kind of key code.
enum class KeyFunctionPage { Function, PLU, Department, Kitchen, Tender, Clerk, HsPLU };

// The largest number of each kind the picker offers (from the key-function catalogue; the PLU
// limit is 999 unless the keyboard is in four-digit PLU mode).
struct KeyCodeLimits {
    int PLU = 999;
    int Department = 99;
    int Clerk = 99;
    int Group = 99;
    int Kitchen = 30;
    int Tender = 30;
};

// What the picker shows for a code: the page in front and the entry on it. Number is the
// function's code byte (Function), the grid number (PLU, Department, Clerk, HsPLU) or the list
// item index (Kitchen, Tender); Selected is false when only the page is chosen.
struct KeyFunctionSelection {
    KeyFunctionPage Page = KeyFunctionPage::Function;
    int Number = 0;
    bool Selected = false;
};

// Writes the register's four-character key codes from the picker's choice, the other way
// round from KeyCodeMeaning, and reads them back into a choice. The grids of the picker number
// their cells 1.. row by row, ten a row, with the tens in the fixed column 0.
class KeyCodeEncoder {
public:
    // The code of number n on the page; empty when n lies outside the page's range (PLU
    // 1..999, or 1..limit in four-digit mode; grids 1..limit; kitchen items 0..limit-1, tender
    // items 0..limit-2; function codes 0..255).
    static std::string Encode(KeyFunctionPage page, int n, bool fourDigit, const KeyCodeLimits &limits);
    // The page and entry of a code; a code that is not four characters, or names no page,
    // gives the function page with nothing selected.
    static KeyFunctionSelection Decode(const std::string &code, bool fourDigit);

    // The number of a grid cell: column 0 the tens ((row - 1) x 10; row 0 -1), other columns
    // column + (row - 1) x 10, in row 0 the column itself.
    static int CellToIndex(int row, int column);
    // The cell of number n: row n / 10 + 1 and column n % 10, a multiple of ten in column 10
    // of row n / 10. (row, column)
    static std::pair<int, int> IndexToCell(int n);
};
