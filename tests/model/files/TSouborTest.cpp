#include "model/RegisterFileFixture.h"

#include "model/files/TSoubor.h"

#include <gtest/gtest.h>

using register_file_fixture::MakeFile;

namespace {

std::unique_ptr<TSoubor> FileWithRows(int number, const std::string &layout,
                                      const std::vector<std::string> &rows)
{
    auto file = MakeFile(number, layout);
    for (const std::string &row : rows)
        file->AddRow(-1, row);
    return file;
}

} // namespace

TEST(TSoubor, NewFileAndRows)
{
    TSoubor file;
    EXPECT_EQ(file.Group, 0);
    EXPECT_EQ(file.KeyColumn, -1);
    EXPECT_EQ(file.GridRow, -1);
    EXPECT_EQ(file.GridColumn, -1);
    EXPECT_EQ(file.Interpreter, nullptr);
    EXPECT_EQ(file.GetColumn(0), nullptr);

    auto f = FileWithRows(2, "I2 T18 D4", {"1|A|", "2|B|"});
    EXPECT_EQ(f->GetColumn(3), nullptr);
    EXPECT_EQ(f->Row(0).GetText(), "1|A|0.000|"); // cells past the text keep their defaults
    f->AddRow(0, "0|first|");
    f->AddRow(2, "9|middle|");
    f->AddRow(-1, "3|last|");
    f->AddRow(99, "4|beyond|");
    std::vector<std::string> names;
    for (int i = 0; i < f->RowCount(); ++i)
        names.push_back(f->Row(i).GetCell(1));
    EXPECT_EQ(names, (std::vector<std::string>{"first", "A", "middle", "B", "last", "beyond"}));
    f->DeleteRow(0);
    EXPECT_EQ(f->Row(0).GetCell(1), "A");

    f->RequiredRows = true;
    EXPECT_TRUE(f->HasRequiredRows());
    f->ClearRows();
    EXPECT_FALSE(f->HasRequiredRows());
    f->RequiredRows = false;
    EXPECT_TRUE(f->HasRequiredRows());
}

TEST(TSoubor, KeyOrderNeverThrows)
{
    const struct {
        const char *name;
        std::string layout;
        std::vector<std::string> keys;
        bool partialPLU;
        int result;
    } cases[] = {
        {"ascending", "I2 B7", {"1", "2", "30"}, false, 0},
        {"repeated", "I2 B7", {"1", "2", "2"}, false, 2},
        {"falling", "I2 B7", {"1", "3", "2"}, false, -2},
        {"one row", "I2 B7", {"5"}, false, 0},
        {"falls at once", "I2 B7", {"9", "1"}, false, -1},
        {"fourteen digits", "I2 B7", {"99999999999998", "99999999999999"}, false, 0},
        {"empty counts as 0", "I2 B7", {"", "1"}, false, 0},
        {"empty after 0", "I2 B7", {"0", ""}, false, 1},
        {"letters count as 0", "I2 B7", {"5", "12A"}, false, -1},
        {"too long counts as 0", "I2 B7", {"99999999999999999999", "1"}, false, 0},
        {"hex key read as hex", "I2 H1", {"09", "0A", "10"}, false, 0},
        {"hex key falling", "I2 H1", {"10", "0F"}, false, -1},
        {"partial PLU send of file 3", "I2 B7", {"2", "1"}, true, 0},
    };
    for (const auto &c : cases) {
        auto file = MakeFile(3, c.layout);
        file->KeyColumn = 1;
        for (const std::string &key : c.keys)
            file->AddRow(-1, "0|" + key + "|");
        EXPECT_EQ(file->CheckKeyOrder(c.partialPLU), c.result) << c.name;
    }
    // Without a key column, rows or for a partial send of file 3 there is nothing to check.
    auto file = FileWithRows(65, "I2 B7", {"0|2|", "0|1|"});
    EXPECT_EQ(file->CheckKeyOrder(false), 0);
    file->KeyColumn = 1;
    EXPECT_EQ(file->CheckKeyOrder(true), -1); // only file 3 knows partial sends
    file->ClearRows();
    EXPECT_EQ(file->CheckKeyOrder(false), 0);
    file->AddRow(-1, "0|1|");
    file->KeyColumn = 7; // a key column the file lacks reads as empty keys
    EXPECT_EQ(file->CheckKeyOrder(false), 0);
}

