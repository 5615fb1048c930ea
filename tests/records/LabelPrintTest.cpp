/*
 * Checks the label sheet print: the markup LabelPrintBuilder makes from a file's rows and a
 * LabelSheet, its column lists, the label and page counts shown while a sheet is set up, and the
 * dialog rules that validate fields, filter keys and keep the sheet geometry in the registry. The
 * print tests compare whole expected strings. Each string is a header of six two-digit numbers,
 * then a heading, then a table whose rows hold labels and blank cells. LabelCounts and
 * LabelDialogRules are fed plain strings as typed in the dialog, so empty and non-numeric input is
 * covered.
 */
#include "records/print/LabelCounts.h"
#include "records/print/LabelDialogRules.h"
#include "records/print/LabelPrintBuilder.h"

#include "model/files/TSoubor.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "platform/SystemEnvironment.h"
#include "support/Cp1250Text.h"
#include "support/CzechDecimalComma.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// A PLU-like file: number, name, second text, price; the texts carry double-size marks "^".
std::unique_ptr<TSoubor> PluFile(int records)
{
    // The expected labels use the two text columns and the last column, the price in hundredths;
    // for row 2 it holds 290, printed as "2,90 Kč".
    auto file = std::make_unique<TSoubor>();
    file->Number = 3;
    file->AddColumn(TSloupec::TypeBcd, 3);
    file->AddColumn(TSloupec::TypeText, 18);
    file->AddColumn(TSloupec::TypeText, 18);
    file->AddColumn(TSloupec::TypeBcd, 5);
    // Each row is a '|'-separated record; Label() expects each "^" in the texts to show as a
    // space, so "Rohlík^1" becomes "Rohlík 1".
    for (int i = 1; i <= records; ++i)
        file->AddRow(-1, std::to_string(i) + "|" + Cp("Rohlík^") + std::to_string(i) + "|" + Cp("bí^lý") +
                             "|" + std::to_string(100 * i + 90) + "|");
    return file;
}

std::string Label(int i)
{
    // The expected markup for row i: name and second text joined by "$", then the price 100*i+90
    // with a decimal comma before its last two digits and "Kč"; for example, i=3 gives 390, shown
    // as "3,90 Kč".
    return "[[TB0W100[LCWMAX000,RCWMIN][[~-04~][~-04~]][[" + Cp("Rohlík ") + std::to_string(i) + "$" +
           Cp("bí lý") + "][~B+01~" + std::to_string(i) + Cp(",90 Kč") + "]]]]";
}

class LabelPrint : public CzechPrintTest {};

} // namespace

TEST_F(LabelPrint, FourLabelsThreeAcrossFillTheSecondRowToPositionTwo)
{
    const auto file = PluFile(3);
    LabelSheet sheet;
    sheet.Copies = 1;
    // One missing label leaves the first cell blank, so row one holds blank, 1, 2 and row two
    // holds label 3 followed by one blank cell, as the expected string shows.
    sheet.Missing = 1;
    sheet.Across = 3;
    sheet.Down = 8;
    sheet.Top = 5;
    sheet.Bottom = 12;
    sheet.Left = 3;
    sheet.Right = 4;
    // Header lines: the marker, then across, down, top, bottom, left and right, each zero-padded
    // to two digits (3 gives "03", 12 stays "12"), then the heading and a table opened with
    // ColumnList(3).
    const std::string expected = "TSKS1L"
                                 "03"
                                 "08"
                                 "05"
                                 "12"
                                 "03"
                                 "04" +
                                 Cp("[Štítky]") + "[TB0W100[LCW033,LCW034,LCW033][L[ $ ]" + Label(1) +
                                 Label(2) + "][L" + Label(3) + "[ $ ]]]";
    // Joined() is compared with the concatenated expected text, so it puts nothing between lines;
    // Lines() keeps them apart.
    const PrintText text = LabelPrintBuilder::Build(*file, sheet);
    EXPECT_EQ(text.Joined(), expected);
    // The six numbers stand on lines of their own, two digits each.
    ASSERT_GE(text.Lines().size(), 7u);
    // Index 0 is the marker line, so indexes 1 to 6 are the six numbers, across first and the
    // right margin last.
    EXPECT_EQ(text.Lines()[1], "03");
    EXPECT_EQ(text.Lines()[6], "04");
}

