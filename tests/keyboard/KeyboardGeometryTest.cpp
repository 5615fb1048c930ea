/*
 * Checks keyboard geometry and caption layout. KeyRect turns a grid cell into a scaled pixel
 * rectangle, and FindKey looks up a key by code while skipping covered cells. Size codes step
 * through a fixed order; a font height is taken from the key height with halves rounded to even;
 * SplitCaption breaks a long caption into trimmed lines by a width measure it is given.
 */
#include "keyboard/TKlavesaDesign.h"
#include "keyboard/TKlavesnice.h"

#include <gtest/gtest.h>

namespace {

// A 3 x 2 grid: a normal key, a double-width key and the cell it covers; a double-height
// key, and a double key of both directions whose block starts at the origin cell.
TKlavesnice SmallKeyboard()
{
    TKlavesnice k;
    k.KeysPerRow = 3;
    k.Rows = 2;
    k.Width1 = 128, k.Height1 = 100;
    // Double keys span two cells plus one gap: 2 × 128 + 59 = 315 and 2 × 100 + 59 = 259.
    k.Width2 = 315, k.Height2 = 100;
    k.Width3 = 128, k.Height3 = 259;
    k.Width4 = 315, k.Height4 = 259;
    k.GapX = 59, k.GapY = 59;
    // Cells are listed row by row, so index 4 is row 1, column 1.
    k.Keys = {TKlavesa(1, 0xFFFFFF, 0), TKlavesa(2, 0x00FF00, 0), TKlavesa(0, 0x00FF00, 0),
              TKlavesa(3, 0xFFFFFF, 0), TKlavesa(4, 0x808080, 0), TKlavesa(0, 0xFFFFFF, 0)};
    return k;
}

TEST(Keyboard, KeyRectScalesGridPositionsWithAFivePixelMargin)
{
    const TKlavesnice k = SmallKeyboard();
    // The pitch is key plus gap, 187 across and 159 down. Halves go to the even neighbour (93.5 to
    // 94, 280.5 to 280, 79.5 to 80). Far edges match rounding the far edge itself: 5 + round(1.5 ×
    // 502) = 758, where 285 + round(472.5) would give 757. Indices outside the grid give an
    // all-zero rectangle.
    const struct {
        int index;
        double sx, sy;
        KeyRectangle rect;
    } cases[] = {
        {0, 1.0, 1.0, {5, 5, 133, 105}},
        {1, 1.0, 1.0, {192, 5, 507, 105}}, // column 1: one pitch of 187 across
        {2, 1.0, 1.0, {5, 5, 5, 5}},       // covered cell: empty rectangle at the margin
        {3, 1.0, 1.0, {5, 164, 133, 423}}, // row 1: one pitch of 159 down
        {4, 1.0, 1.0, {5, 5, 320, 264}},   // bottom-right cell of a block at (0, 0)
        {1, 0.5, 0.5, {99, 5, 256, 55}},   // 93.5 rounds up to 94
        {1, 1.5, 2.0, {285, 5, 758, 205}}, // 280.5 rounds down to 280
        {3, 0.5, 0.5, {5, 85, 69, 214}},   // 79.5 rounds up to 80
        {6, 1.0, 1.0, {0, 0, 0, 0}},
        {-1, 1.0, 1.0, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " scale " + std::to_string(c.sx));
        const KeyRectangle r = k.KeyRect(c.index, c.sx, c.sy);
        EXPECT_EQ(r.Left, c.rect.Left);
        EXPECT_EQ(r.Top, c.rect.Top);
        EXPECT_EQ(r.Right, c.rect.Right);
        EXPECT_EQ(r.Bottom, c.rect.Bottom);
    }

    TKlavesnice empty;
    empty.Keys.resize(1, TKlavesa(1, 0, 0)); // no grid width yet
    EXPECT_EQ(empty.KeyRect(0, 1.0, 1.0), KeyRectangle{});
}

TEST(Keyboard, FindKeySkipsCoveredCellsThatCarryTheSameCode)
{
    TKlavesnice k = SmallKeyboard();
    // FindKey returns the double key, never the covered cell that shares its code; the covered
    // cell 5 holding "1000" is not found at all.
    k.Keys[1].Code = k.Keys[2].Code = "2C0A"; // the covered cell copies the double key's code
    k.Keys[0].Code = "2380";
    k.Keys[5].Code = "1000";
    EXPECT_EQ(k.FindKey("2C0A"), &k.Keys[1]);
    EXPECT_EQ(k.FindKey("2380"), &k.Keys[0]);
    EXPECT_EQ(k.FindKey("1000"), nullptr);
    EXPECT_EQ(k.FindKey("9999"), nullptr);

    k.Keys[2] = TKlavesa(0, 0, 0);
    k.Keys[2].Code = "2380";
    // After the swap index 0 is a covered cell with the code, and FindKey must go on to index 2.
    std::swap(k.Keys[0], k.Keys[2]); // covered cell first in the list
    EXPECT_EQ(k.FindKey("2380"), &k.Keys[2]);
}

TEST(KeyDesignFonts, SizeCodesStepThroughTheirOrder)
{
    const struct {
        int size, larger, smaller;
    } cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 1}, {3, 5, 2}, {5, 4, 3}, {4, 4, 5}, {7, 7, 7}, {-1, -1, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        for (int line = 1; line <= 3; ++line) {
            TKlavesaDesign d;
            d.Size1 = d.Size2 = d.Size3 = c.size;
            d.LargerFont(line);
            EXPECT_EQ(line == 1 ? d.Size1 : line == 2 ? d.Size2 : d.Size3, c.larger);
            // The other two lines keep c.size, so the sum shows only the chosen line changed.
            EXPECT_EQ(d.Size1 + d.Size2 + d.Size3, 2 * c.size + c.larger); // other lines untouched
            d.Size1 = d.Size2 = d.Size3 = c.size;
            d.SmallerFont(line);
            EXPECT_EQ(line == 1 ? d.Size1 : line == 2 ? d.Size2 : d.Size3, c.smaller);
        }
    }
    TKlavesaDesign d;
    d.Size1 = d.Size2 = d.Size3 = 2;
    // Line numbers outside 1 to 3 change nothing.
    d.LargerFont(0);
    d.SmallerFont(4);
    EXPECT_EQ(d.Size1 + d.Size2 + d.Size3, 6);
}

