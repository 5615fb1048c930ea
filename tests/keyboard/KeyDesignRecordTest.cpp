/*
 * Checks that a key design record survives its two stored forms. The stream form puts each field
 * on its own line; the text form ends each field with '~'. Also checks how the text reader fills
 * short or damaged lines, and that a bitmap picture is loaded from the key picture folder after
 * reading. The fill functions set up field sets that the parameterised round trips and the later
 * tests share. Each read goes into a design already holding other values, and ExpectSameRecord
 * compares every record field. The picture test writes files under the program folder and resets
 * the picture folder with an empty path both before and after its checks.
 */
#include "KeyboardTestSupport.h"

#include "keyboard/KeyboardPictureFolder.h"
#include "keyboard/TKlavesaDesign.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <functional>

namespace {

// One round trip: the name becomes the gtest parameter suffix through the INSTANTIATE lambda, and
// fill sets up a default-constructed design.
struct RoundTripCase {
    const char *name;
    std::function<void(TKlavesaDesign &)> fill;
};

// Sets every record field to a distinct, non-default value so a field read into the wrong slot
// shows up; later tests also use it as stale content that a reader must overwrite.
void Bitmap(TKlavesaDesign &d)
{
    d.Name = "2C0A1";
    d.Line1 = "K\xE1va \x9A"
              "alek"; // "Káva šálek" in code page 1250
    d.Size1 = 4;
    d.Style1 = 3;
    d.Align1 = 2;
    d.Line2 = "-%|VKLAD";
    d.Size2 = 5;
    d.Style2 = 1;
    d.Align2 = 0;
    // Leading and trailing spaces must survive both forms, so neither reader may trim captions.
    d.Line3 = "  spaces kept  ";
    d.Size3 = 0;
    d.Style3 = 2;
    d.Align3 = 1;
    d.Rule1 = true;
    d.Rule2 = false;
    d.TextColor = 0xFFFFFF;
    d.KeyColor = 0xFF8080;
    // With code 9 the file name is written in the same field as the code, as "9arrow.bmp" in
    // FieldsAreWrittenInRecordOrder.
    d.PictureCode = 9;
    d.PictureFile = "arrow.bmp";
    d.PictureAlign = 2;
}

// Uses extreme colour values, one negative and the largest positive int, to check that sign and
// width survive the decimal fields.
void ArrowWithSystemColours(TKlavesaDesign &d)
{
    d.Name = "ZUR";
    d.Line1 = "ZURNAL";
    d.Size1 = 3;
    d.Rule1 = false;
    d.Rule2 = true;
    d.TextColor = -16777208; // a system colour: negative Windows colour value
    // Largest positive 32-bit value.
    d.KeyColor = 0x7FFFFFFF;
    d.PictureCode = 7;
    d.PictureAlign = 0;
}

// The bitmap code with an empty file name, so the picture field is just "9".
void BitmapWithoutFile(TKlavesaDesign &d)
{
    d.Name = "BON";
    d.Line2 = "only line 2";
    d.Rule1 = d.Rule2 = true;
    d.PictureCode = 9;
    d.PictureFile.clear();
    d.PictureAlign = 1;
}

// A name and file name full of '9' check that digits inside them are not mistaken for the picture
// code; a negative size must also survive.
void NameWithNines(TKlavesaDesign &d)
{
    d.Name = "9999";
    d.PictureCode = 9;
    d.PictureFile = "9 two words 9.bmp";
    d.Size2 = -1;
}

// "Empty" checks that a default-constructed design round trips as well.
const RoundTripCase kRoundTrips[] = {
    {"BitmapAndEveryCode", Bitmap},           {"ArrowWithSystemColours", ArrowWithSystemColours},
    {"BitmapWithoutFile", BitmapWithoutFile}, {"NameWithNines", NameWithNines},
    {"Empty", [](TKlavesaDesign &) {}},
};

class KeyDesignRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The reader must consume exactly the lines written and overwrite the stale Name and PictureFile.
TEST_P(KeyDesignRoundTrip, StreamFormKeepsEveryField)
{
    TKlavesaDesign original;
    GetParam().fill(original);
    MemoryLineStream stream;
    original.SaveToStream(stream);
    // 19 lines although ExpectSameRecord compares 20 fields, because the picture code and file
    // name share one line.
    ASSERT_EQ(stream.Lines.size(), 19u);

    TKlavesaDesign read;
    read.Name = "stale";
    read.PictureFile = "stale.bmp";
    read.LoadFromStream(stream);
    // Reading no further than 19 lines keeps records stored back to back aligned.
    EXPECT_EQ(stream.ReadPos, 19u);
    ExpectSameRecord(original, read);
}

TEST_P(KeyDesignRoundTrip, TextFormKeepsEveryField)
{
    TKlavesaDesign original;
    GetParam().fill(original);
    const std::string line = original.ToText();
    // Every field, the last included, is followed by '~', so 19 fields give 19 separators; this
    // holds only because ToText replaces '~' inside fields, as
    // TildeInACaptionDoesNotShiftLaterFields shows.
    EXPECT_EQ(std::count(line.begin(), line.end(), '~'), 19);
    EXPECT_EQ(line.back(), '~');

    TKlavesaDesign read;
    read.Line3 = "stale";
    read.Rule1 = true;
    read.FromText(line);
    ExpectSameRecord(original, read);
}

// Names each instance after its case, so a failure reads for example
// "Designs/KeyDesignRoundTrip.StreamFormKeepsEveryField/Empty".
INSTANTIATE_TEST_SUITE_P(Designs, KeyDesignRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(KeyDesignRecord, FieldsAreWrittenInRecordOrder)
{
    TKlavesaDesign d;
    Bitmap(d);
    // Record order: name, then caption, size, style and alignment for each of three lines, the two
    // rule flags as A or N, both colours in decimal (0xFFFFFF is 16777215, 0xFF8080 is 16744576),
    // code and file together, picture alignment.
    const std::vector<std::string> expected = {"2C0A1",
                                               "K\xE1va \x9A"
                                               "alek",
                                               "4",
                                               "3",
                                               "2",
                                               "-%|VKLAD",
                                               "5",
                                               "1",
                                               "0",
                                               "  spaces kept  ",
                                               "0",
                                               "2",
                                               "1",
                                               "A",
                                               "N",
                                               "16777215",
                                               "16744576",
                                               "9arrow.bmp",
                                               "2"};
    MemoryLineStream stream;
    // The same lines must come out whether SaveToStream writes to the memory stream directly or
    // through this adapter.
    LineStreamAdapter<MemoryLineStream> lines(stream); // how the data-file stream is lent
    d.SaveToStream(lines);
    EXPECT_EQ(stream.Lines, expected);

    // The text form is the same fields in the same order, each followed by '~'.
    std::string line;
    for (const std::string &field : expected)
        line += field + "~";
    EXPECT_EQ(d.ToText(), line);

    // A picture file name is written only with the bitmap code.
    d.PictureCode = 3;
    // Index 17 is the picture field; with code 3 the still-set "arrow.bmp" is left out.
    EXPECT_EQ(d.RecordFields()[17], "3");
}

// Every case reads into a design filled by Bitmap, so any field the line lacks must be reset to
// its default rather than kept.
TEST(KeyDesignRecord, TextReaderFillsWhatIsMissingOrDamaged)
{
    const struct {
        const char *name;
        const char *line;
        std::function<void(TKlavesaDesign &)> expect;
    } cases[] = {
        {"short line: missing numbers 0, flags off", "KEY~Line~",
         [](TKlavesaDesign &d) {
             // The other seventeen fields are absent: numbers become 0, flags false, strings
             // empty.
             d.Name = "KEY";
             d.Line1 = "Line";
         }},
        {"no trailing separator", "KEY~a~1~2~3~b~1~1~1~c~0~0~0~A~A~255~0~5~2",
         [](TKlavesaDesign &d) {
             // Without a final '~' the last field "2" still becomes PictureAlign; "A" in fields 14
             // and 15 turns both rules on.
             d.Name = "KEY";
             d.Line1 = "a", d.Size1 = 1, d.Style1 = 2, d.Align1 = 3;
             d.Line2 = "b", d.Size2 = d.Style2 = d.Align2 = 1;
             d.Line3 = "c";
             d.Rule1 = d.Rule2 = true;
             d.TextColor = 255;
             // Field 18 is "5": a code with no file name.
             d.PictureCode = 5;
             d.PictureAlign = 2;
         }},
        {"bitmap code alone: no file", "K~~0~0~0~~0~0~0~~0~0~0~N~N~0~0~9~1~",
         [](TKlavesaDesign &d) {
             // Field 18 is "9" alone, so the file name stays empty.
             d.Name = "K";
             d.PictureCode = 9;
             d.PictureAlign = 1;
         }},
        {"damaged numbers give 0, flags only for A", "K~~x1~1x~ 7~~+3~-2~~~99999999999~0~0~a~Y~#FF~0~x9~1~",
         [](TKlavesaDesign &d) {
             // "x1" and "1x" give 0, so the whole field must be a number; " 7", "+3" and "-2" read
             // as 7, 3 and -2; the overlong Size3, "#FF" and "x9" give 0; "a" and "Y" leave the
             // flags off because only "A" sets them.
             d.Name = "K";
             d.Align1 = 7;
             d.Size2 = 3;
             d.Style2 = -2;
             d.PictureAlign = 1;
         }},
        {"fields after the 19th ignored", "K~~0~0~0~~0~0~0~~0~0~0~N~N~0~0~1~2~extra~more~and~more~",
         [](TKlavesaDesign &d) {
             // Fields after PictureAlign are dropped without effect on the record.
             d.Name = "K";
             d.PictureCode = 1;
             d.PictureAlign = 2;
         }},
        {"empty line", "", [](TKlavesaDesign &) {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TKlavesaDesign expected;
        c.expect(expected);
        TKlavesaDesign read;
        Bitmap(read); // everything must be overwritten
        read.FromText(c.line);
        ExpectSameRecord(expected, read);
    }
}

// ToText writes '~' in a caption or file name as '-', so reading back still finds 19 fields in
// their places.
TEST(KeyDesignRecord, TildeInACaptionDoesNotShiftLaterFields)
{
    TKlavesaDesign d;
    Bitmap(d);
    d.Line1 = "A~B";
    d.PictureFile = "x~y.bmp";
    TKlavesaDesign read;
    read.FromText(d.ToText());
    d.Line1 = "A-B";
    d.PictureFile = "x-y.bmp";
    ExpectSameRecord(d, read);

    // The stream form has no separator to protect.
    d.Line1 = "A~B";
    MemoryLineStream stream;
    d.SaveToStream(stream);
    read.LoadFromStream(stream);
    EXPECT_EQ(read.Line1, "A~B");
}

// A stream cut short makes ReadLine throw during LoadFromStream; no field of the design being read
// may have changed, so a partial read never mixes two designs.
TEST(KeyDesignRecord, FailedStreamReadLeavesTheDesignAlone)
{
    TKlavesaDesign other;
    Bitmap(other);
    MemoryLineStream stream;
    other.SaveToStream(stream);
    // Keeps 12 of the 19 lines.
    stream.Lines.resize(12);

    TKlavesaDesign d;
    ArrowWithSystemColours(d);
    EXPECT_THROW(d.LoadFromStream(stream), std::runtime_error);
    TKlavesaDesign unchanged;
    ArrowWithSystemColours(unchanged);
    ExpectSameRecord(unchanged, d);
}

// A 24-bit BMP of width x height pixels, all one colour.
std::string BmpFile(int width, int height)
{
    // Rows are padded to a multiple of 4 bytes: width 6 gives 18 bytes, padded to 20.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    const int dataSize = rowSize * height;
    std::string b;
    const auto u16 = [&b](int v) {
        b += char(v & 0xFF);
        b += char((v >> 8) & 0xFF);
    };
    // Little-endian 32-bit value written as two 16-bit halves.
    const auto u32 = [&](int v) {
        u16(v & 0xFFFF);
        u16((v >> 16) & 0xFFFF);
    };
    // 14-byte file header: signature, file size, a reserved zero, and pixel data offset 54, that
    // is 14 header bytes plus the 40-byte info header.
    b += "BM";
    u32(54 + dataSize);
    u32(0);
    u32(54);
    // Info header: size 40, width, positive height, one plane, 24 bits per pixel, no compression,
    // image size, 2835 pixels per metre both ways, no palette entries.
    u32(40);
    u32(width);
    u32(height);
    u16(1);
    u16(24);
    u32(0);
    u32(dataSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = 0; y < height; ++y) {
        std::string row(static_cast<size_t>(rowSize), '\0');
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x * 3 + 2)] = char(0xFF); // red
        b += row;
    }
    return b;
}

TEST(KeyDesignPicture, LoadedFromTheKeyPictureFolderAfterReading)
{
    const std::string folder = testing_env::ProgramDir() + "Klavesy/";
    QDir().mkpath(QString::fromStdString(folder));
    testing_env::WriteFile(folder + "arrow.bmp", BmpFile(6, 3));
    testing_env::WriteFile(folder + "broken.bmp", "BM this is no bitmap");
    testing_env::WriteFile(testing_env::ProgramDir() + "outside.bmp", BmpFile(4, 4));
    // An empty path selects the default folder, ProgramDir() plus "Klavesy/", as the assert
    // checks.
    SetKeyboardPictureFolder("");
    ASSERT_EQ(KeyboardPictureFolder(), folder);

    const struct {
        const char *field18;
        int width; // 0: no picture
    } cases[] = {
        {"9arrow.bmp", 6},   {"9ARROW.BMP", 6}, // names written on Windows may differ in case
        {"9missing.bmp", 0}, {"9broken.bmp", 0}, {"9", 0}, {"5", 0},
        // A data file cannot point outside the picture folder.
        {"9../outside.bmp", 0}, {"9..\\outside.bmp", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field18);
        TKlavesaDesign d;
        // Only field 18 varies; FromText itself must load the picture. Case differences in the
        // name still match, while a missing or broken file, the bitmap code without a name,
        // another code and a path leaving the folder with either separator give no picture.
        d.FromText(std::string("K~~0~0~0~~0~0~0~~0~0~0~N~N~0~0~") + c.field18 + "~1~");
        if (c.width == 0) {
            EXPECT_EQ(d.Picture, nullptr);
        } else {
            ASSERT_NE(d.Picture, nullptr);
            EXPECT_EQ(d.Picture->width(), c.width);
            // Every bitmap in the folder is 3 pixels high, so only the width tells the cases
            // apart.
            EXPECT_EQ(d.Picture->height(), 3);
        }
    }

    // Assign copies the record but not the picture; the stream reader loads it too.
    TKlavesaDesign source;
    source.PictureCode = 9;
    source.PictureFile = "arrow.bmp";
    // The fields were set directly, with no reader involved, so the picture is loaded explicitly.
    source.LoadPicture();
    ASSERT_NE(source.Picture, nullptr);
    TKlavesaDesign copy;
    copy.Assign(source);
    ExpectSameRecord(source, copy);
    EXPECT_EQ(copy.Picture, nullptr);
    MemoryLineStream stream;
    source.SaveToStream(stream);
    // Reading from the stream loads the picture, as the text reader does.
    copy.LoadFromStream(stream);
    EXPECT_NE(copy.Picture, nullptr);

    // Another folder, once the main window has set it.
    const std::string other = testing_env::ProgramDir() + "Keys";
    QDir().mkpath(QString::fromStdString(other));
    SetKeyboardPictureFolder(other);
    // A folder given without a trailing '/' is returned with one.
    EXPECT_EQ(KeyboardPictureFolder(), other + "/");
    // LoadPicture looks in the current folder on every call and clears Picture when the file is
    // not there.
    source.LoadPicture();
    EXPECT_EQ(source.Picture, nullptr);
    testing_env::WriteFile(other + "/arrow.bmp", BmpFile(2, 2));
    source.LoadPicture();
    ASSERT_NE(source.Picture, nullptr);
    EXPECT_EQ(source.Picture->width(), 2);
    // Restores the default folder for the tests that follow.
    SetKeyboardPictureFolder("");
}

} // namespace