TEST_F(LabelPrint, CopiesAndMissingLabelsBreakRowsAlike)
{
    const auto file = PluFile(2);
    LabelSheet sheet;
    // Two copies of two labels after three missing cells make seven cells, two per row: blank
    // blank, blank 1, 1 2, then 2 alone; copies and missing cells break rows the same way.
    sheet.Copies = 2;
    sheet.Missing = 3;
    sheet.Across = 2;
    sheet.Down = 10;
    const std::string text = LabelPrintBuilder::Build(*file, sheet).Joined();
    const std::string blank = "[ $ ]";
    // The margins are not set here, and the expected header shows each of them as "00".
    EXPECT_EQ(text, "TSKS1L"
                    "02"
                    "10"
                    "00"
                    "00"
                    "00"
                    "00" +
                        Cp("[Štítky]") + "[TB0W100[LCW050,LCW050][L" + blank + blank + "][L" + blank +
                        Label(1) + "][L" + Label(1) + Label(2) + "][L" + Label(2) + "]]");
    // Margins of three digits would break the six two-digit numbers: the dialog takes two.
    sheet.Across = 1;
    sheet.Copies = 1;
    sheet.Missing = 0;
    // With one label across, each label gets its own row, and the expected text ends with an empty
    // row "[L]".
    EXPECT_EQ(LabelPrintBuilder::Build(*file, sheet).Joined(), "TSKS1L"
                                                               "01"
                                                               "10"
                                                               "00"
                                                               "00"
                                                               "00"
                                                               "00" +
                                                                   Cp("[Štítky]") + "[TB0W100[LCW100][L" +
                                                                   Label(1) + "][L" + Label(2) + "][L]]");
}

TEST_F(LabelPrint, ColumnListsByLabelsAcross)
{
    // Each list splits 100 into as many widths as labels across, adding up to 100: for 3 this is
    // 33+34+33, with the extra unit in the middle. Counts outside 1 to 4 give an empty string.
    EXPECT_STREQ(LabelPrintBuilder::ColumnList(1), "[LCW100]");
    EXPECT_STREQ(LabelPrintBuilder::ColumnList(2), "[LCW050,LCW050]");
    EXPECT_STREQ(LabelPrintBuilder::ColumnList(3), "[LCW033,LCW034,LCW033]");
    EXPECT_STREQ(LabelPrintBuilder::ColumnList(4), "[LCW025,LCW025,LCW025,LCW025]");
    EXPECT_STREQ(LabelPrintBuilder::ColumnList(0), "");
    EXPECT_STREQ(LabelPrintBuilder::ColumnList(5), "");
}

