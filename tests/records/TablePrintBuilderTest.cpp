/*
 * Checks that TablePrintBuilder::Build turns a GridSnapshot into one string of printer markup: a
 * preamble and orientation, a page head carrying the program and file names, a title, a
 * column-width line, an alignment line, a heading row and one bracketed group per data row, with ^
 * in cell text printed as a space. The PLU file gets PH and width shares of the summed pixel
 * widths, while file 6 gets PV. A report without fixed rows instead marks rows whose first cell
 * starts with ~L. WidthCode is also checked on its own for truncation and zero totals.
 */
#include "records/print/TablePrintBuilder.h"

#include "platform/CodePage.h"
#include "support/Cp1250Text.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Joins the pieces with no separator, so each expectation can be written piece by piece while
// Joined() gives one string.
std::string PrintLines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line;
    return text;
}

// The page head expected in every PLU case: the program name passed to Build, the file name, then
// the printed-by line with page and date fields.
const std::string kHead =
    "[VIT-Manager - PLU][TB0W100[CCW100]PF-01[[Vytisknuto programem VIT-Manager][#PP/#PT][#DT #TM]]";

// The PLU table: the number in the fixed column, name, price (0 pixels wide), group.
GridSnapshot PluGrid(std::vector<int> widths)
{
    GridSnapshot g;
    // With number 3 and the name PLU the builder prints PH and the TB2W100H width line; the
    // portrait case uses number 6.
    g.FileNumber = 3;
    g.FileName = "PLU";
    g.FixedRows = 1;
    g.FixedColumns = 1;
    g.FileColumns = 4;
    g.Widths = std::move(widths);
    // Only the name column is text, so it alone prints LC in the alignment line while every other
    // column prints RC.
    g.TextColumns = {false, true, false, false};
    // The carets in the second row print as spaces, and the brackets of [Chleba] stay inside its
    // own cell bracket, as the expected data rows show.
    g.Cells = {{Cp("Číslo"), Cp("Název"), "Cena", "Skupina"},
               {"1", Cp("Rohl^ík^^"), "5.90", "1"},
               {"2", "[Chleba]", "25.00", "2"}};
    return g;
}

} // namespace

