/*
 * Checks how description lines become fields of a 40-character message file and how those fields
 * read and write text there, then how the file-28 layout numbers its print and display entries,
 * copies them into four sections and maps them to and from records. MessageFile builds the
 * numbered two-column file that each test reads or writes. Fields parses lines in order and hands
 * each line the field before it, so each position carries on from where the last field ended. The
 * fixture sets a language base of 27000 and one string at 27500, so an untranslated caption LNG500
 * can resolve to it, and it removes the table again after each test.
 */
#include "model/descriptions/TPopisText.h"
#include "model/text/LangStrings.h"
#include "model/files/TSoubor.h"
#include "model/descriptions/Text28Layout.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

// A message file of 40-character lines.
std::unique_ptr<TSoubor> MessageFile(int number, int maxRows, std::initializer_list<const char *> lines)
{
    // Column 0 holds the running number and column 1 the 40-character text that fields span; a
    // field that runs past column 40 continues in the next row.
    auto file = std::make_unique<TSoubor>();
    file->Number = number;
    file->MaxRows = maxRows;
    file->Numbered = true;
    file->AddColumn(TSloupec::TypeBinary, 2);
    file->AddColumn(TSloupec::TypeText, 40);
    int n = 0;
    for (const char *line : lines) {
        // Rows are added empty at the end and then filled, so row n gets the running number n+1 as
        // text.
        file->AddRow(-1, "");
        file->Row(n).SetCell(0, std::to_string(n + 1));
        file->Row(n++).SetCell(1, line);
    }
    return file;
}

std::vector<TPopisText> Fields(std::initializer_list<const char *> lines)
{
    std::vector<TPopisText> fields;
    for (const char *line : lines)
        fields.push_back(TPopisText::FromLine(line, fields.empty() ? nullptr : &fields.back()));
    return fields;
}

class TPopisTextTest : public ::testing::Test {
protected:
    // A caption LNG500 is looked up at this base plus 500, which is the key set in SetUp.
    LanguageScope m_language{27000};
    void SetUp() override
    {
        auto table = std::make_shared<TsvStringTable>();
        table->Set(27000 + 500, "Footer line");
        SetStringTable(table);
    }
    void TearDown() override
    {
        // Clearing the table after each test keeps this caption out of later tests.
        SetStringTable(nullptr);
    }
};

} // namespace

TEST_F(TPopisTextTest, FieldsFollowEachOtherAcrossRows)
{
    // Each position is the previous position plus its length, wrapping by 40 per row: 1+20 gives
    // 21, and 21+25 gives 46, which is row 1, position 6. Then 6+5 gives 11, and 11+40 gives 51,
    // which is row 2, position 11. A caption whose first column is X stays LNG500 untranslated,
    // and the length x reads as 0.
    const auto fields =
        Fields({";Header;20;N", ";LNG500;25;", "X;LNG500;5;E", ";Wide;40;O", ";Last;1;", ";Bad;x;"});
    const struct {
        const char *caption;
        int length, row, position;
        const char *kind;
    } expected[] = {
        {"Header", 20, 0, 1, "N"}, {"Footer line", 25, 0, 21, ""}, {"LNG500", 5, 1, 6, "E"},
        {"Wide", 40, 1, 11, "O"},  {"Last", 1, 2, 11, ""},         {"Bad", 0, 2, 12, ""},
    };
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].Caption, expected[i].caption) << i;
        EXPECT_EQ(fields[i].Length, expected[i].length) << i;
        EXPECT_EQ(fields[i].Row, expected[i].row) << i;
        EXPECT_EQ(fields[i].Position, expected[i].position) << i;
        EXPECT_EQ(fields[i].Kind, expected[i].kind) << i;
    }
}

