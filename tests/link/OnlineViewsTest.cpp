// What the online windows show, from the register files a poll leaves: intervals, the journal's
// choice of new lines, the PLU watch's answers, the table tiles and the table detail.

#include "link/OnlineViews.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"
#include "support/CzechDecimalComma.h"
#include "support/FileSets.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

using namespace online_view;

namespace {

void AddRows(TSoubor &file, const std::vector<std::string> &rows)
{
    for (const std::string &row : rows)
        file.AddRow(-1, row);
}

class OnlineViews : public CzechPrintTest {};

} // namespace

TEST_F(OnlineViews, ErrorsShowFromTheirNumber)
{
    // The shown error starts at its '#' number, and a message without a '#' is shown whole. For
    // example, "Short financial report (85): #05:ECR without answear" gives "#05:ECR without
    // answear", and an empty message stays empty.
    EXPECT_EQ(ShownError("Short financial report (85): #05:ECR without answear"), "#05:ECR without answear");
    EXPECT_EQ(ShownError("Obsazena komunikace"), "Obsazena komunikace");
    EXPECT_EQ(ShownError(""), "");
}

TEST_F(OnlineViews, FinancialReportShowsValuesOrQuestionMarks)
{
    auto set = NewSet("ECR 707T/707TF");
    TSoubor &f85 = *set->GetSoubor(85);
    // The amount cells are in hundredths, so 12550 becomes "125,50 Kč" and 300 becomes "3,00 Kč".
    // The count labels are shown with an "x" after the number.
    AddRows(f85, {"12550|0|300|2|0|0|7550|5000|1|0|0|2|"});
    const FinancialTexts ok = Financial("", &f85);
    // After a good answer, the next poll comes in 20000 ms.
    EXPECT_EQ(ok.IntervalMs, 20000);
    EXPECT_EQ(ok.Caption, Cp("On-line finanční zpráva"));
    ASSERT_EQ(ok.Labels.size(), 12u);
    EXPECT_EQ(ok.Labels[0], std::make_pair(std::string("Kc1Label"), Cp("125,50 Kč")));
    EXPECT_EQ(ok.Labels[2], std::make_pair(std::string("Kc3Label"), Cp("3,00 Kč")));
    EXPECT_EQ(ok.Labels[7], std::make_pair(std::string("Mnoz3Label"), std::string("2x")));
    EXPECT_EQ(ok.Labels[11], std::make_pair(std::string("Mnoz8Label"), std::string("2x")));

    // When the poll fails, the next poll comes in 1000 ms. The caption becomes the error from its
    // '#' onwards, and every label shows question marks in place of the old values.
    const FinancialTexts failed = Financial("Short (85): #05:bez odpovedi", &f85);
    EXPECT_EQ(failed.IntervalMs, 1000);
    EXPECT_EQ(failed.Caption, "#05:bez odpovedi");
    EXPECT_EQ(failed.Labels[0].second, FormatAmountWithCurrency("???"));
    EXPECT_EQ(failed.Labels[11].second, "?x");

    // A file without rows is also polled again in 1000 ms, and the caption is left empty.
    f85.ClearRows();
    const FinancialTexts empty = Financial("", &f85);
    EXPECT_EQ(empty.IntervalMs, 1000);
    EXPECT_EQ(empty.Caption, "");
}

TEST_F(OnlineViews, JournalChoosesTheNewLines)
{
    struct Case {
        const char *name;
        std::vector<int> numbers; // of file 88, newest first
        int last;
        std::vector<int> shownRows;
        int newLast;
        int caption;
        bool restarted;
    };
    const std::vector<Case> cases = {
        {"first poll from line 0", {2, 1, 0}, -1, {2, 1, 0}, 2, 277, false},
        {"first poll from line 1", {3, 2, 1}, -1, {2, 1, 0}, 3, 277, false},
        {"next lines join on", {12, 11, 10}, 10, {1, 0}, 12, 277, false},
        {"no last + 1", {15, 14}, 10, {}, 10, 278, false},
        {"nothing new", {10}, 10, {}, 10, 278, false},
        {"closure reset", {2, 1}, 500, {}, -1, 278, true},
        {"16-bit wrap", {1, 0}, 65535, {}, -1, 278, true},
        {"empty answer", {}, 7, {}, 7, 278, false},
    };
    for (const Case &c : cases) {
        auto set = NewSet("ECR 707T/707TF");
        TSoubor &f88 = *set->GetSoubor(88);
        for (int n : c.numbers)
            f88.AddRow(-1, "0|3026030500090701|" + std::to_string(n) + "|");
        const JournalPoll poll = SelectJournal(f88, c.last);
        EXPECT_EQ(poll.Rows, c.shownRows) << c.name;
        EXPECT_EQ(poll.NewLast, c.newLast) << c.name;
        EXPECT_EQ(poll.CaptionId, c.caption) << c.name;
        EXPECT_EQ(poll.Restarted, c.restarted) << c.name;
    }
}

