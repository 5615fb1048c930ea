// The sales load: report rows into the cards' sales column, the sale document, and the three
// stock prints with their blank cells.

#include "model/files/TSoubory.h"
#include "records/stock/SalesLoad.h"
#include "records/stock/StockPrint.h"
#include "support/CzechDecimalComma.h"
#include "support/StockUnits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using LoadedRows = std::vector<SalesLoad::ReportRow>;

class SalesLoadTest : public CzechPrintTest {
protected:
    SalesLoadTest()
    {
        // Card indices follow the order of adding, so Sales(0), Sales(1) and Sales(2) are Mouka,
        // Cukr and Sůl. Mouka takes 2 units per unit of PLU "100"; Cukr takes 0.5 per "100" and 1
        // per "200". Sůl has no link, so only replace mode can change its sales.
        AddCard(1, "Mouka", "kg", {{"100", Units(2)}}, 10);
        AddCard(2, "Cukr", "kg", {{"100", Units(0.5)}, {"200", Units(1)}}, 4);
        AddCard(3, "Sůl", "kg", {}, 7);
    }
    // The links fill the card's slots in the given order, starting at slot 0. Slots past
    // links.size() are left untouched.
    void AddCard(int number, const std::string &name, const std::string &unit,
                 const std::vector<TSkladKarta::Link> &links, double sales)
    {
        auto card = std::make_unique<TSkladKarta>();
        card->Number = number;
        card->Name = name;
        card->Unit = unit;
        card->Sales = Units(sales);
        for (size_t i = 0; i < links.size(); ++i)
            card->Links[i] = links[i];
        m_cards.Add(std::move(card));
    }
    // The heading's connection and time are fixed so the document text can be compared line by
    // line. The name lookup knows only code "100" ("ROHLÍK"), so every other row prints an empty
    // name cell.
    SalesLoad::Result Run(const LoadedRows &rows, bool replace)
    {
        SaleDocument::Heading heading = SaleDocument::Heading::FromLanguage();
        heading.Connection = "Pokladna 1";
        heading.DateTime = "13.12.2026 10:00:00";
        heading.CodeHeading = "Kód";
        heading.NameHeading = "Název PLU";
        return SalesLoad::Run(m_cards, rows, replace, heading,
                              [](const std::string &code) { return code == "100" ? "ROHLÍK" : ""; });
    }
    // Converts the card's integer thousandths to units for EXPECT_DOUBLE_EQ; for example, 13000
    // thousandths gives 13.0.
    double Sales(int index) const { return static_cast<double>(m_cards.Card(index).Sales.Thousandths()) / 1000.0; }
    // The document lines after the 18 heading lines and before the closing two.
    static std::vector<std::string> Body(const PrintText &text)
    {
        const auto &lines = text.Lines();
        // Both ends are cut: the front by SaleDocument::HeadingLines, the back by the two closing
        // lines "]]]" and "]" that the first test checks.
        return {lines.begin() + SaleDocument::HeadingLines, lines.end() - 2};
    }

    TSkladKartaList m_cards;
};

TEST_F(SalesLoadTest, OnePluFeedsTwoCardsWithTheirCoefficientsAndFurtherMatchesAreFlagged)
{
    // One row matching two cards adds 1.5 x 2 = 3 to Mouka (10 to 13) and 1.5 x 0.5 = 0.75 to Cukr
    // (4 to 4.75). Each match prints an 11-line block: "[", nine cells, "]". Only the second match
    // of the same row gets the "[~B~!!!]" mark in its first cell. The report quantity keeps its
    // point ("1.500"), while the card quantity uses the decimal comma ("3,000").
    const SalesLoad::Result r = Run({{"100", "1.500"}}, false);
    ASSERT_TRUE(r.Loaded) << r.Error;
    EXPECT_DOUBLE_EQ(Sales(0), 10 + 3.0);
    EXPECT_DOUBLE_EQ(Sales(1), 4 + 0.75);
    EXPECT_DOUBLE_EQ(Sales(2), 7); // added: an unsold card keeps its sales
    EXPECT_EQ(Body(r.Document),
              (std::vector<std::string>{"[", "[]", "[100]", "[ROHLÍK]", "[1.500]", "[     ]", "[1]", "[Mouka]",
                                        "[3,000]", "[kg]", "]", "[", "[~B~!!!]", "[100]", "[ROHLÍK]", "[1.500]",
                                        "[     ]", "[2]", "[Cukr]", "[0,750]", "[kg]", "]"}));
    // The document closes with "]]]" followed by "]", which Body relies on when it drops the last
    // two lines.
    EXPECT_EQ(r.Document.Lines().back(), "]");
    EXPECT_EQ(r.Document.Lines()[r.Document.Lines().size() - 2], "]]]");
}

