#include "model/RegisterFileFixture.h"

#include "model/files/TSloupec.h"

#include <gtest/gtest.h>

using register_file_fixture::MakeFile;

namespace {

const TSloupec &Column(const TSoubor &file, int i)
{
    return *file.GetColumn(i);
}

} // namespace

TEST(TSloupec, TextWidthForEditingAndForFiles)
{
    // B7 is 13 digits in the editor (an EAN) but 14 in a fixed-width file; a text kind
    // sets the editor's width whatever the type.
    const auto file = MakeFile(1, "B7 B4 I2 H3 D4 T18 B2k1 T48k2 T48k3");
    const struct {
        int column;
        int edit;
        int inFile;
    } cases[] = {{0, 13, 14}, {1, 8, 8}, {2, 4, 4},   {3, 6, 6},  {4, 9, 9},
                 {5, 18, 18}, {6, 3, 4}, {7, 24, 48}, {8, 32, 48}};
    for (const auto &c : cases) {
        EXPECT_EQ(Column(*file, c.column).TextWidth(false), c.edit) << "column " << c.column;
        EXPECT_EQ(Column(*file, c.column).TextWidth(true), c.inFile) << "column " << c.column;
    }
}

TEST(TSloupec, FormatValueAndHundredths)
{
    const auto file = MakeFile(1, "D4 H3 B4 T5");
    const struct {
        int column;
        std::string in, formatted;
    } formats[] = {
        {0, "12", "12.000"}, {0, "12.5", "12.500"},     {0, "-1.23456", "-1.234"}, {0, "7.123", "7.123"},
        {1, "A", "00000A"},  {1, "1234567", "1234567"}, {2, "12.5", "12.5"},       {3, "a.b", "a.b"},
    };
    for (const auto &c : formats)
        EXPECT_EQ(Column(*file, c.column).FormatValue(c.in), c.formatted) << c.in;

    const struct {
        int column;
        std::string in, out;
    } hundredths[] = {
        {2, "12.5", "1250"}, {2, "3,456", "345"}, {2, "12.", "1200"},
        {2, "12", "12"},     {0, "12.5", "12.5"}, // only BCD columns take hundredths
    };
    for (const auto &c : hundredths)
        EXPECT_EQ(Column(*file, c.column).DecimalToHundredths(c.in), c.out) << c.in;
}

TEST(TSloupec, ValidValuesPerType)
{
    const auto file = MakeFile(1, "B4 I2 H2 D4 T5");
    const struct {
        int column;
        std::string text;
        bool valid;
    } cases[] = {
        {0, "", true},        {0, "0123", true},  {0, "12a", false},    {0, "-1", false},
        {0, " 1", false},     {1, "65535", true}, {1, "+1", false},     {2, "0aF9", true},
        {2, "0G", false},     {3, "0.000", true}, {3, "-12.500", true}, {3, "-0.000", true},
        {3, "12.5", false},   {3, ".000", false}, {3, "12,500", false}, {3, "1-2.000", false},
        {3, "12.50a", false}, {4, "|any^", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Column(*file, c.column).IsValidValue(c.text), c.valid)
            << "column " << c.column << " '" << c.text << "'";
}

TEST(TSloupec, ValueFitsTheRecordBytes)
{
    // A binary value must stay below 256^width; a decimal keeps its first nibble for the
    // sign, so D4 holds seven significant digits.
    const auto file = MakeFile(1, "I1 I2 I3 D4 D3 B1");
    const struct {
        int column;
        std::string text;
        bool fits;
    } cases[] = {
        {0, "255", true},        {0, "256", false},         {0, "300", false},
        {0, "000255", true},     {1, "65535", true},        {1, "65536", false},
        {2, "16777215", true},   {2, "16777216", false},    {0, "99999999999999999999999", false},
        {0, "", true},           {3, "1234.567", true},     {3, "-1234.567", true},
        {3, "12345.678", false}, {3, "00001234.567", true}, {4, "99.999", true},
        {4, "123.456", false},   {5, "99", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Column(*file, c.column).ValueFits(c.text), c.fits)
            << "column " << c.column << " '" << c.text << "'";
}

TEST(TSloupec, DefaultsAndDecimalExport)
{
    const auto file = MakeFile(89, "B1 I1 D1 T1 H2 H1x");
    const char *defaults[] = {"0", "0", "0.000", "", "00", "00"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Column(*file, i).DefaultText(), defaults[i]) << i;

    const TSloupec &table = Column(*file, 5);
    EXPECT_EQ(table.ExportText("0B"), "11");
    EXPECT_EQ(table.ExportText("FF"), "255");
    EXPECT_EQ(table.FileFieldWidth(), 3);
    // Fixed-width files keep two characters a byte; a byte written as a decimal number
    // (one-byte binary, decimal export) takes three. Earlier builds widened every binary
    // column to its largest value (255, 65535, 16777215); such files are still read.
    const auto binary = MakeFile(21, "I1 I2 I3 B2 T5");
    const int widths[] = {3, 4, 6, 4, 5};
    const int widened[] = {3, 5, 8, 4, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Column(*binary, i).FileFieldWidth(), widths[i]) << i;
        EXPECT_EQ(Column(*binary, i).WidenedFileFieldWidth(), widened[i]) << i;
    }
    std::string cell;
    EXPECT_TRUE(table.ImportText("11", cell));
    EXPECT_EQ(cell, "0B");
    EXPECT_TRUE(table.ImportText("0", cell));
    EXPECT_EQ(cell, "00");
    for (const char *bad : {"256", "", "1a", "-1", "1000"})
        EXPECT_FALSE(table.ImportText(bad, cell)) << bad;
    // Other columns pass the text through.
    EXPECT_EQ(Column(*file, 4).ExportText("0B0C"), "0B0C");
    EXPECT_TRUE(Column(*file, 4).ImportText("abc", cell));
    EXPECT_EQ(cell, "abc");
}