TEST_F(TPopisTextTest, GetTextAcrossTheRowEnd)
{
    // Row 0 fills all 40 characters, so ABCDEF sit exactly at its positions 35 to 40 and the end
    // of the row is exact.
    const auto file =
        MessageFile(24, 51, {"0123456789012345678901234567890123ABCDEF", "GHIJ  rest", "short"});
    const struct {
        int row, position, length;
        const char *text;
    } cases[] = {
        {0, 35, 10, "ABCDEFGHIJ"}, // six characters of the row, four of the next
        {0, 31, 10, "0123ABCDEF"},
        {1, 1, 6, "GHIJ"},   // trailing blanks go
        {2, 1, 10, "short"}, // a short row reads as blanks
        {2, 38, 10, ""},     // no next row
        {5, 1, 4, ""},       // no such row
    };
    for (const auto &c : cases) {
        // Only row, position and length are set; that is all GetText uses here.
        TPopisText field;
        field.Row = c.row;
        field.Position = c.position;
        field.Length = c.length;
        EXPECT_EQ(field.GetText(*file), c.text) << c.row << "/" << c.position;
    }
}

TEST_F(TPopisTextTest, SetTextWrapsPadsAndAddsRows)
{
    auto file = MessageFile(24, 51, {"abc"});
    TPopisText field;
    field.Row = 0;
    field.Position = 35;
    field.Length = 10;
    // Position 35 leaves six characters in row 0, so HELLO and its blank land there and WORL goes
    // into a new row 1. Row 0 is first padded from abc to 34 characters.
    field.SetText(*file, "HELLO WORLD!"); // cut to the length
    ASSERT_EQ(file->RowCount(), 2);
    EXPECT_EQ(file->Row(0).GetCell(1), "abc                               HELLO ");
    EXPECT_EQ(file->Row(1).GetCell(1), "WORL");
    EXPECT_EQ(file->Row(1).GetCell(0), "2") << "an added row is numbered";
    EXPECT_EQ(field.GetText(*file), "HELLO WORL");

    // A shorter text blanks the rest of the field in both rows instead of leaving the old
    // characters, so GetText trims back to Hi.
    field.SetText(*file, "Hi");
    EXPECT_EQ(file->Row(0).GetCell(1).substr(34), "Hi    ");
    EXPECT_EQ(file->Row(1).GetCell(1), "    ");
    EXPECT_EQ(field.GetText(*file), "Hi");

    TPopisText third;
    third.Row = 3;
    third.Position = 1;
    third.Length = 3;
    // Row 3 lies past rows 0 and 1, so row 2 is added as well and the file grows to four rows.
    third.SetText(*file, "xyz");
    EXPECT_EQ(file->RowCount(), 4);
    EXPECT_EQ(file->Row(3).GetCell(1), "xyz");
}

