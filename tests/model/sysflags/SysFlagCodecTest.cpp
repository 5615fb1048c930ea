/*
 * Checks SysFlagCodec, which reads and writes decimal digits at 1-based positions of system flag
 * cells, dates and times as six-digit text, the dealer options of record 3, whose position 3
 * carries two settings, and the port settings of file 23. Reads that find no value give None, or
 * an empty optional for dates and times, and the writes tested leave the cell as it was when a
 * value is out of range.
 */
#include "model/sysflags/SysFlagCodec.h"

#include <gtest/gtest.h>

namespace {

constexpr int None = SysFlagCodec::None;

TEST(SysFlagCodec, DigitsAreReadAtTheirPositionAndAnythingElseIsNone)
{
    struct Case {
        const char *cell;
        int position;
        int digit;
    };
    // Position 0, any position past the end, and any character other than a decimal digit give
    // None.
    const Case cases[] = {
        {"0123", 1, 0}, {"0123", 4, 3}, {"0123", 5, None}, {"0123", 0, None},
        {"", 1, None},  {"0A23", 2, None}, {"0 23", 2, None}, {"0-23", 2, None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SysFlagCodec::ReadDigit(c.cell, c.position), c.digit) << c.cell << " @" << c.position;
}

TEST(SysFlagCodec, WritesPadAShortCellWithZerosFirst)
{
    struct Case {
        const char *cell;
        int position;
        int digit;
        const char *after;
    };
    // A write past the end pads with zeros first, so "12" at position 5 becomes "12009"; position
    // 0 or a digit outside 0 to 9 changes nothing.
    const Case cases[] = {
        {"000000", 3, 7, "007000"}, {"", 1, 5, "5"}, {"12", 5, 9, "12009"},
        {"12", 3, 10, "12"},        {"12", 0, 1, "12"}, {"12", 1, -1, "12"},
    };
    for (const Case &c : cases) {
        std::string cell = c.cell;
        SysFlagCodec::WriteDigit(cell, c.position, c.digit);
        EXPECT_EQ(cell, c.after) << c.cell << " @" << c.position << " = " << c.digit;
    }
}

TEST(SysFlagCodec, DatesAndTimesGoBothWays)
{
    EXPECT_EQ(SysFlagCodec::DateText(QDate(2007, 3, 5)), "070305");
    EXPECT_EQ(SysFlagCodec::TimeText(QTime(9, 5, 0)), "090500");
    EXPECT_EQ(SysFlagCodec::DateText(QDate(2007, 12, 24)), "071224");
    EXPECT_EQ(SysFlagCodec::TimeText(QTime(23, 59, 7)), "235907");
    EXPECT_EQ(SysFlagCodec::ReadDate("071224"), QDate(2007, 12, 24));
    EXPECT_EQ(SysFlagCodec::ReadTime("235907"), QTime(23, 59, 7));
    // The two-digit year is read as 20xx.
    EXPECT_EQ(SysFlagCodec::ReadDate("991231"), QDate(2099, 12, 31));
    EXPECT_EQ(SysFlagCodec::ReadDate("0703051"), QDate(2007, 3, 5)); // only six digits count
    // The picker takes only 2000..2099, so a year outside writes nothing at all.
    EXPECT_EQ(SysFlagCodec::DateText(QDate(1999, 1, 1)), "");
    EXPECT_EQ(SysFlagCodec::DateText(QDate(2100, 1, 1)), "");
    EXPECT_EQ(SysFlagCodec::DateText(QDate()), "");
    EXPECT_EQ(SysFlagCodec::TimeText(QTime()), "");
}

TEST(SysFlagCodec, BadDatesAndTimesReadAsNone)
{
    // Month 0 or 13, 30 February, and short or non-digit text are refused.
    for (const char *cell : {"000000", "070005", "070230", "071301", "0703", "", "2x0500", "07 305", "-70305"})
        EXPECT_FALSE(SysFlagCodec::ReadDate(cell).has_value()) << cell;
    for (const char *cell : {"240000", "126000", "120060", "2x0500", "0905", "", "09:05"})
        EXPECT_FALSE(SysFlagCodec::ReadTime(cell).has_value()) << cell;
}

TEST(SysFlagCodec, DealerOptionsOfRecord3)
{
    const auto o = SysFlagCodec::ReadDealerOptions("01A210");
    EXPECT_EQ(o.F141, 0);
    EXPECT_EQ(o.F142, 1);
    EXPECT_EQ(o.F143, 0);
    EXPECT_EQ(o.F144, 2);
    EXPECT_EQ(o.F145, 2);
    EXPECT_EQ(o.F147, 1); // position 5
    EXPECT_EQ(o.F146, 0); // position 6

    // Position 3 alone: value -> F143, F144.
    struct Case {
        char at3;
        int f143;
        int f144;
    };
    // Digits 0 to 2 give F143 = 1 and F144 = the digit; 8, 9 and A give F143 = 0 and F144 = digit
    // - 8; anything else gives None for both.
    const Case cases[] = {
        {'0', 1, 0}, {'1', 1, 1}, {'2', 1, 2}, {'3', None, None}, {'5', None, None}, {'7', None, None},
        {'8', 0, 0}, {'9', 0, 1}, {'A', 0, 2}, {'B', None, None}, {'a', None, None},
    };
    for (const Case &c : cases) {
        std::string cell = "00000000";
        cell[2] = c.at3;
        const auto options = SysFlagCodec::ReadDealerOptions(cell);
        EXPECT_EQ(options.F143, c.f143) << c.at3;
        EXPECT_EQ(options.F144, c.f144) << c.at3;
    }
    const auto shortCell = SysFlagCodec::ReadDealerOptions("01");
    EXPECT_EQ(shortCell.F142, 1);
    EXPECT_EQ(shortCell.F143, None);
    EXPECT_EQ(shortCell.F146, None);
}

TEST(SysFlagCodec, Position3IsWrittenFromBothCombos)
{
    struct Case {
        int f143;
        int f144;
        const char *after;
    };
    // WritePosition3 inverts this, so 0 and 1 give 8 + 1 = 9; a None or out-of-range value leaves
    // "01A210" unchanged.
    const Case cases[] = {
        {1, 0, "010210"}, {1, 2, "012210"}, {0, 0, "018210"}, {0, 1, "019210"}, {0, 2, "01A210"},
        {None, 0, "01A210"}, {0, None, "01A210"}, {2, 0, "01A210"}, {0, 3, "01A210"},
    };
    for (const Case &c : cases) {
        std::string cell = "01A210";
        SysFlagCodec::WritePosition3(cell, c.f143, c.f144);
        EXPECT_EQ(cell, c.after) << c.f143 << "/" << c.f144;
    }
    std::string shortCell = "1";
    EXPECT_TRUE(SysFlagCodec::WritePosition3(shortCell, 0, 2));
    EXPECT_EQ(shortCell, "10A");
    // F143 has no position of its own because it shares position 3.
    for (int combo : {141, 142, 145, 147, 146})
        EXPECT_NE(SysFlagCodec::DealerPosition(combo), None);
    EXPECT_EQ(SysFlagCodec::DealerPosition(147), 5);
    EXPECT_EQ(SysFlagCodec::DealerPosition(146), 6);
    EXPECT_EQ(SysFlagCodec::DealerPosition(143), None);
}

TEST(SysFlagCodec, PortSettingsOfFile23)
{
    // Positions 1 and 2 together give F232, so "03" reads as 3, and positions 3 to 6 give one
    // digit each for F233 to F236; a cell under six characters is not Valid.
    const auto port = SysFlagCodec::ReadPort("030120");
    EXPECT_TRUE(port.Valid);
    EXPECT_EQ(port.F232, 3);
    EXPECT_EQ(port.F233, 0);
    EXPECT_EQ(port.F234, 1);
    EXPECT_EQ(port.F235, 2);
    EXPECT_EQ(port.F236, 0);
    EXPECT_FALSE(SysFlagCodec::ReadPort("12345").Valid);
    EXPECT_FALSE(SysFlagCodec::ReadPort("").Valid);
    // A hex digit is no value: nothing selected, the rest still read.
    const auto hex = SysFlagCodec::ReadPort("A50120");
    EXPECT_TRUE(hex.Valid);
    EXPECT_EQ(hex.F232, None);
    EXPECT_EQ(hex.F233, 0);
    EXPECT_EQ(SysFlagCodec::ReadPort("1234567").F236, 6);

    std::string cell = "030120";
    // WritePeripheral writes F232 as two digits, so 7 becomes "07"; values outside 0 to 99 return
    // false and leave the cell unchanged.
    EXPECT_TRUE(SysFlagCodec::WritePeripheral(cell, 10));
    EXPECT_EQ(cell, "100120");
    EXPECT_TRUE(SysFlagCodec::WritePeripheral(cell, 7));
    EXPECT_EQ(cell, "070120");
    EXPECT_FALSE(SysFlagCodec::WritePeripheral(cell, 100));
    EXPECT_FALSE(SysFlagCodec::WritePeripheral(cell, -1));
    EXPECT_EQ(cell, "070120");
    // Item passes an index below the count through and gives None otherwise.
    EXPECT_EQ(SysFlagCodec::Item(3, 4), 3);
    EXPECT_EQ(SysFlagCodec::Item(4, 4), None);
    EXPECT_EQ(SysFlagCodec::Item(None, 4), None);
}

} // namespace