TEST(LabelCounts, LabelsAndPages)
{
    // Labels are items times copies. Pages are those labels plus the missing ones, divided by
    // across times down and rounded up: 25×2=50, plus 3 gives 53 cells over 24 per sheet, so 3
    // pages. Pages show "?" when missing, across or down is empty or 0, or when copies is 0 or not
    // a number; such copies also count as 0 labels. Zero items give 0 pages.
    struct Case {
        int items;
        const char *copies, *missing, *across, *down;
        const char *labels, *pages;
    } const cases[] = {
        {10, "2", "3", "3", "8", "20", "1"},
        {25, "2", "3", "3", "8", "50", "3"},
        {24, "1", "0", "3", "8", "24", "1"}, // exactly one sheet
        {24, "1", "1", "3", "8", "24", "2"}, // one missing label more
        {10, "2", "3", "", "8", "20", "?"},  // empty across
        {10, "2", "3", "3", "", "20", "?"},
        {10, "2", "", "3", "8", "20", "?"},
        {10, "0", "3", "3", "8", "0", "?"}, // no copies
        {10, "", "3", "3", "8", "0", "?"},  // copies not a number count as 0
        {10, "x", "3", "3", "8", "0", "?"},
        {10, "2", "3", "0", "8", "20", "?"}, // across or down 0
        {10, "2", "3", "3", "0", "20", "?"},
        {0, "5", "0", "2", "2", "0", "0"},
        {2000000000, "3", "0", "4", "1", "6000000000", "1500000000"}, // no overflow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " " + c.copies + " " + c.missing + " " + c.across + " " +
                     c.down);
        // Results are compared as exact strings, so the last case needs 2000000000×3 = 6000000000
        // without wrapping.
        const LabelCounts counts = LabelCounts::Compute(c.items, c.copies, c.missing, c.across, c.down);
        EXPECT_EQ(counts.Labels, c.labels);
        EXPECT_EQ(counts.Pages, c.pages);
    }
}

TEST(LabelDialogRules, ValidationOrderAndMessages)
{
    using R = LabelDialogRules;
    // The eight texts are in field order Copies, Missing, Across, Down, Top, Bottom, Left, Right,
    // and the messages run from 973 for Copies to 980 for Right, one per field.
    struct Case {
        R::EditTexts texts;
        bool ok;
        R::Field bad;
        int message;
    } const cases[] = {
        {{"", "", "", "", "", "", "", ""}, false, R::Copies, 973},
        {{"1", "", "", "", "", "", "", ""}, false, R::Missing, 974},
        {{"1", "0", "", "", "", "", "", ""}, false, R::Across, 975},
        {{"1", "0", "3", "", "", "", "", ""}, false, R::Down, 976},
        {{"1", "0", "3", "8", "", "", "", ""}, false, R::Top, 977},
        {{"1", "0", "3", "8", "5", "", "", ""}, false, R::Bottom, 978},
        {{"1", "0", "3", "8", "5", "5", "", ""}, false, R::Left, 979},
        {{"1", "0", "3", "8", "5", "5", "3", ""}, false, R::Right, 980},
        {{"1", "0", "3", "8", "5", "5", "3", "x"}, false, R::Right, 980},
        // No sheet has 0 or more than 4 labels across, or 0 down.
        {{"1", "0", "0", "8", "5", "5", "3", "3"}, false, R::Across, 975},
        {{"1", "0", "5", "8", "5", "5", "3", "3"}, false, R::Across, 975},
        {{"1", "0", "4", "0", "5", "5", "3", "3"}, false, R::Down, 976},
        // An earlier field is reported first.
        {{"a", "0", "9", "0", "5", "5", "3", "3"}, false, R::Copies, 973},
        {{"2", "7", "4", "10", "5", "6", "3", "4"}, true, R::Copies, 0},
        {{"0", "0", "1", "1", "0", "0", "0", "0"}, true, R::Copies, 0},
    };
    for (const Case &c : cases) {
        // Fields are checked in order and only the first failure is reported. Empty or non-numeric
        // text fails, across must be 1 to 4 and down at least 1, while copies, missing and the
        // margins may be 0.
        const R::Check check = R::Validate(c.texts);
        SCOPED_TRACE(c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2] + "|" + c.texts[3] + "|" + c.texts[7]);
        EXPECT_EQ(check.Ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(check.Bad, c.bad);
            EXPECT_EQ(check.MessageId, c.message);
        }
    }
    // On success Sheet carries all eight values as numbers in the same field order.
    const R::Check check = R::Validate({"2", "7", "4", "10", "5", "6", "3", "4"});
    EXPECT_EQ(check.Sheet.Copies, 2);
    EXPECT_EQ(check.Sheet.Missing, 7);
    EXPECT_EQ(check.Sheet.Across, 4);
    EXPECT_EQ(check.Sheet.Down, 10);
    EXPECT_EQ(check.Sheet.Top, 5);
    EXPECT_EQ(check.Sheet.Bottom, 6);
    EXPECT_EQ(check.Sheet.Left, 3);
    EXPECT_EQ(check.Sheet.Right, 4);
}

