/*
 * Checks the find cursor, which walks grid cells through a reader callback and resumes after its
 * last match. It also checks the record sort, which must put rows in exactly the order a plain
 * selection sort would. Numbers sort by value, and names sort by a case-blind comparison without
 * control characters.
 */
#include "model/editing/FindCursor.h"
#include "model/editing/RecordSort.h"

#include "model/RegisterFileFixture.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"

#include <QCollator>

#include <gtest/gtest.h>

#include <random>

namespace {

using register_file_fixture::MakeFile;

// A 4 x 3 grid of texts; row 0 the titles.
struct Grid {
    std::vector<std::vector<std::string>> cells;
    FindCursor::CellText Reader() const
    {
        // The reader captures this, so the Grid must outlive the callback.
        return [this](int r, int c) { return cells[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
    }
};

TEST(FindCursor, WalksRowsThenColumnsAndContinuesAfterTheLastMatch)
{
    const Grid grid{{{"C0", "C1", "C2"},
                     {"1", Cp("ČAJ NA CESTU"), "x"},
                     {"2", "káva", "čaj"},
                     {"3", "Caj", Cp("čaj")}}};
    FindCursor find;
    // Without case, row 1 column 1 contains ČAJ and matches; Caj in row 3 has a plain C, so the
    // next match is row 3, column 2.
    find.Start(Cp("čaj"), false, false, 1, 2);
    ASSERT_TRUE(find.Next(grid.Reader(), 3, 1, 2));
    EXPECT_EQ(find.Row, 1);
    EXPECT_EQ(find.Column, 1);
    // "čaj" typed as UTF-8 in the grid is not the code page text: it does not match.
    ASSERT_TRUE(find.Next(grid.Reader(), 3, 1, 2));
    EXPECT_EQ(find.Row, 3);
    EXPECT_EQ(find.Column, 2);
    EXPECT_FALSE(find.Next(grid.Reader(), 3, 1, 2));

    // In one column and with case: only the exact text counts.
    find.Start("Caj", true, true, 1, 2);
    ASSERT_TRUE(find.Next(grid.Reader(), 3, 1, 2));
    EXPECT_EQ(find.Row, 3);
    EXPECT_EQ(find.Column, 1);
    EXPECT_FALSE(find.Next(grid.Reader(), 3, 1, 2));
}

TEST(FindCursor, ThirtyThousandRowsWithoutAMatchEndCleanly)
{
    FindCursor find;
    find.Start("zzz", false, false, 1, 3);
    int visited = 0;
    EXPECT_FALSE(find.Next([&](int, int) { ++visited; return std::string("PLU name"); }, 30000, 1, 3));
    // The reader is called once for every cell of every row, 30000 times 3, before Next reports no
    // match.
    EXPECT_EQ(visited, 30000 * 3);
}

TEST(RecordSort, GivesTheSelectionSortOrderWithManyEqualKeys)
{
    std::mt19937 random(19);
    const char *names[] = {"^Caj", "caj", "Káva", "kava", "Mléko", "^M^L^E^K^O", "Rum", "rum", "", "10"};
    auto file = MakeFile(3, "B2 B6 T18");
    file->MaxRows = 5000;
    for (int i = 0; i < 3000; ++i) {
        // Every seventh code is x, which NumberKey reads as 0 like any invalid text, and the rest
        // fall in 0 to 49, so keys repeat many times.
        const std::string code = (i % 7 == 0) ? "x" : std::to_string(random() % 50);
        file->AddRow(-1, std::to_string(i) + "|" + code + "|" + Cp(names[random() % 10]) + "|");
    }
    for (int keyColumn : {1, 2}) {
        SCOPED_TRACE(keyColumn);
        struct Item {
            std::string key;
            std::string row;
        };
        std::vector<Item> items;
        for (int i = 0; i < file->RowCount(); ++i)
            items.push_back({file->Row(i).GetCell(keyColumn), file->Row(i).GetText()});
        // A literal selection sort of the rows, the first of equal keys chosen.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Swapping the minimum forward is not stable, so equal keys end in the order this loop
        // leaves them, and SortByColumn must match it row for row.
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            size_t min = i;
            for (size_t j = i + 1; j < items.size(); ++j) {
                const bool less = keyColumn == 2
                                      ? collator.compare(platform::ToQ(StripControlChars(items[j].key)),
                                                         platform::ToQ(StripControlChars(items[min].key))) < 0
                                      : RecordSort::NumberKey(items[j].key, false) <
                                            RecordSort::NumberKey(items[min].key, false);
                if (less)
                    min = j;
            }
            std::swap(items[i], items[min]);
        }
        int lastProgress = 0;
        // The progress callback gets positions up to RowCount-1.
        RecordSort::SortByColumn(*file, keyColumn, [&](int position, int) { lastProgress = position; });
        EXPECT_EQ(lastProgress, file->RowCount() - 1);
        for (size_t i = 0; i < items.size(); ++i)
            ASSERT_EQ(file->Row(static_cast<int>(i)).GetText(), items[i].row) << i;
    }
}

TEST(RecordSort, KeysOfNumbersAndNames)
{
    EXPECT_EQ(RecordSort::NumberKey("  42 ", false), 42);
    EXPECT_EQ(RecordSort::NumberKey("-7", false), -7);
    EXPECT_EQ(RecordSort::NumberKey("4x", false), 0);
    EXPECT_EQ(RecordSort::NumberKey("", false), 0);
    // A number too large reads as 0, like any text that is not a number; with the hex flag, 1F is
    // 31.
    EXPECT_EQ(RecordSort::NumberKey("99999999999999999999", false), 0);
    EXPECT_EQ(RecordSort::NumberKey("1F", true), 31);
    // Names compare without "^" and without case.
    auto file = MakeFile(3, "B2 B6 T18");
    file->MaxRows = 10;
    file->AddRow(-1, "1|1|^R^U^M|");
    file->AddRow(-1, "2|2|rum|");
    file->AddRow(-1, "3|3|Caj|");
    const auto ranks = RecordSort::KeyRanks(*file, 2);
    EXPECT_EQ(ranks[0], ranks[1]);
    EXPECT_LT(ranks[2], ranks[0]);
    // Without a key column nothing moves.
    file->KeyColumn = -1;
    RecordSort::Sort(*file);
    EXPECT_EQ(file->Row(0).GetCell(2), "^R^U^M");
}

} // namespace
