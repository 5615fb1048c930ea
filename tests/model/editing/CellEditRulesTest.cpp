#include "model/editing/CellEditRules.h"
#include "model/editing/ClipboardBlock.h"

#include "model/RegisterFileFixture.h"
#include "support/Cp1250Text.h"

#include <gtest/gtest.h>

namespace {

using register_file_fixture::MakeFile;

TEST(CellEditRules, KeysAndDefaultsPerColumnType)
{
    // B2 BCD, I2 binary, D4 decimal, T10 text, H2 hex.
    auto file = MakeFile(1, "B2 I2 D4 T10 H2");
    struct Case {
        int column;
        std::string typed;
        std::string kept;
        std::string defaultText;
    };
    const Case cases[] = {
        {0, "12a4", "124", "0"},
        {1, "9x-8.", "98", "0"},
        {2, "1,5-x", "1.5-", "0.000"},
        {3, Cp("Čaj 1|x"), Cp("Čaj 1x"), ""},
        {4, "0fGz9A", "0f9A", "00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(CellEditRules::FilterTyped(file->GetColumn(c.column), c.typed), c.kept);
        EXPECT_EQ(CellEditRules::DefaultText(file->GetColumn(c.column)), c.defaultText);
    }
    // An extra column has no description: every key, an empty cell.
    EXPECT_EQ(CellEditRules::FilterTyped(nullptr, "a|1"), "a|1");
    EXPECT_EQ(CellEditRules::DefaultText(nullptr), "");
}

TEST(CellEditRules, SeparatorsAreRefusedInTextWithTheirOwnVerdict)
{
    auto file = MakeFile(1, "T10 B2");
    char c = '|';
    EXPECT_EQ(CellEditRules::CheckKey(file->GetColumn(0), c, ';'), CellEditRules::KeyVerdict::Separator);
    c = ';';
    EXPECT_EQ(CellEditRules::CheckKey(file->GetColumn(0), c, ';'), CellEditRules::KeyVerdict::Separator);
    c = '\b';
    EXPECT_EQ(CellEditRules::CheckKey(file->GetColumn(1), c), CellEditRules::KeyVerdict::Accepted);
    c = '\t';
    EXPECT_EQ(CellEditRules::CheckKey(file->GetColumn(0), c), CellEditRules::KeyVerdict::Refused);
}

// An edit text as a whole: taken as typing it would be, or refused for the first fault.
TEST(CellEditRules, EditTextsAreCheckedAgainstTheirColumn)
{
    // B2 BCD (4 digits), I1 binary, D3 decimal (7 characters), T6 text, H1 hex, T40 text of kind 1.
    auto file = MakeFile(1, "B2 I1 D3 T6 H1 T40k1");
    using CellEditRules::Fault;
    struct Case {
        int column;
        std::string text;
        Fault refused;
        std::string value;
    };
    const Case cases[] = {
        {0, "1234", Fault::None, "1234"},
        {0, "", Fault::None, "0"},
        {0, "12345", Fault::TooLong, ""},
        {0, "12a", Fault::RefusedCharacter, ""},
        {1, "255", Fault::TooLong, ""}, // two digits in one byte's editor
        {1, "99", Fault::None, "99"},
        {2, "12,5", Fault::None, "12.500"},
        {2, "-1.25", Fault::None, "-1.250"},
        {2, "", Fault::None, "0.000"},
        {2, "1e3", Fault::RefusedCharacter, ""},
        {2, "12345.6", Fault::None, "12345.600"},
        {2, "123456.7", Fault::TooLong, ""},
        {3, Cp("Čaj ^X"), Fault::None, Cp("Čaj ^X")},
        {3, "", Fault::None, ""},
        {3, "a|b", Fault::Separator, ""},
        {3, "a;b", Fault::Separator, ""}, // the set's separator below
        {3, "a	b", Fault::RefusedCharacter, ""},
        {3, "1234567", Fault::TooLong, ""},
        {4, "a", Fault::None, "0a"},
        {4, "G", Fault::RefusedCharacter, ""},
        {5, "ABC", Fault::None, "ABC"}, // text kind 1: three characters
        {5, "ABCD", Fault::TooLong, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " \"" + c.text + "\"");
        const CellEditRules::Verdict verdict = CellEditRules::CheckEdit(file->GetColumn(c.column), c.text, ';');
        EXPECT_EQ(verdict.Refused, c.refused);
        EXPECT_EQ(verdict.Value, c.value);
    }
    EXPECT_EQ(CellEditRules::CheckEdit(nullptr, "x").Refused, Fault::NotEditable) << "an extra column";
}

TEST(CellEditRules, OptionCellsAndDuplicateCodes)
{
    EXPECT_TRUE(CellEditRules::OpensOptionDialog(6, 6));
    EXPECT_TRUE(CellEditRules::OpensOptionDialog(6, 9)); // the settings column
    EXPECT_FALSE(CellEditRules::OpensOptionDialog(6, 5));
    EXPECT_TRUE(CellEditRules::OpensOptionDialog(8, 3));
    EXPECT_FALSE(CellEditRules::OpensOptionDialog(8, 4));
    EXPECT_FALSE(CellEditRules::OpensOptionDialog(3, 7));

    auto plu = MakeFile(3, "B2 B7 T18");
    plu->AddRow(-1, "1|101|KAVA|");
    plu->AddRow(-1, "2|102|CAJ|");
    EXPECT_EQ(CellEditRules::DuplicateCodeRow(*plu, 1, 1, "101"), 0);
    EXPECT_EQ(CellEditRules::DuplicateCodeRow(*plu, 0, 1, "101"), -1) << "its own code";
    EXPECT_EQ(CellEditRules::DuplicateCodeRow(*plu, 2, 1, "102"), 1) << "the empty row below the records";
    EXPECT_EQ(CellEditRules::DuplicateCodeRow(*plu, 1, 1, ""), -1);
    EXPECT_EQ(CellEditRules::DuplicateCodeRow(*plu, 1, 2, "KAVA"), -1) << "names may repeat";
    auto other = MakeFile(4, "B2 B7 T18");
    other->AddRow(-1, "1|101|X|");
    EXPECT_EQ(CellEditRules::DuplicateCodeRow(*other, 1, 1, "101"), -1) << "only the PLU table";
}

TEST(CellEditRules, StoredAndPastedValues)
{
    auto file = MakeFile(1, "B2 D4 T5 H2");
    const TSloupec *bcd = file->GetColumn(0);
    const TSloupec *decimal = file->GetColumn(1);
    const TSloupec *text = file->GetColumn(2);
    const TSloupec *hex = file->GetColumn(3);
    // While typing: formatted, the default for an empty editor.
    EXPECT_EQ(CellEditRules::StoredValue(decimal, "1.5"), "1.500");
    EXPECT_EQ(CellEditRules::StoredValue(decimal, ""), "0.000");
    EXPECT_EQ(CellEditRules::StoredValue(hex, "A"), "000A");
    EXPECT_EQ(CellEditRules::StoredValue(nullptr, "x"), "");
    struct Case {
        const TSloupec *column;
        std::string value;
        std::string pasted;
    };
    const Case cases[] = {
        {bcd, "12", "12"},
        {bcd, "ab", "0"},          // letters in a number: the default
        {bcd, "1234567", "0"},     // too long for a number: invalid, not its last digits
        {decimal, "1.5", "0.000"}, // not a formatted decimal
        {decimal, "-1.500", "-1.500"},
        {text, "ABCDEFG", "ABCDE"}, // a text keeps its leading characters
        {hex, "zz", "00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CellEditRules::PastedValue(c.column, c.value), c.pasted);
    }
}

// Grid cell (r, c) of a file: grid row r is row r-1.
std::string Cell(const TSoubor &file, int gridRow, int column) { return file.Row(gridRow - 1).GetCell(column); }

TEST(ClipboardBlock, OneCellTilesAThreeByFourSelection)
{
    auto file = MakeFile(3, "B2 T10 B4 B4");
    file->MaxRows = 10;
    for (int i = 1; i <= 5; ++i)
        file->AddRow(-1, std::to_string(i) + "|N" + std::to_string(i) + "|1|2|");
    ClipboardBlock block;
    block.Copy(*file, {1, 1, 1, 1});
    EXPECT_EQ(block.Width(), 1);
    int refused = 0;
    bool changed = false;
    // Columns 1..3 of rows 2..5: the name "N1" is no number for the BCD columns.
    EXPECT_EQ(block.Paste(*file, {1, 2, 3, 5}, '|', refused, changed), ClipboardBlock::PasteResult::Pasted);
    EXPECT_TRUE(changed);
    for (int row = 2; row <= 5; ++row) {
        EXPECT_EQ(Cell(*file, row, 1), "N1");
        EXPECT_EQ(Cell(*file, row, 2), "0");
        EXPECT_EQ(Cell(*file, row, 3), "0");
        EXPECT_EQ(Cell(*file, row, 0), std::to_string(row));
    }
}

TEST(ClipboardBlock, ABlockThatDoesNotTileIsRefusedAndNothingChanges)
{
    auto file = MakeFile(1, "B2 B2 B2 B2");
    file->MaxRows = 10;
    file->AddRow(-1, "1|2|3|4|");
    ClipboardBlock block;
    block.Copy(*file, {0, 1, 1, 1});
    int refused = 0;
    bool changed = false;
    EXPECT_EQ(block.Paste(*file, {1, 1, 3, 1}, '|', refused, changed), ClipboardBlock::PasteResult::SizeRefused);
    EXPECT_FALSE(changed);
    EXPECT_EQ(file->Row(0).GetText(), "1|2|3|4|");
    // A 2x1 block over 2x1 pastes; the tiling keeps the block's columns in order.
    EXPECT_EQ(block.Paste(*file, {2, 1, 3, 1}, '|', refused, changed), ClipboardBlock::PasteResult::Pasted);
    EXPECT_EQ(file->Row(0).GetText(), "1|2|1|2|");
}

TEST(ClipboardBlock, CutAndClearLeaveDefaultsAndSayWhetherARecordChanged)
{
    auto file = MakeFile(3, "B2 T10 D4");
    file->MaxRows = 10;
    file->AddRow(-1, "1|A|1.000|");
    file->AddRow(-1, "2|B|2.000|");
    ClipboardBlock block;
    // Rows beyond the last record and columns beyond the file are ignored.
    EXPECT_TRUE(block.Cut(*file, {1, 2, 4, 4}));
    EXPECT_EQ(block.Height(), 3);
    EXPECT_EQ(block.At(0, 0), "B");
    EXPECT_EQ(block.At(1, 0), "2.000");
    EXPECT_EQ(file->Row(1).GetText(), "2||0.000|");
    EXPECT_FALSE(ClipboardBlock::Clear(*file, {1, 2, 2, 2})); // already defaults
    EXPECT_TRUE(ClipboardBlock::Clear(*file, {0, 1, 0, 1}));
    EXPECT_EQ(file->Row(0).GetText(), "0|A|1.000|");
}

TEST(ClipboardBlock, TextsWithASeparatorKeepTheCellAndAreCounted)
{
    auto file = MakeFile(3, "B2 T10");
    file->MaxRows = 10;
    file->AddRow(-1, "1|A;B|");
    file->AddRow(-1, "2|C|");
    ClipboardBlock block;
    block.Copy(*file, {1, 1, 1, 1});
    int refused = 0;
    bool changed = false;
    EXPECT_EQ(block.Paste(*file, {1, 2, 1, 2}, ';', refused, changed), ClipboardBlock::PasteResult::Pasted);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(file->Row(1).GetCell(1), "C");
}

} // namespace