TEST_F(SalesLoadTest, ZeroRowsAreSkippedReturnsLowerAndUnmatchedRowsAreFlagged)
{
    // Replace mode with three rows. The "0.000" row is skipped and prints no block, so Mouka ends
    // at 0. "-2.000" x 1 lowers Cukr to -2. "300" matches no card. Matches counts only the "200"
    // row, because the skipped zero row is not counted.
    const SalesLoad::Result r = Run({{"100", "0.000"}, {"200", "-2.000"}, {"300", "1.000"}}, true);
    ASSERT_TRUE(r.Loaded);
    EXPECT_EQ(r.Matches, 1);
    EXPECT_EQ(r.Unmatched, 1);
    EXPECT_DOUBLE_EQ(Sales(0), 0); // replaced: nothing sold
    EXPECT_DOUBLE_EQ(Sales(1), -2);
    EXPECT_DOUBLE_EQ(Sales(2), 0);
    const std::vector<std::string> body = Body(r.Document);
    // 22 body lines are two 11-line blocks: the Cukr match, then the flagged "300" row whose card
    // cells are empty.
    ASSERT_EQ(body.size(), 22u);
    EXPECT_EQ(std::vector<std::string>(body.begin() + 11, body.end()),
              (std::vector<std::string>{"[", "[~B~!!!]", "[300]", "[]", "[1.000]", "[     ]", "[]", "[]", "[]", "[]",
                                        "]"}));
}

TEST_F(SalesLoadTest, AReportWithoutRowsPrintsTheHeadingsAndReplaceZeroesEverySale)
{
    // With no rows, the document is the 18 heading lines plus the two closing lines. In add mode
    // every card keeps its sales (Mouka stays 10), while replace mode sets all three to 0.
    SalesLoad::Result r = Run({}, false);
    ASSERT_TRUE(r.Loaded);
    EXPECT_EQ(r.Document.Lines().size(), 20u);
    EXPECT_DOUBLE_EQ(Sales(0), 10);
    r = Run({}, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Sales(i), 0);
}

TEST_F(SalesLoadTest, ABadQuantityChangesNoCardAndNamesTheRow)
{
    // Each bad text sits in row 2 while row 1 is valid. The load is all or nothing: even in
    // replace mode, no card leaves its fixture value and no document is built. The error must hold
    // the row number and the bad text in double quotes.
    for (const char *bad : {"1.5", "abc", "1,5x0", "12345", "1.50.0", ""}) {
        const SalesLoad::Result r = Run({{"100", "1.000"}, {"200", bad}}, true);
        EXPECT_FALSE(r.Loaded) << bad;
        EXPECT_NE(r.Error.find("2"), std::string::npos) << r.Error;
        EXPECT_NE(r.Error.find(std::string("\"") + bad + "\""), std::string::npos) << r.Error;
        EXPECT_TRUE(r.Document.Empty());
        EXPECT_DOUBLE_EQ(Sales(0), 10);
        EXPECT_DOUBLE_EQ(Sales(1), 4);
    }
}