TEST(TablePrintBuilder, RegisterTableWithHeadingRowAndWidthShares)
{
    struct Case {
        const char *name;
        std::vector<int> widths;
        const char *columns;
    } const cases[] = {
        // 157 and 53 of 250 pixels: 62.8 and 21.2 per cent, truncated; the 0-pixel column "000".
        {"shares", {40, 157, 0, 53}, "[[[TB2W100H[RCWMIN,LCW062,RCW000,RCW021]"},
        // A table whose columns sum to 0 pixels: every share "000", no division by zero.
        {"no width", {0, 0, 0, 0}, "[[[TB2W100H[RCWMIN,LCW000,RCW000,RCW000]"},
        // One column takes it all.
        {"one column", {10, 0, 300, 0}, "[[[TB2W100H[RCWMIN,LCW000,RCW096,RCW000]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> rows;
        // The callback receives the index of each data row as it is printed.
        const PrintText text =
            TablePrintBuilder::Build(PluGrid(c.widths), "VIT-Manager", [&](int row) { rows.push_back(row); });
        // The heading row is prefixed H0 and each cell ~I~; the first data row alone carries the D
        // prefix.
        EXPECT_EQ(text.Joined(),
                  PrintLines({"TSKS1", "PH", kHead, "[[~+04B~PLU]]", "[[ ]]", c.columns, "[RC,LC,RC,RC]",
                              "D[FTFBW050]", Cp("[H0[~I~Číslo][~I~Název][~I~Cena][~I~Skupina]]"),
                              Cp("[D[1][Rohl ík  ][5.90][1]]"), "[[2][[Chleba]][25.00][2]]", "]]]", "]"}));
        // With one fixed row, only rows 1 and 2 reach the callback, in order; the heading row
        // never does.
        EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    }
}

TEST(TablePrintBuilder, OtherFilesArePortraitAndAnExtraColumnCountsOutsideTheTotal)
{
    GridSnapshot g;
    g.FileNumber = 6;
    g.FileName = "Obsluha";
    g.FixedRows = 1;
    g.FixedColumns = 0;
    // Widths and Cells hold three columns but the file has two, so the total is 50+50 = 100: each
    // of the file's columns prints "050" and the extra one "100", more than any share inside the
    // total.
    g.FileColumns = 2;
    g.Widths = {50, 50, 100}; // the extra column is as wide as the file's two together
    g.TextColumns = {false, true, false};
    g.Cells = {{"A", "B", "C"}, {"1", "x", "y"}};
    const std::string text = TablePrintBuilder::Build(g, "VIT-Manager").Joined();
    // The preamble TSKS1 plus the orientation letter are the first seven characters; this file
    // prints PV where the PLU file prints PH.
    EXPECT_EQ(text.substr(0, 7), "TSKS1PV");
    // A search rather than a full comparison keeps the page head out of the expectation; with no
    // fixed columns, no column prints MIN.
    EXPECT_NE(
        text.find(
            "[[[TB2W100H[RCW050,LCW050,RCW100][RC,LC,RC]D[FTFBW050][H0[~I~A][~I~B][~I~C]][D[1][x][y]]]]]]"),
        std::string::npos)
        << text;
}

TEST(TablePrintBuilder, ReportWithoutFixedRowsSetsOffItsHeadingRows)
{
    GridSnapshot g;
    g.FileNumber = 70;
    g.FileName = Cp("Finanční");
    g.FixedRows = 0;
    g.FileColumns = 3;
    g.Widths = {120, 40, 80};
    g.TextColumns = {true, false, false};
    // A row whose first cell starts with ~L is a heading row: that ~L is dropped and every cell
    // gets ~E02~. A ~L in any other cell stays as text, as "~E02~~L" in the last row shows.
    g.Cells = {{"~LHotovost", "", ""}, {"Tr^ba", "12", "150.00"}, {"~L", "~L", "x"}};
    int progress = 0;
    const PrintText text = TablePrintBuilder::Build(g, "VIT-Manager", [&](int) { ++progress; });
    // Without fixed rows the width line is TB0W100 with every column MIN and an appended LCWMAX000
    // column, so each row ends with an empty cell [].
    EXPECT_EQ(text.Joined(),
              PrintLines({"TSKS1", "PV",
                          Cp("[VIT-Manager - Finanční][TB0W100[CCW100]PF-01[[Vytisknuto programem "
                             "VIT-Manager][#PP/#PT][#DT #TM]]"),
                          Cp("[[~+04B~Finanční]]"), "[[ ]]", "[[[TB0W100[LCWMIN,RCWMIN,RCWMIN,LCWMAX000]",
                          "[[~E02~Hotovost][~E02~][~E02~][]]", "[[Tr ba][12][150.00][]]",
                          "[[~E02~][~E02~~L][~E02~x][]]", "]]]", "]"}));
    // With no fixed rows, all three rows reach the callback, heading rows included.
    EXPECT_EQ(progress, 3);
}

TEST(TablePrintBuilder, WidthCode)
{
    EXPECT_EQ(TablePrintBuilder::WidthCode(25, 100, false), "025");
    EXPECT_EQ(TablePrintBuilder::WidthCode(25, 100, true), "MIN");
    // 1/3 is 33.3 per cent, truncated to "033".
    EXPECT_EQ(TablePrintBuilder::WidthCode(1, 3, false), "033");
    EXPECT_EQ(TablePrintBuilder::WidthCode(100, 100, false), "100");
    // A zero total prints "000" even for a non-zero width, so no division by zero is reached.
    EXPECT_EQ(TablePrintBuilder::WidthCode(0, 0, false), "000");
    EXPECT_EQ(TablePrintBuilder::WidthCode(5, 0, false), "000");
}
