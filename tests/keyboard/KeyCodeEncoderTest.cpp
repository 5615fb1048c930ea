// The key-function picker's codes both ways, and the numbering of its grid cells.

#include "keyboard/KeyCodeEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each code must encode from the page and number and decode back to them in the same mode; in
// four-digit mode the digit pairs are swapped, so 1234 gives "3412" and 123, read as 0123, gives
// "2301".
TEST(KeyCodeEncoder, CodesBothWays)
{
    struct Case {
        const char *name;
        KeyFunctionPage page;
        int number;
        bool fourDigit;
        const char *code;
    };
    KeyCodeLimits limits;
    // Raised so that four-digit PLU numbers such as 1234 fall within the limit.
    limits.PLU = 9999;
    const std::vector<Case> cases = {
        {"PLU 123 normal", KeyFunctionPage::PLU, 123, false, "2381"},
        {"PLU 5 normal", KeyFunctionPage::PLU, 5, false, "0580"},
        {"PLU 1234 four-digit", KeyFunctionPage::PLU, 1234, true, "3412"},
        {"PLU 123 four-digit", KeyFunctionPage::PLU, 123, true, "2301"},
        {"department 10", KeyFunctionPage::Department, 10, false, "2C0A"},
        {"clerk 7", KeyFunctionPage::Clerk, 7, false, "2A07"},
        {"clerk 42", KeyFunctionPage::Clerk, 42, false, "2A42"},
        {"tender item 0", KeyFunctionPage::Tender, 0, false, "3102"},
        {"kitchen item 0", KeyFunctionPage::Kitchen, 0, false, "3701"},
        {"HS-PLU 5", KeyFunctionPage::HsPLU, 5, false, "2905"},
        {"function 30", KeyFunctionPage::Function, 30, false, "1E00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KeyCodeEncoder::Encode(c.page, c.number, c.fourDigit, limits), c.code) << c.name;
        // Decoding uses the same mode as encoding, because the same code reads differently in the
        // two modes.
        const KeyFunctionSelection back = KeyCodeEncoder::Decode(c.code, c.fourDigit);
        EXPECT_EQ(back.Page, c.page) << c.name;
        EXPECT_EQ(back.Number, c.number) << c.name;
        EXPECT_TRUE(back.Selected) << c.name;
    }
}

// Each page's number is checked against its limit before a code is built, and a number out of
// range gives an empty code.
TEST(KeyCodeEncoder, NumbersOutsideTheLimitsGiveNoCode)
{
    KeyCodeLimits limits;
    limits.PLU = 5000;
    limits.Department = 50;
    limits.Kitchen = 30;
    limits.Tender = 30;
    // In normal mode 1000 already gives no code although it is under the PLU limit; only
    // four-digit mode reaches 5000.
    EXPECT_EQ(KeyCodeEncoder::Encode(KeyFunctionPage::PLU, 1000, false, limits), "");
    EXPECT_EQ(KeyCodeEncoder::Encode(KeyFunctionPage::PLU, 0, false, limits), "");
    EXPECT_EQ(KeyCodeEncoder::Encode(KeyFunctionPage::PLU, 5001, true, limits), "");
    EXPECT_EQ(KeyCodeEncoder::Encode(KeyFunctionPage::PLU, 5000, true, limits), "0050");
    EXPECT_EQ(KeyCodeEncoder::Encode(KeyFunctionPage::Department, 51, false, limits), "");
    // The limit bounds the encoded value: kitchen 29 gives hex 1E, which is 30 and still allowed,
    // while kitchen 30 would exceed it; tender item 28 likewise gives 1E and 29 is refused.
    EXPECT_EQ(KeyCodeEncoder::Encode(KeyFunctionPage::Kitchen, 29, false, limits), "371E");
    EXPECT_EQ(KeyCodeEncoder::Encode(KeyFunctionPage::Kitchen, 30, false, limits), "");
    EXPECT_EQ(KeyCodeEncoder::Encode(KeyFunctionPage::Tender, 28, false, limits), "311E");
    EXPECT_EQ(KeyCodeEncoder::Encode(KeyFunctionPage::Tender, 29, false, limits), "");
}

TEST(KeyCodeEncoder, CodesThatNameNoEntryLeaveTheFunctionPage)
{
    // An unknown prefix, a code too short, an empty code and a code too long all fall back to the
    // function page with nothing selected.
    for (const char *code : {"2B05", "238", "", "23815"}) {
        const KeyFunctionSelection s = KeyCodeEncoder::Decode(code, false);
        EXPECT_EQ(s.Page, KeyFunctionPage::Function) << code;
        EXPECT_FALSE(s.Selected) << code;
    }
    // In four-digit mode every code is a PLU.
    EXPECT_EQ(KeyCodeEncoder::Decode("2C0A", true).Page, KeyFunctionPage::PLU);
    EXPECT_FALSE(KeyCodeEncoder::Decode("2C0A", true).Selected); // "0A2C" is no number
}

TEST(KeyCodeEncoder, GridCellsAndNumbers)
{
    // Ten columns to a row: row 1, column 10 is 10 and row 2, column 1 is 11.
    EXPECT_EQ(KeyCodeEncoder::CellToIndex(1, 10), 10);
    EXPECT_EQ(KeyCodeEncoder::CellToIndex(2, 1), 11);
    EXPECT_EQ(KeyCodeEncoder::CellToIndex(0, 3), 3);
    EXPECT_EQ(KeyCodeEncoder::CellToIndex(0, 0), -1);
    EXPECT_EQ(KeyCodeEncoder::CellToIndex(1, 0), 0);
    EXPECT_EQ(KeyCodeEncoder::CellToIndex(3, 0), 20);
    // IndexToCell inverts CellToIndex over the whole range and never yields column 0.
    for (int n = 1; n <= 120; ++n) {
        const auto [row, column] = KeyCodeEncoder::IndexToCell(n);
        EXPECT_EQ(KeyCodeEncoder::CellToIndex(row, column), n) << n;
        EXPECT_GE(column, 1);
        EXPECT_LE(column, 10);
    }
    EXPECT_EQ(KeyCodeEncoder::IndexToCell(10), std::make_pair(1, 10));
    EXPECT_EQ(KeyCodeEncoder::IndexToCell(11), std::make_pair(2, 1));
}
