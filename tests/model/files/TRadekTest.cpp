#include "model/RegisterFileFixture.h"

#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "model/files/TRadek.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>

using register_file_fixture::MakeFile;

namespace {

// Points the communication log at a fresh file for one test.
class CommLogCapture {
public:
    CommLogCapture() : m_path(testing_env::ProgramDir() + "radek-commlog.txt")
    {
        std::remove(m_path.c_str());
    }
    std::string Text() const { return testing_env::ReadFile(m_path); }

private:
    std::string m_path;
    CommLog m_log{m_path};
    CommLog::Use m_use{m_log};
};

} // namespace

TEST(TRadek, SetTextFillsCellsFromTheTextForm)
{
    // Column 2 is limited to 3 characters (text kind 1); text after the last "|" and "|"
    // beyond the last cell are ignored; cells after the last "|" keep their text.
    const auto file = MakeFile(6, "I2 T18 B2k1 T48k2");
    const struct {
        std::string text;
        std::vector<std::string> cells;
    } cases[] = {
        {"1|ABC|0.000|", {"1", "ABC", "0.0", "x"}},
        {"1|ABC|12345|" + std::string(30, 'z') + "|", {"1", "ABC", "123", std::string(24, 'z')}},
        {"7|", {"7", "t", "0", "x"}},
        {"7|A|1|B|C|D|", {"7", "A", "1", "B"}},
        {"7|A|1|B", {"7", "A", "1", "x"}},
        {"", {"0", "t", "0", "x"}},
        {"||||", {"", "", "", ""}},
    };
    for (const auto &c : cases) {
        TRadek row(4);
        for (int i = 0; i < 4; ++i)
            row.SetCell(i, i == 1 ? "t" : i == 3 ? "x" : "0");
        row.SetText(c.text, file->Columns());
        EXPECT_EQ(row.Cells(), c.cells) << c.text;
    }
}

TEST(TRadek, TextFormAndCellAccess)
{
    const auto file = MakeFile(1, "I2 T18 D4 H1 B4");
    TRadek row(5);
    row.FillDefaults(file->Columns());
    EXPECT_EQ(row.GetText(), "0||0.000|00|0|");
    row.SetText("1|ABC|0.000|", file->Columns());
    EXPECT_EQ(row.GetText(), "1|ABC|0.000|00|0|");
    EXPECT_EQ(row.GetText(3), "00|0|");
    EXPECT_EQ(row.GetText(9), "");
    EXPECT_EQ(row.GetCell(-1), "");
    EXPECT_EQ(row.GetCell(5), "");
    EXPECT_EQ(row.GetCellPadded(1, 6), "ABC   ");
    EXPECT_EQ(row.GetCellPadded(1, 2), "ABC"); // never cut
    EXPECT_EQ(row.GetCellPadded(7, 2), "  ");
    EXPECT_FALSE(row.Sent);

    TRadek shorter(2);
    shorter.Extend(file->Columns());
    EXPECT_EQ(shorter.GetText(), "||0.000|00|0|"); // existing cells stay, new ones get defaults
    TRadek copy(row);
    EXPECT_EQ(copy.Cells(), row.Cells());
}

TEST(TRadek, CellsOfAnyLengthKeepTheirPlaceWhenOneChanges)
{
    // A row keeps its cells in one block with a length byte a cell and four more bytes for
    // a cell of 255 bytes and longer, changed in place while it fits: every step changes one
    // cell and the others must stay.
    const std::string at254(254, 'a'), at255(255, 'b'), at256(256, 'c'), huge(70000, 'd');
    const struct {
        int cell;
        std::string text;
    } steps[] = {
        {2, "p"},   {2, "pq"},  {2, "pqr"}, {1, "x"},   {1, at255}, {0, at254}, {3, huge},
        {2, at256}, {1, "yz"},  {3, ""},    {0, at255}, {3, at255}, {0, "1"},   {2, at254},
        {2, at255}, {1, at256}, {1, at255}, {2, ""},
    };
    TRadek row(4);
    std::vector<std::string> expected(4);
    for (const auto &step : steps) {
        row.SetCell(step.cell, step.text);
        expected[static_cast<size_t>(step.cell)] = step.text;
        const std::string where = std::to_string(step.cell) + " <- " + std::to_string(step.text.size());
        ASSERT_EQ(row.Cells(), expected) << where;
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(row.CellView(c), expected[static_cast<size_t>(c)]) << where << ", cell " << c;
        TRadek fresh(4);
        for (int c = 0; c < 4; ++c)
            fresh.SetCell(c, expected[static_cast<size_t>(c)]);
        EXPECT_TRUE(row.SameAs(fresh)) << where; // the same cells whatever the way there
    }

    // A cell set from the row's own text, longer, shorter or the same length.
    row.SetCell(1, row.CellView(0));
    row.SetCell(0, std::string(row.CellView(0).substr(0, 1)) + std::string(300, 'e'));
    row.SetCell(2, row.CellView(0).substr(1));
    row.SetCell(3, row.CellView(1));
    row.SetCell(1, row.CellView(3));
    EXPECT_EQ(row.Cells(), (std::vector<std::string>{"1" + std::string(300, 'e'), "1", std::string(300, 'e'), "1"}));

    // A wide row, with cells up to 254 bytes and then with one longer: every cell is found.
    for (const size_t longest : {size_t{254}, size_t{600}}) {
        TRadek wide(21);
        std::vector<std::string> texts;
        for (int c = 0; c < 21; ++c) {
            texts.push_back(std::string(c == 20 ? longest : static_cast<size_t>(c * 97 % 255), char('A' + c)));
            wide.SetCell(c, texts.back());
        }
        for (int c = 0; c < 21; ++c)
            EXPECT_EQ(wide.CellView(c), texts[static_cast<size_t>(c)]) << longest << ", cell " << c;
    }

    // A long cell from the text form, and the copies and moves of such a row.
    const auto file = MakeFile(6, "I2 T18 H200");
    TRadek read(3);
    read.SetText("7|AB|" + std::string(400, 'F') + "|", file->Columns());
    EXPECT_EQ(read.GetText(), "7|AB|" + std::string(400, 'F') + "|");
    const TRadek defaults(read);
    const TRadek shorter("8|C|", file->Columns(), defaults);
    EXPECT_EQ(shorter.Cells(), (std::vector<std::string>{"8", "C", std::string(400, 'F')}));
    TRadek moved(std::move(read));
    EXPECT_EQ(moved.Cells(), defaults.Cells());
    read = moved;
    EXPECT_EQ(read.Cells(), defaults.Cells());
}

