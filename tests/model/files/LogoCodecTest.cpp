#include "model/files/LogoCodec.h"
#include "model/files/TSoubory.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

std::string Zeros(size_t count)
{
    return std::string(count, '0');
}

LogoBitmap Pattern(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    LogoBitmap bitmap = LogoBitmap::Blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetBlack(x, y, (random() & 1) != 0);
    return bitmap;
}

std::vector<std::string> Records(const LogoBitmap &bitmap)
{
    return LogoCodec::ToRecordTexts(LogoCodec::ToBytes(bitmap));
}

std::unique_ptr<TSoubory> LogoSet(const std::string &model)
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = model;
    set->ApplyModel();
    return set;
}

} // namespace

TEST(LogoCodec, RecordsOfSmallPictures)
{
    struct Case {
        const char *name;
        int width, height;
        std::vector<std::pair<int, int>> black;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        // Height byte, then 36 bytes per row: 73 bytes in two records.
        {"dot 0,0", 288, 2, {{0, 0}}, {"0201" + Zeros(86), Zeros(90)}},
        // The leftmost dot of a byte is bit value 1, the eighth bit value 128.
        {"dot 7,0", 288, 2, {{7, 0}}, {"0280" + Zeros(86), Zeros(90)}},
        {"dots 8 and 15 of row 1",
         288,
         2,
         {{8, 1}, {15, 1}},
         {"02" + Zeros(72) + "0081" + Zeros(12), Zeros(90)}},
        // 1 + 2 x 25 = 51 bytes: 90 characters, then 12 and 78 of padding.
        {"width 200", 200, 2, {{199, 1}}, {"02" + Zeros(88), Zeros(10) + "80" + Zeros(78)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogoBitmap bitmap = LogoBitmap::Blank(c.width, c.height);
        for (const auto &[x, y] : c.black)
            bitmap.SetBlack(x, y, true);
        EXPECT_EQ(Records(bitmap), c.records);
        EXPECT_EQ(LogoCodec::FromRecordTexts(c.records, c.width).Dots, bitmap.Dots);
    }
}

TEST(LogoCodec, FullSizeLogosGoToRecordsAndBack)
{
    for (const int width : {192, 288, 384, 576}) {
        SCOPED_TRACE(width);
        const LogoBitmap bitmap = Pattern(width, LogoCodec::MaxHeight, static_cast<unsigned>(width));
        const std::vector<std::string> records = Records(bitmap);
        const size_t bytes = 1 + static_cast<size_t>(width / 8) * LogoCodec::MaxHeight;
        EXPECT_EQ(records.size(), (bytes + 44) / 45);
        EXPECT_EQ(records.front().substr(0, 2), "E0");
        for (const std::string &record : records)
            EXPECT_EQ(record.size(), 90u);
        const LogoBitmap back = LogoCodec::FromRecordTexts(records, width);
        EXPECT_EQ(back.Width, width);
        EXPECT_EQ(back.Height, LogoCodec::MaxHeight);
        EXPECT_EQ(back.Dots, bitmap.Dots);
    }
    // A picture higher than the register prints keeps only its first 224 rows.
    EXPECT_EQ(Records(Pattern(288, 300, 1)), Records(Pattern(288, 300, 1).Cropped(288, 224)));
}

TEST(LogoCodec, ShortOrDamagedFilesDecodeWithoutReadingPastTheRecords)
{
    // Height 3 rows of 24 dots, but the records hold only the first row and a half.
    LogoBitmap shortLogo = LogoCodec::FromRecordTexts({"03FF0180FF"}, 24);
    EXPECT_EQ(shortLogo.Width, 24);
    EXPECT_EQ(shortLogo.Height, 3);
    for (int x = 0; x < 24; ++x) {
        EXPECT_EQ(shortLogo.Black(x, 0), x < 8 || x == 8 || x == 23) << x;
        EXPECT_EQ(shortLogo.Black(x, 1), x < 8) << x;
        EXPECT_FALSE(shortLogo.Black(x, 2)) << x;
    }
    // A pair that is no hex number is a white byte; the reading goes on after it.
    const LogoBitmap damaged = LogoCodec::FromRecordTexts({"01zz", "FF"}, 16);
    EXPECT_EQ(damaged.Height, 1);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(damaged.Black(x, 0), x >= 8) << x;

    struct Empty {
        const char *name;
        std::vector<std::string> records;
        int width;
    };
    for (const Empty &c : {Empty{"no records", {}, 288}, Empty{"width 0", {"02FF"}, 0},
                           Empty{"height 0", {"00FFFF"}, 288}, Empty{"empty record", {""}, 288}}) {
        SCOPED_TRACE(c.name);
        const LogoBitmap none = LogoCodec::FromRecordTexts(c.records, c.width);
        EXPECT_EQ(none.Width, 1);
        EXPECT_EQ(none.Height, 1);
        EXPECT_FALSE(none.Black(0, 0));
    }
}

TEST(LogoCodec, LogoFileIsRewrittenWholeAndNumberedFromOne)
{
    auto set = LogoSet("ECR 904F");
    TSoubor *logo = set->GetSoubor(44);
    ASSERT_NE(logo, nullptr);
    ASSERT_EQ(set->LogoWidth, 576);
    logo->AddRow(-1, "1|" + std::string(90, 'F') + "|");

    const LogoBitmap bitmap = Pattern(576, 224, 7);
    int progressRows = 0;
    LogoCodec::WriteToFile(*logo, bitmap, [&](int row, int max) {
        progressRows = row;
        EXPECT_EQ(max, 224);
    });
    EXPECT_EQ(progressRows, 224);
    ASSERT_EQ(logo->RowCount(), 359); // the largest logo fills the file to its maximum
    for (int i = 0; i < logo->RowCount(); ++i)
        ASSERT_EQ(logo->Row(i).GetCell(0), std::to_string(i + 1));
    EXPECT_EQ(LogoCodec::ReadFromFile(*logo, 576).Dots, bitmap.Dots);

    // A file whose maximum the logo exceeds keeps its records.
    logo->MaxRows = 100;
    const std::string before = logo->Row(0).GetText();
    EXPECT_THROW(LogoCodec::WriteToFile(*logo, bitmap), std::length_error);
    EXPECT_EQ(logo->RowCount(), 359);
    EXPECT_EQ(logo->Row(0).GetText(), before);
}
