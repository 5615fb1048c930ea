/*
 * Checks TableExchange::LogoButtonClick against a FakeExchangePorts without any window, and
 * LogoPicture::BmpBitCount on hand-built headers. WriteBmp draws a known pattern in one of three
 * pixel layouts; each case queues it as the dialog's answer, then compares the messages, the logo
 * file's stored size and the dots read back through LogoCodec. The fixture stores a small logo
 * first, so the refusal cases can check that the file's rows stay exactly as they were. Cases run
 * in a loop over one fixture, so each resets the counters it checks.
 */
#include "mainwindow/exchange/ExchangeTestSupport.h"

#include "mainwindow/exchange/LogoPicture.h"
#include "model/files/LogoCodec.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QTemporaryDir>

using namespace exchange_test;
using Icon = ITableExchangePorts::Icon;

namespace {

// Mono has white at palette index 0, MonoBlackFirst puts black at index 0, and Colour is 32-bit
// RGB; the drawn pattern is the same for all three.
enum class Kind { Mono, MonoBlackFirst, Colour };

// A BMP of the size with a black dot at every (x, y) where x == y or x == width - 1.
std::string WriteBmp(const QTemporaryDir &dir, const char *name, int width, int height, Kind kind)
{
    QImage image;
    if (kind == Kind::Colour) {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
    } else {
        image = QImage(width, height, QImage::Format_Mono);
        // The palette order must not matter: black may come first.
        const bool blackFirst = kind == Kind::MonoBlackFirst;
        image.setColorTable(blackFirst ? QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}
                                       : QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // The index for white: 1 when black comes first, else 0.
        image.fill(blackFirst ? 1 : 0);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x == y || x == width - 1) {
                if (kind == Kind::Colour)
                    image.setPixel(x, y, qRgb(0, 0, 0));
                else
                    image.setPixel(x, y, kind == Kind::MonoBlackFirst ? 0 : 1);
            }
    const QString path = dir.path() + QLatin1Char('/') + QString::fromLatin1(name);
    // EXPECT rather than ASSERT because this helper returns a value; a failed save still returns
    // the path.
    EXPECT_TRUE(image.save(path, "BMP"));
    return path.toStdString();
}

class LogoLoad : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // The program folder is also the folder the logo dialog is expected to start in.
        ports.programFolder = dir.path().toStdString() + "/";
        ports.set = NewSet("ECR 511T"); // a logo 288 dots wide
        ports.Show(44);
        // A stored logo that a refused picture must leave alone.
        LogoBitmap stored = LogoBitmap::Blank(288, 20);
        stored.SetBlack(5, 5, true);
        LogoCodec::WriteToFile(*ports.current, stored);
        // The snapshot every refused or cancelled load is compared with.
        before = RowTexts(*ports.current);
    }

    QTemporaryDir dir;
    FakeExchangePorts ports;
    TableExchange exchange{ports};
    std::vector<std::string> before;
};

} // namespace