TEST(TRadek, BlankRanges)
{
    TRadek row(4);
    row.SetCell(0, "12");
    row.SetCell(1, "0.000");
    row.SetCell(2, "  0 ");
    row.SetCell(3, "A");
    EXPECT_TRUE(row.IsBlankRange(1, 2));
    EXPECT_FALSE(row.IsBlankRange(0, 2));
    EXPECT_FALSE(row.IsBlankRange(1, 3));
    EXPECT_TRUE(row.IsBlankRange(3, 2)); // first above last
    EXPECT_TRUE(row.IsBlankRange(4, 9)); // cells past the end are empty
}

TEST(TRadek, OutOfRangeWritesAndDifferencesGoToTheCommunicationLog)
{
    CommLogCapture log;
    TRadek row(2);
    row.SetCell(2, "lost");
    row.SetCell(-1, "lost");
    EXPECT_EQ(row.GetText(), "||");
    TRadek other(2);
    EXPECT_TRUE(row.SameAs(other));
    other.SetCell(1, "b");
    EXPECT_FALSE(row.SameAs(other));
    EXPECT_FALSE(row.SameAs(TRadek(3))); // different cell counts
    TRadek upper(2);
    upper.SetCell(1, "B");
    EXPECT_FALSE(upper.SameAs(other)); // case counts

    const std::string text = log.Text();
    size_t count = 0;
    for (size_t at = text.find("ZADAVANO DO SLOUPCE, KTERY NEEXISTUJE!!!"); at != std::string::npos;
         at = text.find("ZADAVANO DO SLOUPCE, KTERY NEEXISTUJE!!!", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_NE(text.find("COMPARE - Rozdilne radky"), std::string::npos);
    EXPECT_NE(text.find("|b|"), std::string::npos);
}

TEST(TRadek, OutsideTextMustNotHoldTheSeparators)
{
    LanguageScope language;
    const struct {
        std::string text;
        char separator;
        TCellTextFault fault;
    } cases[] = {
        {"Pivo 10°", '|', TCellTextFault::None},    {"a|b", '|', TCellTextFault::RowSeparator},
        {"a|b", ';', TCellTextFault::RowSeparator}, {"a;b", ';', TCellTextFault::FieldSeparator},
        {"a;b", '|', TCellTextFault::None},         {"", ';', TCellTextFault::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TRadek::CheckCellText(c.text, c.separator), c.fault) << c.text << " " << c.separator;

    // The message names the character; the table's text wins over the stand-in.
    EXPECT_EQ(TRadek::CellTextFaultMessage(TCellTextFault::None), "");
    EXPECT_NE(TRadek::CellTextFaultMessage(TCellTextFault::FieldSeparator, ';').find("\";\""),
              std::string::npos);
    auto table = std::make_shared<TsvStringTable>();
    table->Set(27000 + TRadek::CellTextFaultStringId, "No \"%s\" here.");
    SetStringTable(table);
    const int base = Language::Current().Base();
    Language::Current().SetBase(27000);
    EXPECT_EQ(TRadek::CellTextFaultMessage(TCellTextFault::RowSeparator, ';'), "No \"|\" here.");
    Language::Current().SetBase(base);
    SetStringTable(nullptr);
}