TEST(KeyDesignFonts, FontHeightRoundsHalvesToEven)
{
    const struct {
        int size, h, height;
    } cases[] = {
        {0, 100, 15}, {0, 130, 20}, {1, 100, 18}, {2, 100, 22},
        {3, 100, 36}, {4, 100, 63}, {5, 100, 50}, {3, 40, 14}, // 14.5
        {3, 120, 44},                                          // 43.5
        {4, 15, 10},                                           // 9.5
        {4, 45, 28},                                           // 28.5
        {5, 5, 2},                                             // 2.5
        {5, 7, 4},                                             // 3.5
        {6, 100, 0},  {-1, 100, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " H " + std::to_string(c.h));
        EXPECT_EQ(TKlavesaDesign::FontHeightForSize(c.size, c.h), c.height);
    }
}

TEST(KeyDesignCaption, SplitCaptionBreaksIntoTwoOrThreeTrimmedLines)
{
    // Each character measures 10, so maxWidth 35 holds three characters.
    const auto tenPerChar = [](const std::string &text) { return static_cast<int>(text.size()) * 10; };
    const struct {
        const char *line1, *line2;
        int maxWidth;
        const char *out1, *out2, *out3;
    } cases[] = {
        {"ABCDEFG", "", 70, "ABCDEFG", "", ""}, // fits
        {"ABCDEFG", "", 40, "ABCD", "EFG", ""}, // first half fits
        {"ABCDEFG", "", 35, "ABC", "DE", "FG"}, // 7 characters: 3, 2, 2
        {"ABCDEFGH", "", 30, "ABC", "DEF", "GH"},
        {"ABCDEF", "", 20, "AB", "CD", "EF"},
        {"AB CD", "", 30, "AB", "CD", ""},
        {"ABCDEFG", "x", 10, "ABCDEFG", "x", ""}, // a second line already: left alone
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.line1) + " in " + std::to_string(c.maxWidth));
        TKlavesaDesign d;
        d.Line1 = c.line1;
        d.Line2 = c.line2;
        d.SplitCaption(tenPerChar, c.maxWidth);
        EXPECT_EQ(d.Line1, c.out1);
        EXPECT_EQ(d.Line2, c.out2);
        EXPECT_EQ(d.Line3, c.out3);
    }
}

} // namespace