TEST(LogoPictureHeader, OnlyOneBitBmpsCountAsBlackAndWhite)
{
    const auto header = [](std::initializer_list<int> bytes) {
        std::string h;
        for (int b : bytes)
            h += static_cast<char>(b);
        return h;
    };
    // Thirty zero bytes with "BM" first: offset 14 holds the header size, and a 40-byte header
    // keeps its bit count at offset 28.
    std::string info40(30, '\0');
    info40[0] = 'B';
    info40[1] = 'M';
    info40[14] = 40;
    // A 12-byte header keeps its bit count at offset 24 instead.
    std::string core12 = info40;
    core12[14] = 12;
    struct Case {
        const char *name;
        std::string bytes;
        int bits;
    };
    std::string info40Mono = info40, info40Colour = info40, core12Mono = core12, cut = info40;
    info40Mono[28] = 1;
    info40Colour[28] = 24;
    core12Mono[24] = 1;
    // Twenty bytes end before the bit count, so the header counts as unreadable and gives 0.
    cut.resize(20);
    const Case cases[] = {
        {"info header, 1 bit", info40Mono, 1},
        {"info header, 24 bits", info40Colour, 24},
        {"core header, 1 bit", core12Mono, 1},
        {"cut short", cut, 0},
        {"PNG", header({0x89, 'P', 'N', 'G', 13, 10, 26, 10}), 0},
        {"empty", "", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LogoPicture::BmpBitCount(c.bytes), c.bits) << c.name;
}

TEST_F(LogoLoad, PicturesThatFitOrAreCutBecomeTheLogo)
{
    struct Case {
        const char *name;
        int width, height;
        Kind kind;
        std::vector<std::string> messages; // title 113
        // The logo size expected in the file: the width capped at 288 and the height at 224.
        int width44, height44;
    };
    const Case cases[] = {
        {"exactly 288 x 224", 288, 224, Kind::Mono, {}, 288, 224},
        {"black first in the palette", 288, 10, Kind::MonoBlackFirst, {}, 288, 10},
        {"too high", 288, 300, Kind::Mono, {Text(116) + "\n\n" + Text(117)}, 288, 224},
        {"too wide", 400, 10, Kind::Mono, {Text(114, "288") + "\n\n" + Text(115, "288")}, 288, 10},
        {"too wide and high",
         300,
         230,
         Kind::Mono,
         {Text(114, "288") + "\n\n" + Text(115, "288"), Text(116) + "\n\n" + Text(117)},
         288,
         224},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only messages, Modified and the show count are reset per case; asked and progressTexts
        // keep growing, which is why only their last entries are checked.
        ports.messages.clear();
        ports.set->Modified = false;
        ports.shownFiles = 0;
        ports.answers = {WriteBmp(dir, "logo.bmp", c.width, c.height, c.kind)};
        exchange.LogoButtonClick();
        // Title and filter ids of the logo dialog, which starts in the program folder.
        EXPECT_EQ(ports.asked.back().TitleId, 42);
        EXPECT_EQ(ports.asked.back().FilterId, 41);
        EXPECT_EQ(ports.asked.back().Start.Native(), ports.programFolder);
        // A picture both too wide and too high gives two warnings, the width one first.
        ASSERT_EQ(ports.messages.size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(ports.messages[i].icon, Icon::Warning);
            EXPECT_EQ(ports.messages[i].title, LoadLangString(113));
            EXPECT_EQ(ports.messages[i].text, c.messages[i]);
        }
        const TSoubor &logo = *ports.current;
        EXPECT_EQ(logo.LogoImageWidth, c.width44);
        EXPECT_EQ(logo.LogoImageHeight, c.height44);
        // Rows of 36 bytes whatever the picture's width, in records of 45 bytes.
        EXPECT_EQ(logo.RowCount(), (1 + 36 * c.height44 + 44) / 45);
        char height[3];
        // The first record's second cell must start with the height as two upper-case hex digits,
        // e.g. 224 as E0.
        std::snprintf(height, sizeof height, "%02X", c.height44);
        EXPECT_EQ(logo.Row(0).GetCell(1).substr(0, 2), height);
        // Read back 288 dots wide: the right edge column of a wider picture falls outside and is
        // gone, while a picture 288 wide keeps column 287, and rows past 224 are cut.
        const LogoBitmap back = LogoCodec::ReadFromFile(logo, 288);
        ASSERT_EQ(back.Height, c.height44);
        for (int y = 0; y < back.Height; ++y)
            for (int x = 0; x < 288; ++x)
                ASSERT_EQ(back.Black(x, y), x == y || x == c.width - 1) << x << "," << y;
        EXPECT_TRUE(ports.set->Modified);
        EXPECT_EQ(ports.shownFiles, 1);
        // The load shows progress under string 119, and ExpectSettled then checks that it was
        // ended.
        EXPECT_EQ(ports.progressTexts.back(), LoadLangString(119));
        ports.ExpectSettled();
    }
}

TEST_F(LogoLoad, RefusedPicturesLeaveTheStoredLogo)
{
    // A refused picture's warning carries the file's name as title, except the narrower picture,
    // whose title is the size warning's.
    const std::string name = ports.current->Name;
    struct Case {
        const char *name;
        std::string path;
        std::string title;
        std::string text; // the start of the message
    };
    const std::string damaged = dir.path().toStdString() + "/damaged.bmp";
    // Starts with "BM" but is no readable picture; it gets the load error 873 rather than the
    // format message.
    testing_env::WriteFile(damaged, std::string("BM") + std::string(40, '\x01'));
    const std::string text = dir.path().toStdString() + "/notes.bmp";
    testing_env::WriteFile(text, "just some text\r\n");
    // A colour picture and a file that is no picture share one message; only the start is
    // compared, since 873 ends with the reader's own error.
    const Case cases[] = {
        {"24-bit colour", WriteBmp(dir, "colour.bmp", 288, 224, Kind::Colour), name,
         Text(109) + "\n\n" + Text(110)},
        {"no picture", text, name, Text(109) + "\n\n" + Text(110)},
        {"narrower", WriteBmp(dir, "narrow.bmp", 200, 50, Kind::Mono), LoadLangString(113),
         Text(111, "288") + "\n\n" + Text(112)},
        {"damaged BMP", damaged, name, Head(873)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ports.messages.clear();
        ports.shownLogos = 0;
        ports.answers = {c.path};
        exchange.LogoButtonClick();
        ASSERT_EQ(ports.messages.size(), 1u);
        EXPECT_EQ(ports.messages[0].icon, Icon::Warning);
        EXPECT_EQ(ports.messages[0].title, c.title);
        EXPECT_EQ(ports.messages[0].text.substr(0, c.text.size()), c.text);
        // A refusal writes nothing: rows and Modified stay as they were, yet the stored logo is
        // drawn once more.
        EXPECT_EQ(RowTexts(*ports.current), before);
        EXPECT_FALSE(ports.set->Modified);
        EXPECT_EQ(ports.shownLogos, 1); // the stored logo is drawn again
        // A refused picture sets no logo size.
        EXPECT_EQ(ports.current->LogoImageWidth, 0);
        ports.ExpectSettled();
    }
    // Cancelled: nothing at all.
    ports.messages.clear();
    // The loop's cases popped every queued answer, so this dialog reads as cancelled.
    exchange.LogoButtonClick();
    EXPECT_TRUE(ports.messages.empty());
    EXPECT_EQ(RowTexts(*ports.current), before);
}

TEST_F(LogoLoad, ModelWithoutGraphicLogoSaysSoBeforeAnyDialog)
{
    // With LogoWidth 0 the model takes no graphic logo; the check comes before the file dialog, so
    // the queued answer is never asked for.
    ports.set->LogoWidth = 0;
    ports.answers = {WriteBmp(dir, "logo.bmp", 288, 10, Kind::Mono)};
    exchange.LogoButtonClick();
    EXPECT_TRUE(ports.asked.empty());
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0].icon, Icon::Information);
    EXPECT_EQ(ports.messages[0].title, ports.current->Name);
    EXPECT_EQ(ports.messages[0].text, LoadLangString(108));
    EXPECT_EQ(RowTexts(*ports.current), before);
    ports.ExpectSettled();
}