TEST_F(OnlineViews, PluWatchIntervals)
{
    struct Case {
        int count;
        int divisor;
        int interval;
    };
    // With the first-pass interval, 1 or 3 PLUs keep 20000 ms. Six or more PLUs give 10000 ms, and
    // 4 PLUs with divisor 2 give 7500 ms.
    for (const Case &c : std::vector<Case>{{1, 1, 20000}, {3, 1, 20000}, {6, 1, 10000}, {10, 1, 10000},
                                           {4, 2, 7500}, {20, 1, 10000}})
        EXPECT_EQ(IntervalAfterPass(FirstPassMs, c.count, c.divisor), c.interval)
            << c.count << " PLU, divisor " << c.divisor;
    // Only the first pass changes it.
    EXPECT_EQ(IntervalAfterPass(20000, 1, 1), 20000);
    EXPECT_EQ(IntervalAfterPass(7500, 4, 1), 7500);
}

TEST_F(OnlineViews, PluWatchWalksTheFilledRowsAndWraps)
{
    // Entries that are empty or only blanks are not watched, while " 12 " counts. Rows are
    // numbered from 1, so plu[2] is row 3 and plu[19] is row 20.
    std::vector<std::string> plu(20);
    plu[2] = "11";
    plu[6] = " 12 ";
    plu[19] = "13";
    plu[4] = "   ";
    EXPECT_EQ(WatchedCount(plu), 3);
    EXPECT_EQ(FirstWatchedRow(plu), 3);
    bool wrapped = true;
    EXPECT_EQ(NextWatchedRow(plu, 3, wrapped), 7);
    EXPECT_FALSE(wrapped);
    EXPECT_EQ(NextWatchedRow(plu, 7, wrapped), 20);
    EXPECT_FALSE(wrapped);
    // After row 20, the walk starts again at the first filled row, 3, and sets wrapped.
    EXPECT_EQ(NextWatchedRow(plu, 20, wrapped), 3);
    EXPECT_TRUE(wrapped);
    std::vector<std::string> one(20);
    one[0] = "5";
    // With a single filled row, the next row is that same row, with wrapped set.
    EXPECT_EQ(NextWatchedRow(one, 1, wrapped), 1);
    EXPECT_TRUE(wrapped);
    // A list with nothing filled gives row 0.
    EXPECT_EQ(NextWatchedRow(std::vector<std::string>(20), 1, wrapped), 0);
}

TEST_F(OnlineViews, PluWatchNamesAndAnswers)
{
    auto set = NewSet("ECR 707T/707TF");
    TSoubor &copy = *set->JournalCopy(3);
    AddRows(copy, {"1|11|^ROHLIK|", "2|0011|jiny|", "3|12|CHLEB|"});
    EXPECT_EQ(WatchedName(&copy, "11"), " ROHLIK");
    EXPECT_EQ(WatchedName(&copy, "000012"), "CHLEB");
    EXPECT_EQ(WatchedName(&copy, "99"), "???");

    TSoubor &f90 = *set->GetSoubor(90);
    // The price 2550 is in hundredths and becomes "25,50 Kč". The two quantities are shown as they
    // come, "3.000" and "1.500".
    AddRows(f90, {"0||2550|11|3.000|0|1.500|"});
    PluAnswer sold = Plu("", &f90, "11");
    EXPECT_EQ(sold.Error, "");
    EXPECT_EQ(sold.Cells[0], Cp("25,50 Kč"));
    EXPECT_EQ(sold.Cells[1], "3.000");
    EXPECT_EQ(sold.Cells[2], "1.500");

    f90.ClearRows();
    // Cells of only F digits mean that the register has no such PLU. The answer then names the PLU
    // in its error, and its cells show "?".
    AddRows(f90, {"0||FFFFFFFFFFFFFF|99|FFFFFFFF|FFFFFFFF|FFFFFFFF|"});
    PluAnswer missing = Plu("", &f90, "99");
    EXPECT_EQ(missing.Error, Cp("PLU 99 v pokladně neexistuje."));
    EXPECT_EQ(missing.Cells[0], FormatAmountWithCurrency("???"));
    EXPECT_EQ(missing.Cells[1], "?");

    // A failed link gives the error from its '#', and all cells show "?".
    PluAnswer failed = Plu("Online PLU: #05:bez odpovedi", &f90, "11");
    EXPECT_EQ(failed.Error, "#05:bez odpovedi");
    EXPECT_EQ(failed.Cells[2], "?");

    // SplitHeader breaks the header only after its first '/', and a header without a '/' stays as
    // it is.
    EXPECT_EQ(SplitHeader("Celkem/Kč"), "Celkem/\nKč");
    EXPECT_EQ(SplitHeader("a/b/c"), "a/\nb/c");
    EXPECT_EQ(SplitHeader("Množství"), "Množství");
}

