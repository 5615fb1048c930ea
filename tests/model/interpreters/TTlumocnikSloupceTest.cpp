#include "model/RegisterFileFixture.h"

#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/interpreters/TTlumocnikSloupce.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

using register_file_fixture::Bytes;
using register_file_fixture::MakeFile;

namespace {

// One-column files make one field per case.
struct FieldCase {
    std::string layout;
    std::string cell;
    std::string bytes;
    std::string back; // the cell read back from the bytes
};

} // namespace

TEST(TTlumocnikSloupce, EveryCodingBothWays)
{
    const FieldCase cases[] = {
        // B: BCD digits, leading zeros dropped when read
        {"B2", "123", Bytes({0x01, 0x23}), "123"},
        {"B2", "7", Bytes({0x00, 0x07}), "7"},
        {"B2", "0", Bytes({0x00, 0x00}), "0"},
        {"B2", "", Bytes({0x00, 0x00}), "0"},
        {"B7", "8590000000001", Bytes({0x08, 0x59, 0x00, 0x00, 0x00, 0x00, 0x01}), "8590000000001"},
        // I: little-endian unsigned
        {"I2", "300", Bytes({0x2C, 0x01}), "300"},
        {"I1", "255", Bytes({0xFF}), "255"},
        {"I3", "16777215", Bytes({0xFF, 0xFF, 0xFF}), "16777215"},
        {"I2", "", Bytes({0x00, 0x00}), "0"},
        // D: sign nibble 8, three decimals
        {"D3", "-12.345", Bytes({0x81, 0x23, 0x45}), "-12.345"},
        {"D3", "0.005", Bytes({0x00, 0x00, 0x05}), "0.005"},
        {"D3", "1.5", Bytes({0x00, 0x00, 0x15}), "0.015"}, // digits only: the editor adds the zeros
        {"D4", "1234.567", Bytes({0x01, 0x23, 0x45, 0x67}), "1234.567"},
        {"D4", "-1234.567", Bytes({0x81, 0x23, 0x45, 0x67}), "-1234.567"},
        {"D4", "-0.250", Bytes({0x80, 0x00, 0x02, 0x50}), "-0.250"},
        {"D4", "0.000", Bytes({0x00, 0x00, 0x00, 0x00}), "0.000"},
        {"D4", "-0.000", Bytes({0x80, 0x00, 0x00, 0x00}), "-0.000"},
        // T: "^" (double-size print) is byte FFh, blanks fill, register code page
        {"T5", "A^", Bytes({0x41, 0xFF, 0x20, 0x20, 0x20}), "A^"},
        {"T5", Cp("Žluť"), Bytes({0xA6, 0x6C, 0x75, 0x9C, 0x20}), Cp("Žluť")},
        {"T5", "ABCDEFG", "ABCDE", "ABCDE"},
        {"T3", "", "   ", ""},
        // H: hex pairs, nothing dropped
        {"H2", "A", Bytes({0x00, 0x0A}), "000A"},
        {"H1", "ff", Bytes({0xFF}), "FF"},
    };
    for (const auto &c : cases) {
        const auto file = MakeFile(1, c.layout);
        const TSloupec &column = *file->GetColumn(0);
        EXPECT_EQ(TTlumocnikSloupce::EncodeField(column, c.cell), c.bytes)
            << c.layout << " '" << c.cell << "'";
        std::string cell;
        EXPECT_TRUE(TTlumocnikSloupce::DecodeField(column, c.bytes, cell)) << c.layout;
        EXPECT_EQ(cell, c.back) << c.layout << " '" << c.cell << "'";
    }
}

TEST(TTlumocnikSloupce, RegisterBytesThatNoEditorWrites)
{
    const FieldCase cases[] = {
        {"T4", "", Bytes({0x41, 0x00, 0x20, 0x00}), "A"}, // zero bytes and blanks trimmed
        {"T4", "", Bytes({0xFF, 0xFF, 0x85, 0xE5}), Cp("^^ůň")},
        {"B2", "", Bytes({0x0A, 0x12}), "A12"},          // kept for validation to refuse
        {"D3", "", Bytes({0x10, 0x00, 0x01}), "-0.001"}, // any first digit but 0 is a sign
        {"I2", "", Bytes({0x34, 0x12}), "4660"},
    };
    for (const auto &c : cases) {
        const auto file = MakeFile(1, c.layout);
        std::string cell;
        EXPECT_TRUE(TTlumocnikSloupce::DecodeField(*file->GetColumn(0), c.bytes, cell)) << c.layout;
        EXPECT_EQ(cell, c.back) << c.layout;
    }
}

TEST(TTlumocnikSloupce, CellsThatWouldChangeOnTheWayAreRefused)
{
    // Dropping the high bytes would send 300 as 44; a positive decimal using every digit
    // would come back negative.
    const struct {
        std::string layout, cell;
    } cases[] = {{"I1", "300"}, {"I2", "65536"},     {"I1", "-1"},
                 {"I1", "1x"},  {"D4", "12345.678"}, {"D3", "99999.9"}};
    for (const auto &c : cases) {
        const auto file = MakeFile(1, c.layout);
        EXPECT_THROW(TTlumocnikSloupce::EncodeField(*file->GetColumn(0), c.cell), EConvertError)
            << c.layout << " " << c.cell;
    }
}