TEST(TSoubor, ValidationFindsTheFirstFault)
{
    const struct {
        const char *name;
        std::string layout;
        std::vector<std::string> rows;
        int code, row, column;
    } cases[] = {
        {"sound", "I2 B7 I1 D4 T5 H2", {"1|8590000000001|255|-1234.567|ABCDE|0aFF|"}, 0, -1, -1},
        {"empty binary and BCD", "I2 B4 H1", {"||||"}, 0, -1, -1},
        {"13 digits in B7", "I2 B7", {"1|1234567890123|"}, 0, -1, -1},
        {"14 digits in B7", "I2 B7", {"1|12345678901234|"}, 1, 0, 1},
        {"BCD letters", "I2 B4", {"1|12A|"}, 2, 0, 1},
        {"hex too long", "I2 H1", {"1|0AB|"}, 1, 0, 1},
        {"hex letters", "I2 H1", {"1|0G|"}, 2, 0, 1},
        {"binary not a number", "I2 I1", {"1|-1|"}, 2, 0, 1},
        {"binary 300 in one byte", "I2 I1", {"1|255|", "2|300|"}, 1, 1, 1},
        {"binary 65536 in two bytes", "I2 I2", {"65536|0|"}, 1, 0, 0},
        {"decimal too long", "I2 D4", {"1|-12345.678|"}, 3, 0, 1},
        {"decimal malformed", "I2 D4", {"1|12.5|"}, 4, 0, 1},
        {"decimal reaching the sign nibble", "I2 D4", {"1|12345.678|"}, 3, 0, 1},
        {"decimal with all room but the sign",
         "I2 D4",
         {"1|1234.567|", "2|-1234.567|", "3|-0.000|"},
         0,
         -1,
         -1},
        {"text too long", "I2 T5", {"1|ABCDEF|"}, 5, 0, 1},
        {"first fault by row, then column", "I2 T2 B1", {"1|A|1|", "2|ABC|X|"}, 5, 1, 1},
    };
    for (const auto &c : cases) {
        auto file = FileWithRows(1, c.layout, c.rows);
        int code = -9, row = -9, column = -9;
        EXPECT_EQ(file->Validate(code, row, column), c.code == 0) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
        EXPECT_EQ(column, c.column) << c.name;
    }
}

TEST(TSoubor, ValidationOfTheSpecialFiles)
{
    // A system table with no rows is refused before any cell is looked at.
    auto system = MakeFile(13, "I2 H1");
    system->SystemTable = true;
    EXPECT_EQ(system->Validate().Code, 6);
    EXPECT_EQ(TSoubor::ValidationMessageIds(6), (std::vector<int>{96, 826}));
    EXPECT_EQ(TSoubor::ValidationMessageIds(4), (std::vector<int>{92, 93}));
    EXPECT_EQ(TSoubor::ValidationMessageIds(1), (std::vector<int>{89}));

    // File 21: an empty cell anywhere, without a row and column.
    auto tcp = FileWithRows(21, "I2 I1 I1", {"1|192||"});
    const TValidationResult r21 = tcp->Validate();
    EXPECT_EQ(r21.Code, 2);
    EXPECT_EQ(r21.Row, -1);
    EXPECT_EQ(r21.Column, -1);

    // File 26 is completed to its maximum rows and renumbered.
    auto rights = FileWithRows(26, "I2 H7", {"5|00000000000001|", "9|FFFFFFFFFFFFFF|", "1|00000000000002|"});
    rights->MaxRows = 26;
    EXPECT_EQ(rights->Validate().Code, 0);
    ASSERT_EQ(rights->RowCount(), 26);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(rights->Row(i).GetCell(0), std::to_string(i + 1));
    EXPECT_EQ(rights->Row(1).GetCell(1), "FFFFFFFFFFFFFF");
    EXPECT_EQ(rights->Row(3).GetCell(1), "00000000000000");
    EXPECT_EQ(rights->Row(25).GetCell(1), "00000000000000");
}

TEST(TSoubor, TextBlocksAcrossRows)
{
    // The keyboard file keeps one continuous text in column 1 of its rows.
    auto file = FileWithRows(15, "I2 T4", {"1|ABCD|", "2|EFGH|", "3|IJ|"});
    const struct {
        int start, length;
        std::string text;
    } reads[] = {{1, 4, "ABCD"}, {3, 4, "CDEF"}, {4, 7, "DEFGHIJ"}, {9, 5, "IJ"},
                 {11, 3, ""},    {0, 3, "000"},  {-5, 2, "00"},     {2, 0, ""}};
    for (const auto &r : reads)
        EXPECT_EQ(file->ReadTextBlock(r.start, r.length), r.text) << r.start << "," << r.length;

    EXPECT_TRUE(file->WriteTextBlock("xyz", 3));
    EXPECT_EQ(file->ReadTextBlock(1, 10), "ABxyzFGHIJ");
    EXPECT_EQ(file->Row(0).GetCell(1), "ABxy"); // every row keeps its length
    EXPECT_EQ(file->Row(1).GetCell(1), "zFGH");
    EXPECT_TRUE(file->WriteTextBlock("12345", 5));
    EXPECT_EQ(file->ReadTextBlock(1, 10), "ABxy12345J");
    EXPECT_FALSE(file->WriteTextBlock("pq", 0));  // nothing below position 1
    EXPECT_FALSE(file->WriteTextBlock("LMN", 9)); // the rows run out: what fits is written
    EXPECT_EQ(file->ReadTextBlock(1, 10), "ABxy1234LM");
}