TEST_F(OnlineViews, TablesIntervalAndLinkRectangle)
{
    // No detail windows give 15000 ms, one gives 7500 ms, and two or more give 5000 ms.
    EXPECT_EQ(TablesIntervalMs(0), 15000);
    EXPECT_EQ(TablesIntervalMs(1), 7500);
    EXPECT_EQ(TablesIntervalMs(2), 5000);
    EXPECT_EQ(TablesIntervalMs(5), 5000);
    const Rect rect = LinkRect(278, 40, 13);
    EXPECT_EQ(rect.Left, 216);
    EXPECT_EQ(rect.Right, 273);
    EXPECT_EQ(rect.Top, 23);
    EXPECT_EQ(rect.Bottom, 36);
    // Contains takes the edges as inside, so (216, 36) counts as in. A default Rect contains no
    // point, not even (0, 0).
    EXPECT_TRUE(rect.Contains(216, 36));
    EXPECT_FALSE(rect.Contains(215, 30));
    EXPECT_FALSE(Rect{}.Contains(0, 0));
}

TEST_F(OnlineViews, TableTilesAndDetailsToClose)
{
    auto set = NewSet("ECR 707T/707TF");
    TSoubor &f89 = *set->GetSoubor(89);
    // The clerk cell is hex, so "0A" is clerk 10. The amount 12550 is in hundredths.
    AddRows(f89, {"12|02|12550|", "5|0A|100|"});
    TSoubor &clerks = *set->JournalCopy(6);
    AddRows(clerks, {"1|EVA|", "2|^PETR NOVAK 1234567890|"});
    const TableTile tile = Tile(f89, 0, &clerks);
    EXPECT_EQ(tile.Table, Cp("Stůl č. 12"));
    // Clerk 2's name keeps its first 18 characters, and its leading '^' becomes a blank.
    EXPECT_EQ(tile.Clerk, Cp("Obsluha:  PETR NOVAK 123456")); // 18 characters of the name
    EXPECT_EQ(tile.Amount, Cp("Částka: 125,50 Kč"));
    EXPECT_EQ(tile.Link, "Detail");
    // A clerk beyond the copy shows the number.
    EXPECT_EQ(Tile(f89, 1, &clerks).Clerk, Cp("Obsluha: 10"));
    // A row index past the file's rows gives an empty tile.
    EXPECT_EQ(Tile(f89, 2, &clerks).Table, "");

    // The tables whose details are open but which are no longer in file 89 are the ones to close.
    // They come back in the order given.
    EXPECT_EQ(DetailsToClose(f89, {"12", "7", "5", "8"}), (std::vector<std::string>{"7", "8"}));
    // A clerk without a name in the copy leaves an empty name after the " - ". A table that is not
    // in file 89 gives "Obsluha:?".
    EXPECT_EQ(ClerkLine(&f89, &clerks, "12"), Cp("Obsluha: 2 -  PETR NOVAK 123456"));
    EXPECT_EQ(ClerkLine(&f89, &clerks, "5"), Cp("Obsluha: 10 - "));
    EXPECT_EQ(ClerkLine(&f89, &clerks, "3"), Cp("Obsluha:?"));
}