TEST(LabelDialogRules, KeyFilterAndWholeNumbers)
{
    // Only ASCII digits and backspace pass; signs, separators, spaces, superscript digits and
    // digits from other scripts are refused.
    for (char32_t c : {U'0', U'5', U'9', U'\b'})
        EXPECT_TRUE(LabelDialogRules::KeyAccepted(c)) << static_cast<int>(c);
    for (char32_t c : {U'a', U'-', U'+', U' ', U',', U'.', U'/', U':', U'\u00B2', U'\u0661'})
        EXPECT_FALSE(LabelDialogRules::KeyAccepted(c)) << static_cast<int>(c);

    // An optional sign and decimal digits are accepted over the whole int range. Empty text, a
    // lone sign, surrounding spaces, values beyond int, trailing letters and a hex prefix all give
    // no value.
    EXPECT_EQ(ParseWholeNumber("12"), 12);
    EXPECT_EQ(ParseWholeNumber("-3"), -3);
    EXPECT_EQ(ParseWholeNumber("+3"), 3);
    EXPECT_EQ(ParseWholeNumber("2147483647"), 2147483647);
    EXPECT_EQ(ParseWholeNumber("-2147483648"), -2147483647 - 1);
    for (const char *bad : {"", "-", " 1", "1 ", "2147483648", "99999999999999999999", "1a", "0x1"})
        EXPECT_FALSE(ParseWholeNumber(bad).has_value()) << bad;
}

TEST(LabelDialogRules, GeometryRoundTripThroughTheRegistry)
{
    using R = LabelDialogRules;
    platform::Registry registry;
    // The seven geometry values are deleted first, so LoadStored finds none and falls back to its
    // defaults.
    for (const char *name : {"StitkyPLUChybi", "StitkyPLUSirka", "StitkyPLUVyska", "StitkyPLUHorni",
                             "StitkyPLUDolni", "StitkyPLULevy", "StitkyPLUPravy"})
        registry.DeleteValue(name);
    R::EditTexts texts;
    texts[R::Copies] = "7";
    // LoadStored leaves the copies text as the caller set it. With nothing stored, it fills "0"
    // for missing and the margins and leaves across and down empty.
    R::LoadStored(texts);
    EXPECT_EQ(texts, (R::EditTexts{"7", "0", "", "", "0", "0", "0", "0"}));

    // Store writes only the seven geometry fields; no copies value is made, and on load the copies
    // field keeps what the caller put there.
    R::Store({"9", "2", "3", "8", "5", "6", "1", "4"});
    EXPECT_EQ(registry.ReadString("StitkyPLUChybi"), "2");
    EXPECT_EQ(registry.ReadString("StitkyPLUSirka"), "3");
    EXPECT_EQ(registry.ReadString("StitkyPLUVyska"), "8");
    EXPECT_EQ(registry.ReadString("StitkyPLUHorni"), "5");
    EXPECT_EQ(registry.ReadString("StitkyPLUDolni"), "6");
    EXPECT_EQ(registry.ReadString("StitkyPLULevy"), "1");
    EXPECT_EQ(registry.ReadString("StitkyPLUPravy"), "4");
    EXPECT_FALSE(registry.ValueExists("StitkyPLUKopie"));
    R::EditTexts back;
    back[R::Copies] = "1";
    R::LoadStored(back);
    EXPECT_EQ(back, (R::EditTexts{"1", "2", "3", "8", "5", "6", "1", "4"}));
}
