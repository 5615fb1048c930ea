/*
 * Tests the centring of text tables. A cell loses its leading blanks and gets half of the free
 * room of the register line in front. Every row of the file is changed, and a second run leaves
 * the rows as they are. Tables that are not text tables are left alone, and Centre returns false
 * for them.
 */
#include "mainwindow/TextCentring.h"
#include "model/files/TSoubory.h"
#include "support/FileSets.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TextCentring, TextsGetHalfTheFreeRoomOfTheRegisterLineInFront)
{
    struct Case {
        const char *model;
        int file;
        std::string before;
        std::string after;
    };
    const std::string full24(24, 'X');
    const std::string full32(32, 'Y');
    // Traced through the cases: the 511T line is 24 wide, so ABC gets (24 − 3) / 2 = 10 blanks,
    // the half rounded down. The 707T line is 32 wide, giving 14 for ABC and for ABCD. Full lines
    // stay as they are, and blanks alone become empty.
    const Case cases[] = {
        {"ECR 511T", 31, "ABC", std::string(10, ' ') + "ABC"},
        {"ECR 707T/707TF", 31, "ABC", std::string(14, ' ') + "ABC"},
        {"ECR 707T/707TF", 31, "     ABC", std::string(14, ' ') + "ABC"}, // leading blanks go first
        {"ECR 707T/707TF", 31, "AB", std::string(15, ' ') + "AB"},         // half of 30
        {"ECR 511T", 31, full24, full24},
        {"ECR 707T/707TF", 31, full32, full32},
        {"ECR 707T/707TF", 31, "    ", ""},
        {"ECR 707T/707TF", 32, "ABCD", std::string(14, ' ') + "ABCD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " / " + c.before);
        auto set = NewSet(c.model);
        TSoubor *file = set->GetSoubor(c.file);
        ASSERT_NE(file, nullptr);
        file->AddRow(-1, "1|" + c.before + "|");
        file->AddRow(-1, "2|" + c.before + "|");
        ASSERT_EQ(file->Row(0).GetCell(1), c.before);
        // Centre returns true for a text table even when nothing changes, as the second call
        // shows.
        EXPECT_TRUE(TextCentring::Centre(*file));
        EXPECT_EQ(file->Row(0).GetCell(1), c.after);
        EXPECT_EQ(file->Row(1).GetCell(1), c.after);
        EXPECT_EQ(file->Row(0).GetCell(0), "1");
        EXPECT_TRUE(TextCentring::Centre(*file)); // centring twice changes nothing more
        EXPECT_EQ(file->Row(1).GetCell(1), c.after);
    }
}

TEST(TextCentring, OnlyTheTextTablesAreCentred)
{
    auto set = NewSet("ECR 707T/707TF");
    for (int number : {3, 24, 30, 33}) {
        SCOPED_TRACE(number);
        TSoubor *file = set->GetSoubor(number);
        // A table number the set lacks is skipped rather than failing.
        if (!file)
            continue;
        file->AddRow(-1, "1| AB|");
        const std::string before = file->Row(0).GetCell(1);
        EXPECT_FALSE(TextCentring::Centre(*file));
        EXPECT_EQ(file->Row(0).GetCell(1), before);
    }
}

} // namespace