TEST_F(SalesLoadTest, SalesStayExactAndASumBeyond64BitsChangesNoCard)
{
    // Card 3 is relinked to "300" with coefficient 1 and starts at 9007199254740992 thousandths
    // (2^53). Adding one thousandth must give exactly ...993, a value a double cannot hold, so
    // sales are summed as integer thousandths. LoadedSales holds just the amount this load added.
    m_cards.Card(2).Links[0] = {"300", Units(1)};
    m_cards.Card(2).Sales = StockQuantity::FromThousandths(9007199254740992);
    SalesLoad::Result r = Run({{"300", "0.001"}}, false);
    ASSERT_TRUE(r.Loaded) << r.Error;
    EXPECT_EQ(m_cards.Card(2).Sales.Thousandths(), 9007199254740993);
    EXPECT_EQ(m_cards.Card(2).LoadedSales.Thousandths(), 1);

    // Now the sum passes INT64_MAX. The whole load fails: the earlier valid "100" row does not
    // reach Mouka either, and no document is printed.
    m_cards.Card(2).Sales = StockQuantity::FromThousandths(INT64_MAX);
    r = Run({{"100", "1.000"}, {"300", "0.001"}}, false);
    EXPECT_FALSE(r.Loaded);
    EXPECT_NE(r.Error.find("3"), std::string::npos) << r.Error;
    EXPECT_TRUE(r.Document.Empty());
    EXPECT_EQ(m_cards.Card(2).Sales.Thousandths(), INT64_MAX);
    EXPECT_DOUBLE_EQ(Sales(0), 10) << "no card changed";
}

TEST(SalesLoad, QuantityTextsAndReportCells)
{
    // ParseQuantity gives a value that tests as false on rejection. In the cases shown, accepted
    // texts have an optional leading "-", digits, a point and three decimals. For example,
    // "123456789.001" gives 123456789001 thousandths. A leading "+" is refused.
    EXPECT_EQ(SalesLoad::ParseQuantity("1.500"), Units(1.5));
    EXPECT_EQ(SalesLoad::ParseQuantity("-12.250"), Units(-12.25));
    EXPECT_EQ(SalesLoad::ParseQuantity("0.000"), StockQuantity());
    EXPECT_EQ(SalesLoad::ParseQuantity("123456789.001"), StockQuantity::FromThousandths(123456789001));
    EXPECT_EQ(SalesLoad::ParseQuantity("9007199254740.993"), StockQuantity::FromThousandths(9007199254740993));
    EXPECT_FALSE(SalesLoad::ParseQuantity("-.000x"));
    EXPECT_FALSE(SalesLoad::ParseQuantity("+1.000"));
}

TEST_F(SalesLoadTest, TheDocumentHeadingHasEighteenLinesAndTheIrcLine)
{
    SaleDocument::Heading h = SaleDocument::Heading::FromLanguage();
    h.Connection = "Bar";
    h.DateTime = "1.2.2026 8:05:00";
    h.CodeHeading = "Kód";
    h.NameHeading = "Název";
    const std::vector<std::string> expected = {
        "TSKS1",
        "[VIT-Manager - Prodej z pokladny][TB0W100[CCW100]PF-01[[Vytisknuto programem VIT-Manager][#PP/#PT][#DT "
        "#TM]]",
        "[[~+04B~Prodej z pokladny]]",
        "[[~+02BALC~Bar]]",
        "[[~+02BALC~1.2.2026 8:05:00]]",
        "[[ ]]",
        "[[[TB0W100H[LCWMIN,RCWMIN,LCWMAX050,RCWMIN,CCWMIN,RCWMIN,LCWMAX050,RCWMIN,LCWMIN][CC,CC,CC,CC,CC,CC,CC,CC,"
        "CC]",
        "[H0",
        "[~E02~]",
        "[~E02~Kód]",
        "[~E02~Název]",
        "[~E02~Prodej PLU]",
        "[~E02~     ]",
        "[~E02~\xC8\xEDslo karty]",
        "[~E02~N\xE1zev]",
        "[~E02~Prodej/odpis]",
        "[~E02~Mj]",
        "]",
        "]]]",
        "]"};
    PrintText text = SaleDocument(h).Finish();
    EXPECT_EQ(text.Lines(), expected);
    // With IrcNetwork set, the connection line gets " - IRC " and the network number appended (12
    // here).
    h.IrcNetwork = true;
    h.NetworkId = 12;
    text = SaleDocument(h).Finish();
    EXPECT_EQ(text.Lines()[3], "[[~+02BALC~Bar - IRC 12]]");
}