TEST(TTlumocnikSloupce, WholeRecordImages)
{
    // Widths 2, 1 and 20: 23 bytes and the two check bytes.
    auto file = MakeFile(40, "I2 B1 T20");
    TTlumocnikSloupce all(file->Columns());
    TTlumocnikSloupce firstTwo(file->Columns(), 2);
    EXPECT_EQ(all.RecordSize(), 25);
    EXPECT_EQ(firstTwo.RecordSize(), 5);
    EXPECT_EQ(firstTwo.ConvertedColumns(), 2);

    const TRadek &row = file->AddRow(-1, "258|42|" + Cp("Káva^ s mlékem") + "|");
    const std::string image = all.RowToRecord(row);
    const std::string expected =
        Bytes({0x02, 0x01, 0x42, 0x4B, 0xA0, 0x76, 0x61, 0xFF, 0x20, 0x73, 0x20, 0x6D, 0x6C,
               0x82, 0x6B, 0x65, 0x6D, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xD1, 0xEF});
    EXPECT_EQ(BytesToHex(image), BytesToHex(expected));
    EXPECT_EQ(all.RecordToRow(image), "258|42|" + Cp("Káva^ s mlékem") + "|");
    EXPECT_EQ(BytesToHex(firstTwo.RowToRecord(row)), "02014241BB");
    EXPECT_EQ(firstTwo.RecordToRow(image), "258|42|");

    // The department file of the file table: I2 T18 B4 B4 B1 B1 B1 B2 H1 B1.
    auto departments = MakeFile(1, "I2 T18 B4 B4 B1 B1 B1 B2 H1 B1");
    TTlumocnikSloupce interpreter(departments->Columns());
    const TRadek &milk = departments->AddRow(-1, "1|" + Cp("MLÉKO") + "|1250|0|1|0|0|0|0A|1|");
    const std::string record =
        Bytes({0x01, 0x00, 0x4D, 0x4C, 0x90, 0x4B, 0x4F, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
               0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0x12, 0x50, 0x00, 0x00,
               0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x01, 0xFC, 0x2E});
    EXPECT_EQ(interpreter.RecordSize(), 37);
    EXPECT_EQ(BytesToHex(interpreter.RowToRecord(milk)), BytesToHex(record));
    EXPECT_EQ(interpreter.RecordToRow(record), milk.GetText());
    EXPECT_EQ(interpreter.CheckRecord(*departments, record), "");
}

TEST(TTlumocnikSloupce, ColumnsAddedLaterAndSetColumns)
{
    auto file = MakeFile(6, "I2 T2");
    TTlumocnikSloupce all(file->Columns());
    EXPECT_EQ(all.RecordSize(), 6);
    file->AddColumn(TSloupec::TypeHex, 1); // the clerk file's ninth column of some models
    EXPECT_EQ(all.RecordSize(), 7);
    all.SetColumns(file->Columns(), 1);
    EXPECT_EQ(all.RecordSize(), 4);
    all.SetColumns(file->Columns(), 10); // more than there are
    EXPECT_EQ(all.ConvertedColumns(), 3);
}

TEST(TTlumocnikSloupce, CheckRecordNamesTheBadColumn)
{
    LanguageScope language;
    auto table = std::make_shared<TsvStringTable>();
    table->Set(12000 + 991, "Chyba v datech pokladny:");
    SetStringTable(table);
    const int base = Language::Current().Base();
    Language::Current().SetBase(12000);

    auto file = MakeFile(3, "I2 B2 T4");
    file->Name = "PLU (03)";
    file->GetColumn(2)->Caption = "Name";
    TTlumocnikSloupce interpreter(file->Columns());
    // A "|" from the register would split the row; the row keeps a "?" in its place.
    const std::string barred = Bytes({0x07, 0x00, 0x00, 0x12, 0x41, 0x7C, 0x42, 0x20, 0, 0});
    EXPECT_EQ(interpreter.CheckRecord(*file, barred),
              "Chyba v datech pokladny:PLU (03) - #7 - Name: \"41 7C 42 20 \"\r");
    EXPECT_EQ(interpreter.RecordToRow(barred), "7|12|A?B|");
    // A short image fails every column it does not reach.
    const std::string cut = Bytes({0x07, 0x00, 0x00});
    EXPECT_EQ(interpreter.CheckRecord(*file, cut),
              "Chyba v datech pokladny:PLU (03) - #7 - C1: \"00 \"\rChyba v datech pokladny:PLU (03) - #7 - "
              "Name: \"\"\r");
    EXPECT_EQ(interpreter.RecordToRow(cut), "7|||");

    Language::Current().SetBase(base);
    SetStringTable(nullptr);
}

TEST(TTlumocnikSloupce, BaseInterpreterPassesTextThrough)
{
    TTlumocnik base;
    TRadek row(2);
    row.SetCell(0, "1");
    row.SetCell(1, "x");
    EXPECT_EQ(base.RecordSize(), 0);
    EXPECT_EQ(base.RowToRecord(row), "1|x|");
    EXPECT_EQ(base.RecordToRow("abc"), "abc");
    EXPECT_EQ(base.AddLineName("01 01 X"), 0);
    EXPECT_EQ(base.LineName(1, 1), "");
    EXPECT_EQ(HexDumpText(Bytes({0x00, 0xAB})), "00 AB ");
}