TEST(Text28Layout, RunningNumbersSectionsAndStarts)
{
    // Heading lines have an empty length. A heading keeps the running number of the entry before
    // it, and each kind numbers its own entries from 1, so the display entries restart at 1.
    Text28Layout layout;
    layout.Add("1;;Heading", TPopisText28::PrintKind);
    layout.Add("1;10;First;", TPopisText28::PrintKind);
    layout.Add("1;;Second heading", TPopisText28::PrintKind);
    layout.Add("1;5;Euro;EO", TPopisText28::PrintKind);
    layout.Add("1;8;Display;N", TPopisText28::DisplayKind);
    layout.Add("1;0;LNG77;", TPopisText28::DisplayKind);
    const auto &e = layout.Entries();
    ASSERT_EQ(e.size(), 6u);
    const int running[] = {0, 1, 1, 2, 1, 2};
    for (size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(e[i].RunningNumber, running[i]) << i;
    // A heading gets the letter G, which its caption puts in front of the text; the kind EO sets
    // the euro flag and leaves the letter O.
    EXPECT_TRUE(e[0].IsHeading());
    EXPECT_EQ(e[0].KindLetter, "G");
    EXPECT_EQ(e[0].Caption(), "GHeading");
    EXPECT_TRUE(e[3].EuroFlag);
    EXPECT_EQ(e[3].KindLetter, "O");
    EXPECT_EQ(e[5].Number, 0);
    // Before Build only section 1 exists: print entries start at entry 0 (row 0, column 1) and
    // display entries at entry 4 (row 742, column 17).
    EXPECT_EQ(layout.SectionEntry(TPopisText28::PrintKind, 1), 0);
    EXPECT_EQ(layout.SectionEntry(TPopisText28::DisplayKind, 1), 4);
    EXPECT_EQ(e[0].StartRow, 0);
    EXPECT_EQ(e[0].StartColumn, 1);
    EXPECT_EQ(e[4].StartRow, 742);
    EXPECT_EQ(e[4].StartColumn, 17);

    // Build copies the six entries into sections 2 to 4, giving 24 entries in all; in each section
    // the print entries come before the display entries.
    layout.Build();
    ASSERT_EQ(e.size(), 24u);
    const struct {
        int section, row, column;
    } starts[] = {{2, 185, 25}, {3, 371, 9}, {4, 556, 33}};
    for (const auto &s : starts) {
        const int print = layout.SectionEntry(TPopisText28::PrintKind, s.section);
        const int display = layout.SectionEntry(TPopisText28::DisplayKind, s.section);
        ASSERT_EQ(print, 6 * (s.section - 1));
        EXPECT_EQ(e[static_cast<size_t>(print)].StartRow, s.row);
        EXPECT_EQ(e[static_cast<size_t>(print)].StartColumn, s.column);
        EXPECT_EQ(display, print + 4) << "the display copy after a print copy starts the display section";
        // Only the first display section has a fixed start; the later ones carry -1 and follow the
        // display section before them.
        EXPECT_EQ(e[static_cast<size_t>(display)].StartRow, -1);
        EXPECT_EQ(e[static_cast<size_t>(print + 3)].Section, s.section);
        EXPECT_EQ(e[static_cast<size_t>(print + 3)].RunningNumber, 2);
    }
}

TEST(Text28Layout, RecordsToTextAndBack)
{
    Text28Layout layout;
    // Two print and two display entries give 16 entries after Build, four per section.
    layout.Add("1;10;Greeting;", TPopisText28::PrintKind);
    layout.Add("1;6;Price;E", TPopisText28::PrintKind);
    layout.Add("1;8;Display;", TPopisText28::DisplayKind);
    layout.Add("1;5;Second;", TPopisText28::DisplayKind);
    layout.Build();

    auto file = MessageFile(28, 1638, {});
    std::vector<TPopisText28> &e = layout.Entries();
    // Every entry whose index is 1 modulo 4 is the euro-flagged Price field and gets the byte that
    // is later shown as EUR; the others get T and their index.
    for (size_t i = 0; i < e.size(); ++i)
        e[i].Characters = std::string(i % 4 == 1 ? "1\x80" : "T") + std::to_string(i);
    layout.WriteRecords(*file);

    // Every section at its place: print sections at fixed starts, display sections one
    // after another from row 742, column 17; a display text skips one column first.
    std::string text;
    for (int r = 0; r < file->RowCount(); ++r) {
        EXPECT_EQ(file->Row(r).GetCell(0), std::to_string(r + 1));
        std::string cell = file->Row(r).GetCell(1);
        cell.resize(40, ' ');
        text += cell;
    }
    // The display area starts right after the four print sections: 742*40+16 = 29696 = 4*7424.
    // Each display section takes 8+5 = 13 characters, so the text ends at 29748 and rounds up to
    // 744 rows.
    const size_t displayStart = 742 * 40 + 16;
    EXPECT_EQ(text.size(), (displayStart + 4 * 13 + 39) / 40 * 40);
    const struct {
        size_t offset;
        std::string characters;
    } places[] = {
        {0, "T0        1\x80"
            "1   "},
        {185 * 40 + 24, "T4        1\x80"
                        "5   "},
        {371 * 40 + 8, "T8        1\x80"
                       "9   "},
        {556 * 40 + 32, "T12       1\x80"
                        "13  "},
        {displayStart, " T2      T3  "},
        {displayStart + 13, " T6      T7  "},
        {displayStart + 26, " T10     T11 "},
        {displayStart + 39, " T14     T15 "},
    };
    // Everything outside the listed places must be blank, so a field written at a wrong offset
    // fails even if its own text is right.
    std::string expected(text.size(), ' ');
    for (const auto &p : places)
        expected.replace(p.offset, p.characters.size(), p.characters);
    EXPECT_EQ(text, expected);

    // A fresh layout built from the same lines reads the records back, so what it gets depends
    // only on the file.
    Text28Layout reread;
    reread.Add("1;10;Greeting;", TPopisText28::PrintKind);
    reread.Add("1;6;Price;E", TPopisText28::PrintKind);
    reread.Add("1;8;Display;", TPopisText28::DisplayKind);
    reread.Add("1;5;Second;", TPopisText28::DisplayKind);
    reread.Build();
    reread.ReadRecords(*file);
    for (size_t i = 0; i < e.size(); ++i) {
        const TPopisText28 &entry = reread.Entries()[i];
        // A print entry reads back Number characters and a display entry Number-1, because of the
        // skipped column; written texts come back padded to that width.
        const size_t width =
            static_cast<size_t>(entry.Kind == TPopisText28::PrintKind ? entry.Number : entry.Number - 1);
        std::string expected = e[i].Characters;
        expected.resize(width, ' ');
        EXPECT_EQ(entry.Characters, expected) << i;
    }
    EXPECT_EQ(reread.Entries()[1].Shown, "1EUR1") << "print texts with the euro flag show EUR";
    EXPECT_EQ(reread.Entries()[3].Shown, "T3");
    // The caption puts a blank before the shown text where a heading puts its letter G.
    EXPECT_EQ(reread.Entries()[1].Caption(), " 1EUR1");

    // The file written again from what was read is the same file.
    auto again = MessageFile(28, 1638, {});
    reread.WriteRecords(*again);
    ASSERT_EQ(again->RowCount(), file->RowCount());
    for (int r = 0; r < file->RowCount(); ++r)
        ASSERT_EQ(again->Row(r).GetText(), file->Row(r).GetText()) << r;
}

TEST(Text28Layout, FixedLabelsOfThePrintLayout)
{
    Text28Layout layout;
    // This layout has no Build and reads an empty file, so the labels come from running numbers
    // alone and not from records.
    for (int i = 1; i <= 210; ++i)
        layout.Add("1;1;line;", TPopisText28::PrintKind);
    auto file = MessageFile(28, 1638, {});
    layout.ReadRecords(*file);
    const auto &e = layout.Entries();
    EXPECT_EQ(e[136].Shown, "") << "running number 137";
    // Running numbers 138 to 145 show T1 to T8, and 204 to 207 show a frame line, whatever the
    // entry's own text.
    EXPECT_EQ(e[137].Shown, "T1");
    EXPECT_EQ(e[144].Shown, "T8");
    EXPECT_EQ(e[145].Shown, "");
    EXPECT_EQ(e[203].Shown, "+------------------------------+");
    EXPECT_EQ(e[206].Shown, "+------------------------------+");
    EXPECT_EQ(e[207].Shown, "");
}

TEST(Text28Layout, WriteRefusesWhatDoesNotFit)
{
    const struct {
        const char *name;
        std::vector<const char *> print;
        const char *error;
    } cases[] = {
        {"unknown section", {"1;5;a;", "5;5;b;"}, "Unknown section of file 28"},
        {"section runs into the next", {"1;7000;a;", "1;425;b;"}, "To much big section of file 28"},
    };
    // Section 5 lies beyond the four sections Build makes, and 7000+425 = 7425 characters exceed
    // the 7424 of one print section.
    for (const auto &c : cases) {
        Text28Layout layout;
        for (const char *line : c.print)
            layout.Add(line, TPopisText28::PrintKind);
        layout.Build();
        auto file = MessageFile(28, 1638, {"kept"});
        try {
            layout.WriteRecords(*file);
            ADD_FAILURE() << c.name;
        } catch (const EText28Error &e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        // A refused write leaves the file as it was, so records change only when the whole layout
        // fits.
        ASSERT_EQ(file->RowCount(), 1) << c.name;
        EXPECT_EQ(file->Row(0).GetCell(1), "kept") << c.name;
    }

    Text28Layout exact;
    // 7424 characters fill one print section exactly and are accepted.
    exact.Add("1;7424;fills the section;", TPopisText28::PrintKind);
    exact.Build();
    auto file = MessageFile(28, 1638, {});
    EXPECT_NO_THROW(exact.WriteRecords(*file));
}
