/*
 * Checks that KeyboardPrintGeometry::Compute turns a keyboard measured in tenths of a millimetre
 * into page dots. It covers the scale on each axis from the dpi, the printed size after an
 * optional width or height change, the centring offsets, the key rectangles and whether a frame is
 * drawn. It also checks ChangeRefused, which rejects reductions that leave no size, and the
 * print_size helpers that turn the dialog's millimetre edits into signed tenths and filter typed
 * characters. Compute takes a change already converted by print_size::Tenths, so the two parts
 * meet in ChangesStretchTheScales.
 */
#include "keyboardforms/KeyboardPrintGeometry.h"
#include "keyboard/DefaultKeyboards.h"
#include "keyboardforms/PrintSizeChange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QSize A4At600(7017, 4958); // A4 landscape without margins at 600 dpi

TEST(KeyboardPrintGeometry, TrueSizeOfTheEcr906fAt600Dpi)
{
    const auto keyboard = DefaultKeyboards::Build("ECR 906F", 0);
    ASSERT_NE(keyboard, nullptr);
    const auto g = KeyboardPrintGeometry::Compute(*keyboard, 600, 600, A4At600, 0, 0);
    EXPECT_EQ(g.W, 2873);
    EXPECT_EQ(g.H, 1128);
    // An inch is 254 tenths of a millimetre, so at 600 dpi each tenth is 600/254 dots, about
    // 2.362.
    EXPECT_DOUBLE_EQ(g.sx, 600.0 / 254);
    // Wp is W at that scale, rounded: 2873 x 2.362 = 6786.6, so 6787; Hp likewise, 1128 x 2.362 =
    // 2664.6, so 2665.
    EXPECT_EQ(g.Wp, 6787);
    EXPECT_EQ(g.Hp, 2665);
    // The printed area is centred on the page, so each offset is half the spare paper, with
    // integer division.
    EXPECT_EQ(g.ox, (7017 - 6787) / 2);
    EXPECT_EQ(g.oy, (4958 - 2665) / 2);
    EXPECT_TRUE(g.Frame);
    ASSERT_EQ(g.Keys.size(), 120u);
    const KeyRectangle first = g.Keys[0].Rect;
    EXPECT_EQ(first.Right - first.Left, 409); // round(173 x 600 / 254)
    // KeyRect's own 5 dots, the margin round(20 x sx) and the centring offset.
    EXPECT_EQ(first.Left, 5 + 47 + g.ox);
    EXPECT_EQ(first.Top, 5 + 35 + g.oy);
    // The last key ends inside the printed area.
    EXPECT_LE(g.Keys.back().Rect.Right, g.ox + g.Wp);
    EXPECT_LE(g.Keys.back().Rect.Bottom, g.oy + g.Hp);
}

// A keyboard W x H tenths of a millimetre: one key and margins of 20.
TKlavesnice OneKey(int w, int h, bool square)
{
    TKlavesnice k;
    k.KeysPerRow = k.Rows = 1;
    // The width and height given include both margins of 20, so the single key is 40 shorter on
    // each axis.
    k.Width1 = w - 40, k.Height1 = h - 40;
    k.MarginX = k.MarginY = 20;
    k.SquareKeys = square;
    k.Keys.emplace_back(TKlavesa::Normal, 0xFFFFFF, 0);
    return k;
}

TEST(KeyboardPrintGeometry, ChangesStretchTheScales)
{
    struct Case {
        const char *what;
        int choice;
        const char *mm;
        double factor; // of the true-size scale
    };
    // A 10 mm change is 100 tenths on the 1500-tenth width, so enlarging gives 1600/1500; "0,5"
    // reads as 5 tenths with the comma as separator. Text that is no number, Keep, and a reduction
    // by the whole 150 mm all leave the true-size scale.
    const Case cases[] = {
        {"enlarged by 10 mm", print_size::Enlarge, "10", 1600.0 / 1500},
        {"reduced by 10 mm", print_size::Reduce, "10", 1400.0 / 1500},
        {"reduced by 0.5 mm", print_size::Reduce, "0,5", 1495.0 / 1500},
        {"letters in the edit", print_size::Enlarge, "abc", 1.0},
        {"keep ignores the number", print_size::Keep, "10", 1.0},
        {"reduced by the whole width", print_size::Reduce, "150", 1.0}, // refused: true size
    };
    const TKlavesnice k = OneKey(1500, 1000, false);
    for (const Case &c : cases) {
        const int d = print_size::Tenths(c.choice, QString::fromUtf8(c.mm));
        // At 254 dpi across, one tenth is one dot, so sx equals the factor itself; 508 dpi down
        // makes sy 2 whatever the width change.
        const auto g = KeyboardPrintGeometry::Compute(k, 254, 508, {4000, 4000}, d, 0);
        EXPECT_DOUBLE_EQ(g.sx, c.factor) << c.what;
        EXPECT_DOUBLE_EQ(g.sy, 2.0) << c.what; // the height keeps its own dpi
        EXPECT_EQ(g.Wp, static_cast<int>(std::nearbyint(1500 * c.factor))) << c.what;
    }
    // The height changes on its own.
    const auto g = KeyboardPrintGeometry::Compute(k, 254, 254, {4000, 4000}, 0, -500);
    EXPECT_DOUBLE_EQ(g.sx, 1.0);
    EXPECT_DOUBLE_EQ(g.sy, 0.5);
    EXPECT_EQ(g.Hp, 500);
    EXPECT_EQ(g.oy, 1750);
}