TEST_F(OnlineViews, DetailQuantitiesPricesAndAmounts)
{
    struct Case {
        const char *quantity;
        const char *price;
        const char *quantityText;
        const char *priceText;
        std::int64_t amount;
    };
    // Quantities are in thousandths, and prices are in hundredths. A sign is a leading 8 only in
    // an 8-digit value, which is why "8000" stays 8 pieces. "E0000000" marks a free item, which
    // counts 0.
    const std::vector<Case> cases = {
        {"2000", "1250", "2.000", "12,50 Kč", 2500},
        {"8000", "100", "8.000", "1,00 Kč", 800},        // 8 pieces, not minus nothing
        {"80002000", "100", "-2.000", "1,00 Kč", -200}, // sign digit
        {"1000", "E0000000", "1.000", "ZDARMA", 0},
        {"500", "5", "0.500", "0,05 Kč", 2},   // 2.5 -> 2
        {"500", "7", "0.500", "0,07 Kč", 4},   // 3.5 -> 4
        {"1000", "80000150", "1.000", "-1,50 Kč", -150}, // a negative price keeps its sign
        {"80000500", "7", "-0.500", "0,07 Kč", -4},
    };
    for (const Case &c : cases) {
        std::int64_t quantity = 0;
        std::int64_t price = 0;
        bool free = false;
        EXPECT_EQ(QuantityText(c.quantity, quantity), c.quantityText) << c.quantity;
        EXPECT_EQ(PriceText(c.price, price, free), Cp(c.priceText)) << c.price;
        // The line amount is price times quantity divided by 1000, and halves go to the even
        // neighbour. For example, 5 × 500 gives 2.5, which becomes 2, while 7 × 500 gives 3.5,
        // which becomes 4.
        EXPECT_EQ(free ? 0 : LineAmount(price, quantity), c.amount) << c.quantity << " x " << c.price;
    }
    // Again 3 × 500 gives 1.5, which becomes 2. On the negative side, -1.5 becomes -2 and -2.5
    // also becomes -2.
    EXPECT_EQ(LineAmount(3, 500), 2);  // 1.5 -> 2
    EXPECT_EQ(LineAmount(-3, 500), -2);
    EXPECT_EQ(LineAmount(-5, 500), -2);
}

TEST_F(OnlineViews, DetailRowsWithNamesVatAndDiscounts)
{
    auto set = NewSet("ECR 707T/707TF");
    AddRows(*set->JournalCopy(1), {"1|POTRAVINY|", "2|NAPOJE|", "3|^PIVO|"});
    AddRows(*set->JournalCopy(3), {"1|11|ROHLIK|"});
    // Copy 30 gives the VAT rates, so rate 1 is 2100, shown as "21%". Copy 1 gives the names that
    // the second record shows.
    AddRows(*set->JournalCopy(30), {"1|2100|0|", "2|1200|0|"});
    TSoubor &f91 = *set->GetSoubor(91);
    // The second record yields the item row and a "SLEVA 10 %" row. A name or VAT rate missing
    // from its copy shows as "ZS 4" or "PLU 12", or as the bare index "7". The all-zero record is
    // not listed, and neither is the record after it, whose price of 999 is left out of the total.
    AddRows(f91, {"1|2000|0001|11|1|0|1250|", "2|1000|03D0|0|2|10|500|", "3|1000|04D0|0|7|0|100|",
                  "4|1000|0001|12|1|0|100|", "5|0|0000|0|0|0|0|", "6|1000|0001|11|1|0|999|"});
    const TableDetail detail = Detail(*set, f91);
    ASSERT_EQ(detail.Rows.size(), 5u);
    EXPECT_EQ(detail.Rows[0], (std::vector<std::string>{"2.000", "ROHLIK", Cp("12,50 Kč"), Cp("25,00 Kč"), "21%"}));
    EXPECT_EQ(detail.Rows[1][1], " PIVO");
    EXPECT_EQ(detail.Rows[1][4], "12%");
    EXPECT_EQ(detail.Rows[2], (std::vector<std::string>{"", "SLEVA 10 %", "", "", ""}));
    EXPECT_EQ(detail.Rows[3][1], "ZS 4");
    EXPECT_EQ(detail.Rows[3][4], "7");
    EXPECT_EQ(detail.Rows[4][1], "PLU 12");
    // The total adds the line amounts of the items, and the discount row adds nothing to it.
    EXPECT_EQ(detail.Total, 2500 + 500 + 100 + 100);

    // Other models list no discount line.
    auto other = NewSet("ECR 512T/512TF");
    // The test only runs if this model has a file 91. For this model, the same discount record
    // gives just its item row, without a discount row.
    if (TSoubor *f91b = other->GetSoubor(91)) {
        AddRows(*f91b, {"1|1000|03D0|0|2|10|500|"});
        EXPECT_EQ(Detail(*other, *f91b).Rows.size(), 1u);
    }
}