class StockPrintTest : public CzechPrintTest {
protected:
    // Row 0 holds the column headings. Row 1 is all zeros and row 2 is fully filled, so the
    // blank-cell rules of each variant show up in the comparison.
    std::vector<std::vector<std::string>> Grid() const
    {
        return {{"Číslo karty", "Název", "Mj", "Poč. stav", "Příjem", "Prodej/odpis", "Zůstatek", "Fyz. zůst.",
                 "Rozdíl", "Fin.rozdíl"},
                {"1", "Mouka", "kg", "0,000", "0,000", "0,000", "0,000", "0,000", "0,000", "0,00 Kč"},
                {"2", "Cukr", "kg", "5,000", "1,000", "2,000", "4,000", "3,000", "-1,000", "-20,00 Kč"}};
    }
    // The cells of grid row r as printed.
    static std::vector<std::string> PrintedRow(const PrintText &text, int variant, int row)
    {
        const size_t columns = StockPrint::Columns(variant).size();
        // Header lines: 5, the width codes (columns - 3 + 1), "[CC,CC,CC", ",CC" lines, "]", "[H0",
        // the headings, "]".
        const size_t head = 5 + (columns - 3) + 1 + 1 + (columns - 3) + 1 + 1 + columns + 1;
        const size_t first = head + static_cast<size_t>(row - 1) * (columns + 2);
        const auto &lines = text.Lines();
        return {lines.begin() + static_cast<long>(first) + 1, lines.begin() + static_cast<long>(first + 1 + columns)};
    }
};

TEST_F(StockPrintTest, VariantsPrintTheirColumnsWithTheirBlankCells)
{
    struct Case {
        int variant;
        std::vector<std::string> zeroRow;
        std::vector<std::string> fullRow;
    };
    const std::vector<Case> cases = {
        {1, {"[1]", "[Mouka]", "[kg]", "[]"}, {"[2]", "[Cukr]", "[kg]", "[3,000]"}},
        {2,
         {"[1]", "[Mouka]", "[kg]", "[0,000]", "[]", "[]", "[]"},
         {"[2]", "[Cukr]", "[kg]", "[5,000]", "[1,000]", "[2,000]", "[]"}},
        {3,
         {"[1]", "[Mouka]", "[kg]", "[0,000]", "[0,000]", "[0,000]", "[0,000]", "[0,000]", "[0,000]", "[0,00 Kč]"},
         {"[2]", "[Cukr]", "[kg]", "[5,000]", "[1,000]", "[2,000]", "[4,000]", "[3,000]", "[-1,000]",
          "[-20,00 Kč]"}},
    };
    for (const Case &c : cases) {
        std::vector<int> progress;
        // Cells equal to the "0,000" text passed in print empty in some columns of variants 1 and
        // 2, while variant 3 prints every value. The progress callback receives the grid's data
        // rows 1 and 2, not the heading row 0.
        const PrintText text = StockPrint::Build(c.variant, Grid(), "Podklad", "VIT-Manager", "0,000",
                                                 [&progress](int row) { progress.push_back(row); });
        EXPECT_EQ(PrintedRow(text, c.variant, 1), c.zeroRow) << c.variant;
        EXPECT_EQ(PrintedRow(text, c.variant, 2), c.fullRow) << c.variant;
        EXPECT_EQ(progress, (std::vector<int>{1, 2}));
        EXPECT_EQ(text.Lines().back(), "]");
    }
}

TEST_F(StockPrintTest, TheHeadOfTheInventorySheet)
{
    // Variant 1 prints only card number, name, unit and "Fyz. zůst.". Its width codes take one
    // line for the first three columns and one more line per further column; the "CC" codes and
    // the "~-01I~" headings follow.
    const PrintText text = StockPrint::Build(1, Grid(), "Podklad inventury", "VIT-Manager", "0,000");
    const std::vector<std::string> head(text.Lines().begin(), text.Lines().begin() + 16);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "TSKS1",
                        "[VIT-Manager - Podklad inventury][TB0W100[CCW100]PF-01[[Vytisknuto programem "
                        "VIT-Manager][#PP/#PT][#DT #TM]]",
                        "[[~+04B~Podklad inventury]]", "[[ ]]", "[[[TB2W100H[LCWMIN,LCWMAX000,LCWMIN", ",RCWMIN", "]",
                        "[CC,CC,CC", ",CC", "]", "[H0", "[~-01I~Číslo karty]", "[~-01I~Název]", "[~-01I~Mj]",
                        "[~-01I~Fyz. zůst.]", "]"}));
}

} // namespace