TEST(KeyboardPrintGeometry, ReductionsThatLeaveNothingAreRefused)
{
    // ChangeRefused is true once size plus change is zero or less: -1500 and -2000 leave nothing,
    // while -1499 leaves one tenth.
    EXPECT_TRUE(KeyboardPrintGeometry::ChangeRefused(1500, -1500));
    EXPECT_TRUE(KeyboardPrintGeometry::ChangeRefused(1500, -2000));
    EXPECT_FALSE(KeyboardPrintGeometry::ChangeRefused(1500, -1499));
    EXPECT_FALSE(KeyboardPrintGeometry::ChangeRefused(1500, 0));
    EXPECT_FALSE(KeyboardPrintGeometry::ChangeRefused(1500, 100));
}

TEST(KeyboardPrintGeometry, OnlyRoundedKeysGetAFrame)
{
    // These default keyboards have square keys, so Compute gives them no frame; OneKey with
    // rounded keys gets one.
    for (const char *model : {"ECR 511T", "ECR 21T", "ECR 815"}) {
        const auto keyboard = DefaultKeyboards::Build(model, 0);
        ASSERT_NE(keyboard, nullptr);
        EXPECT_FALSE(KeyboardPrintGeometry::Compute(*keyboard, 300, 300, {3500, 2480}, 0, 0).Frame) << model;
    }
    EXPECT_TRUE(KeyboardPrintGeometry::Compute(OneKey(100, 100, false), 300, 300, {100, 100}, 0, 0).Frame);
    // Empty cells are not printed: ECR 511T has 52 keys on 75 cells.
    const auto keyboard = DefaultKeyboards::Build("ECR 511T", 0);
    EXPECT_EQ(KeyboardPrintGeometry::Compute(*keyboard, 300, 300, {3500, 2480}, 0, 0).Keys.size(), 52u);
}

TEST(PrintSizeChange, MillimetreEditsBecomeTenths)
{
    struct Case {
        int choice;
        const char *text;
        int tenths;
    };
    // Tenths rounds the millimetres times ten to a whole number, halves to even: 12,25 gives 122.5
    // and so 122, while 12.75 gives 127.5 and so 128. Both ',' and '.' are taken, spaces round the
    // number are ignored, Reduce makes the result negative, and a choice of 3 gives 0 like Keep.
    const Case cases[] = {
        {print_size::Enlarge, "10", 100},
        {print_size::Reduce, "10", -100},
        {print_size::Enlarge, "12,25", 122}, // halves to even
        {print_size::Enlarge, "12.75", 128},
        {print_size::Enlarge, " 3.0 ", 30},
        {print_size::Enlarge, "abc", 0},
        {print_size::Enlarge, "", 0},
        {print_size::Enlarge, "1,2,3", 0},
        {print_size::Keep, "10", 0},
        {3, "10", 0},
        {print_size::Enlarge, "1e12", 0}, // too large to mean a size
    };
    for (const Case &c : cases)
        EXPECT_EQ(print_size::Tenths(c.choice, QString::fromUtf8(c.text)), c.tenths)
            << c.choice << " " << c.text;
}

TEST(PrintSizeChange, EditsShowOneDecimalAndTakeOnlyDigitsAndSeparators)
{
    EXPECT_EQ(print_size::FormatMillimetres(0.0, QLatin1Char(',')), QStringLiteral("0,0"));
    EXPECT_EQ(print_size::FormatMillimetres(3.14, QLatin1Char('.')), QStringLiteral("3.1"));
    const QChar sep = QLatin1Char(',');
    // FilterTyped maps both '.' and ',' to the given separator and keeps digits and backspace. For
    // anything else it returns a null QChar, so the keystroke is dropped.
    EXPECT_EQ(print_size::FilterTyped(QLatin1Char('.'), sep), sep);
    EXPECT_EQ(print_size::FilterTyped(QLatin1Char(','), sep), sep);
    EXPECT_EQ(print_size::FilterTyped(QLatin1Char(','), QLatin1Char('.')), QLatin1Char('.'));
    EXPECT_EQ(print_size::FilterTyped(QLatin1Char('7'), sep), QLatin1Char('7'));
    EXPECT_EQ(print_size::FilterTyped(QLatin1Char('\b'), sep), QLatin1Char('\b'));
    for (char dropped : {'a', '-', '+', ' ', 'e'})
        EXPECT_TRUE(print_size::FilterTyped(QLatin1Char(dropped), sep).isNull()) << dropped;
}

} // namespace
