#include "keyboard/KeyboardPaintSize.h"
#include "keyboard/TKlavesaDesign.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <functional>

namespace {

const QColor Background(255, 0, 255);
constexpr WinColor KeyFace = 0x00FFFF; // yellow: QColor(255, 255, 0)
constexpr WinColor Ink = 0xFF0000;     // blue: QColor(0, 0, 255)
const QColor Face(255, 255, 0);
const QColor InkColour(0, 0, 255);

QColor ButtonFace()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

QColor Highlight()
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

// A design without text or picture in the test's colours.
void Plain(TKlavesaDesign &d)
{
    d.KeyColor = KeyFace;
    d.TextColor = Ink;
    d.Size1 = d.Size2 = d.Size3 = 2;
    d.Align1 = d.Align2 = d.Align3 = 1;
}

struct Canvas {
    QImage image{240, 200, QImage::Format_RGB32};
    Canvas() { image.fill(Background); }
    void Draw(const TKlavesaDesign &d, bool selected, bool rounded, int h, int width, int height, int left,
              int top)
    {
        QPainter painter(&image);
        d.Draw(painter, selected, rounded, h, width, height, left, top);
    }
    QColor At(int x, int y) const { return image.pixelColor(x, y); }
    // Pixels of one colour within the rows [y0, y1) and the columns [x0, x1): their column
    // range, or an empty range.
    std::pair<int, int> Columns(const QColor &c, int y0, int y1, int x0 = 0, int x1 = 1 << 20) const
    {
        int lo = image.width(), hi = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < std::min(x1, image.width()); ++x)
                if (image.pixelColor(x, y) == c)
                    lo = std::min(lo, x), hi = std::max(hi, x);
        return {lo, hi};
    }
    std::pair<int, int> Rows(const QColor &c) const
    {
        int lo = image.height(), hi = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == c)
                    lo = std::min(lo, y), hi = std::max(hi, y);
        return {lo, hi};
    }
};

// Key at (50, 40), 60 x 50 pixels.
constexpr int L = 50, T = 40, W = 60, H = 50, Mid = T + H / 2, Centre = L + W / 2;

TEST(KeyDraw, FramesAndFace)
{
    TKlavesaDesign d;
    Plain(d);
    const struct {
        bool selected, rounded;
        QColor edge, outside, corner;
    } cases[] = {
        {false, false, Qt::black, ButtonFace(), ButtonFace()},
        {true, false, Highlight(), Highlight(), Highlight()},
        {false, true, Qt::black, ButtonFace(), Background},
        {true, true, Highlight(), Highlight(), Background},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.selected ? "selected" : "plain") + (c.rounded ? " rounded" : " square"));
        Canvas canvas;
        canvas.Draw(d, c.selected, c.rounded, 60, W, H, L, T);
        // Left and right edge: W pixels from L, the three-pixel outer frame around them.
        EXPECT_EQ(canvas.At(L - 3, Mid), Background);
        EXPECT_EQ(canvas.At(L - 2, Mid), c.outside);
        EXPECT_EQ(canvas.At(L - 1, Mid), c.outside);
        EXPECT_EQ(canvas.At(L, Mid), c.edge);
        EXPECT_EQ(canvas.At(L + 1, Mid), Face);
        EXPECT_EQ(canvas.At(L + W - 2, Mid), Face);
        EXPECT_EQ(canvas.At(L + W - 1, Mid), c.edge);
        EXPECT_EQ(canvas.At(L + W, Mid), c.outside);
        EXPECT_EQ(canvas.At(L + W + 1, Mid), c.outside);
        EXPECT_EQ(canvas.At(L + W + 2, Mid), Background);
        // Top and bottom.
        EXPECT_EQ(canvas.At(Centre, T - 3), Background);
        EXPECT_EQ(canvas.At(Centre, T - 2), c.outside);
        EXPECT_EQ(canvas.At(Centre, T), c.edge);
        EXPECT_EQ(canvas.At(Centre, T + 1), Face);
        EXPECT_EQ(canvas.At(Centre, T + H - 1), c.edge);
        EXPECT_EQ(canvas.At(Centre, T + H + 1), c.outside);
        EXPECT_EQ(canvas.At(Centre, T + H + 2), Background);
        EXPECT_EQ(canvas.At(Centre, Mid), Face);
        // Rounded corners (radius 5 for H 60) leave the outermost corner pixels alone.
        EXPECT_EQ(canvas.At(L - 2, T - 2), c.corner);
        EXPECT_EQ(canvas.At(L + W + 1, T + H + 1), c.corner);
    }
}

TEST(KeyDraw, EmptyRectangleDrawsNothing)
{
    TKlavesaDesign d;
    Plain(d);
    d.Line1 = "X";
    for (const auto &[w, h] : {std::pair{0, 50}, std::pair{60, 0}, std::pair{-4, 50}}) {
        Canvas canvas;
        canvas.Draw(d, true, true, 60, w, h, L, T);
        EXPECT_EQ(canvas.Rows(Background), (std::pair{0, canvas.image.height() - 1}));
        EXPECT_EQ(canvas.Columns(Background, 0, canvas.image.height()),
                  (std::pair{0, canvas.image.width() - 1}));
        EXPECT_EQ(canvas.Rows(Highlight()).second, -1) << w << " x " << h;
        EXPECT_EQ(canvas.Rows(Qt::black).second, -1) << w << " x " << h;
    }
}

TEST(KeyDraw, CaptionStaysInsideTheFrameAndThePainterIsRestored)
{
    TKlavesaDesign d;
    Plain(d);
    d.Line1 = "WWWWWWWWWWWWWWWW";
    d.Size1 = 4;
    d.Rule1 = true;
    Canvas canvas;
    QPainter painter(&canvas.image);
    painter.setClipRect(QRect(0, 0, 200, 150));
    const QRegion clip = painter.clipRegion();
    const QFont font = painter.font();
    painter.setPen(Qt::green);
    d.Draw(painter, false, false, 60, W, H, L, T);
    EXPECT_TRUE(painter.hasClipping());
    EXPECT_EQ(painter.clipRegion(), clip);
    EXPECT_EQ(painter.font(), font);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    painter.end();
    const auto [left, right] = canvas.Columns(InkColour, 0, canvas.image.height());
    const auto [top, bottom] = canvas.Rows(InkColour);
    EXPECT_EQ(left, L + 1); // the caption is cut at the inside of the frame
    EXPECT_EQ(right, L + W - 2);
    EXPECT_GE(top, T + 1);
    EXPECT_LE(bottom, T + H - 2);
    EXPECT_EQ(canvas.At(L, Mid), QColor(Qt::black));
}

// A pixel of a 60 x 60 key at (50, 40) and whether the arrow covers it.
struct ArrowProbe {
    int code, align, x, y;
    bool ink;
};

TEST(KeyDraw, Arrows)
{
    constexpr int K = 60;
    constexpr int X0 = L + 20; // a third of the width, centred
    constexpr int XL = L, XR = L + K - 20;
    const ArrowProbe probes[] = {
        // Large arrows over the whole key: apex at h / 4, base at h - h / 4.
        {1, 1, Centre, T + 17, true},
        {1, 1, Centre, T + 44, true},
        {1, 1, Centre, T + 12, false},
        {1, 1, L + 17, T + 17, false},
        {1, 1, Centre, T + 47, false},
        {2, 1, Centre, T + 43, true},
        {2, 1, Centre, T + 15, true},
        {2, 1, Centre, T + 47, false},
        {2, 1, L + 17, T + 43, false},
        // Double arrows: the triangle moved by 2h / 10 - h / 20 = 9 and a bar.
        {3, 1, Centre, T + 8, true},
        {3, 1, Centre, T + 4, false},
        {3, 1, Centre, T + 39, false},
        {3, 1, Centre, T + 44, true},
        {3, 1, Centre, T + 49, false},
        {3, 1, L + 16, T + 44, true},
        {3, 1, L + 13, T + 44, false},
        {4, 1, Centre, T + 14, true},
        {4, 1, Centre, T + 20, false},
        {4, 1, Centre, T + 52, true},
        {4, 1, Centre, T + 56, false},
        {4, 1, Centre, T + 10, false},
        // Small arrows in the middle third: shaft w / 16 either side of the centre line.
        {5, 1, X0 + 10, T + 30, true},
        {5, 1, X0 + 13, T + 30, false},
        {5, 1, X0 + 10, T + 12, true},
        {5, 1, X0 + 10, T + 5, false},
        {5, 1, X0 + 10, T + 54, false},
        {5, 1, X0 + 13, T + 20, false},
        {6, 1, X0 + 10, T + 50, true},
        {6, 1, X0 + 10, T + 56, false},
        {6, 1, X0 + 10, T + 30, true},
        {6, 1, X0 + 13, T + 40, false},
        {6, 1, X0 + 10, T + 5, false},
        // The second head h / 8 further on.
        {7, 1, X0 + 13, T + 20, true},
        {7, 1, X0 + 10, T + 12, true},
        {8, 1, X0 + 13, T + 40, true},
        {8, 1, X0 + 10, T + 50, true},
        // Left and right thirds.
        {5, 0, XL + 10, T + 30, true},
        {5, 0, X0 + 10, T + 30, false},
        {5, 2, XR + 10, T + 30, true},
        {5, 2, X0 + 10, T + 30, false},
        {8, 2, XR + 13, T + 40, true},
        {7, 0, XL + 13, T + 20, true},
    };
    for (const ArrowProbe &p : probes) {
        SCOPED_TRACE("code " + std::to_string(p.code) + " align " + std::to_string(p.align) + " at " +
                     std::to_string(p.x - L) + ", " + std::to_string(p.y - T));
        TKlavesaDesign d;
        Plain(d);
        d.PictureCode = p.code;
        d.PictureAlign = p.align;
        Canvas canvas;
        canvas.Draw(d, false, false, 60, K, K, L, T);
        EXPECT_EQ(canvas.At(p.x, p.y), p.ink ? InkColour : Face);
    }
}

TEST(KeyDraw, BitmapFitsTheKeyEitherWay)
{
    const QColor green(0, 255, 0);
    const struct {
        int pw, ph;
        QRect box; // the pixels the picture covers on a 60 x 60 key with H 48
    } cases[] = {
        {40, 20, QRect(L + 2, T + 16, 56, 28)}, // twice as wide: full width less H / 24, half as high
        {20, 40, QRect(L + 16, T + 2, 28, 56)},
        {30, 30, QRect(L + 2, T + 2, 56, 56)},
        {90, 10, QRect(L + 2, T + 27, 56, 6)}, // 6.2 high, halves of 3.1 round to 3
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.pw) + " x " + std::to_string(c.ph));
        TKlavesaDesign d;
        Plain(d);
        d.Line1 = "X";
        d.PictureCode = TKlavesaDesign::BitmapPicture;
        d.Picture = std::make_unique<QImage>(c.pw, c.ph, QImage::Format_RGB32);
        d.Picture->fill(green);
        Canvas canvas;
        canvas.Draw(d, false, false, 48, 60, 60, L, T);
        EXPECT_EQ(canvas.Columns(green, 0, canvas.image.height()), (std::pair{c.box.left(), c.box.right()}));
        EXPECT_EQ(canvas.Rows(green), (std::pair{c.box.top(), c.box.bottom()}));
        EXPECT_EQ(canvas.Rows(InkColour).second, -1); // no caption beside a picture
    }

    // No picture loaded, or one without pixels: face alone.
    for (const bool empty : {false, true}) {
        TKlavesaDesign d;
        Plain(d);
        d.Line1 = "X";
        d.PictureCode = TKlavesaDesign::BitmapPicture;
        if (empty)
            d.Picture = std::make_unique<QImage>();
        Canvas canvas;
        canvas.Draw(d, false, false, 48, 60, 60, L, T);
        EXPECT_EQ(canvas.Columns(Face, T + 1, T + 59), (std::pair{L + 1, L + 58}));
        EXPECT_EQ(canvas.Rows(InkColour).second, -1);
    }
}

// Caption lines on a 120 x 90 key at (20, 20) with H 90: size code 1 is 16 pixels, the line
// gap 4, so three lines take 56 pixels and start at 37, with rules at 55 and 75; two lines
// start at 47 (rules 65, 85), one at 57 (rule 75).
struct CaptionCase {
    const char *l1, *l2, *l3;
    int align, pictureCode, pictureAlign;
    bool rule1, rule2;
    bool pictureLeft, pictureRight;         // the text area loses its margin to a third of the key
    std::vector<int> rules;                 // rows of the rules drawn
    std::vector<std::pair<int, int>> bands; // rows of each line's ink
};

TEST(KeyDraw, CaptionLinesRulesAndAlignment)
{
    constexpr int KL = 20, KT = 20, KW = 120, KH = 90, HRef = 90;
    const int margin =
        QFontMetrics(TKlavesaDesign::CaptionFont(1, 0, HRef)).horizontalAdvance(QLatin1Char('A'));
    const CaptionCase cases[] = {
        {"AB", "CD", "EF", 0, 0, 1, true, true, false, false, {55, 75}, {{37, 55}, {57, 75}, {77, 93}}},
        {"AB", "CD", "EF", 2, 0, 1, true, false, false, false, {55}, {{37, 55}, {57, 75}, {77, 93}}},
        {"AB", "CD", "", 1, 0, 1, false, true, false, false, {85}, {{47, 65}, {67, 83}}},
        {"AB", "", "", 0, 0, 1, false, false, false, false, {}, {{57, 73}}},
        {"AB", "", "", 1, 0, 1, true, true, false, false, {75, 79}, {{57, 73}}}, // rule 2 under an empty line
        {"AB", "", "EF", 0, 0, 1, false, false, false, false, {}, {{37, 55}, {77, 93}}},
        {"AB", "", "", 0, 5, 0, true, false, true, false, {75}, {{57, 73}}},
        {"AB", "", "", 2, 6, 2, true, false, false, true, {75}, {{57, 73}}},
        {"AB", "", "", 1, 7, 0, false, false, true, false, {}, {{57, 73}}},
    };
    for (const CaptionCase &c : cases) {
        SCOPED_TRACE(std::string(c.l1) + "/" + c.l2 + "/" + c.l3 + " align " + std::to_string(c.align) +
                     " picture " + std::to_string(c.pictureCode) + "." + std::to_string(c.pictureAlign));
        TKlavesaDesign d;
        Plain(d);
        d.KeyColor = 0xFFFFFF;
        d.Line1 = c.l1, d.Line2 = c.l2, d.Line3 = c.l3;
        d.Size1 = d.Size2 = d.Size3 = 1;
        d.Align1 = d.Align2 = d.Align3 = c.align;
        d.Rule1 = c.rule1, d.Rule2 = c.rule2;
        d.PictureCode = c.pictureCode;
        d.PictureAlign = c.pictureAlign;
        Canvas canvas;
        canvas.Draw(d, false, false, HRef, KW, KH, KL, KT);
        const int areaLeft = c.pictureLeft ? KL + KW / 3 : KL + margin;
        const int areaRight = c.pictureRight ? KL + KW - KW / 3 : KL + KW - margin;
        // The arrow stays in its third; look at the rest only.
        const int scanFrom = c.pictureLeft ? KL + KW / 3 : 0;
        const int scanTo = c.pictureRight ? KL + KW - KW / 3 : canvas.image.width();
        const auto ink = [&](int y0, int y1) { return canvas.Columns(InkColour, y0, y1, scanFrom, scanTo); };
        for (int y : c.rules)
            EXPECT_EQ(ink(y, y + 1), (std::pair{areaLeft, areaRight - 1})) << "rule at " << y;
        for (const auto &[from, to] : c.bands) {
            const auto [left, right] = ink(from, to);
            ASSERT_GE(right, 0) << "no ink in rows " << from << " to " << to;
            if (c.align == 0) {
                EXPECT_GE(left, areaLeft);
                EXPECT_LE(left, areaLeft + 3);
            } else if (c.align == 2) {
                EXPECT_LE(right, areaRight - 1);
                EXPECT_GE(right, areaRight - 4);
            } else {
                EXPECT_NEAR((left + right) / 2.0, (areaLeft + areaRight) / 2.0, 2.0);
            }
        }
        // No ink but in the bands and on the rules.
        for (int y = KT; y < KT + KH; ++y) {
            bool expected = std::find(c.rules.begin(), c.rules.end(), y) != c.rules.end();
            for (const auto &[from, to] : c.bands)
                expected = expected || (y >= from && y < to);
            if (!expected) {
                EXPECT_EQ(ink(y, y + 1).second, -1) << "ink in row " << y;
            }
        }
    }
}

TEST(KeyDraw, CentredSmallArrowLeavesNoRoomForText)
{
    TKlavesaDesign d;
    Plain(d);
    d.Line1 = "WWWWWWWWWW";
    d.PictureCode = 6;
    d.PictureAlign = 1;
    Canvas canvas;
    canvas.Draw(d, false, false, 60, 60, 60, L, T);
    const auto [left, right] = canvas.Columns(InkColour, 0, canvas.image.height());
    EXPECT_GE(left, L + 20);
    EXPECT_LT(right, L + 40);
}

TEST(KeyDraw, CaptionFontAndItsStyles)
{
    const struct {
        int style;
        bool bold, italic;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}, {4, false, false}};
    for (const auto &c : cases) {
        const QFont f = TKlavesaDesign::CaptionFont(3, c.style, 100);
        EXPECT_EQ(f.pixelSize(), 36) << c.style;
        EXPECT_EQ(f.bold(), c.bold) << c.style;
        EXPECT_EQ(f.italic(), c.italic) << c.style;
        EXPECT_EQ(f.family(), QGuiApplication::font().family());
    }
    EXPECT_EQ(TKlavesaDesign::CaptionFont(9, 0, 100).pixelSize(), 1); // unknown size code

    // Splitting measures in line 1's font: what fits at one height breaks at a smaller one.
    TKlavesaDesign d;
    d.Line1 = "Mineralka";
    d.Size1 = 2;
    const int width =
        QFontMetrics(TKlavesaDesign::CaptionFont(2, 0, 100)).horizontalAdvance(QStringLiteral("Mineralka"));
    d.SplitCaption(width, 100);
    EXPECT_EQ(d.Line2, "");
    d.Style1 = 2; // bold is wider
    d.SplitCaption(width - 1, 100);
    EXPECT_EQ(d.Line1, "Miner");
    EXPECT_EQ(d.Line2, "alka");
}

// A key of a register record shows that record's name as the register prints it, so its
// caption is drawn in the monospaced register-text font; function and feed keys keep the
// program's proportional font. Eight narrow letters right-aligned show which one was used:
// at a fixed pitch they take as much room as eight wide ones.
TEST(KeyDraw, CaptionsOfRegisterRecordsAreRegisterText)
{
    const struct {
        const char *name;
        bool registerText;
    } cases[] = {
        {"2380", true},  // PLU 23
        {"05801", true}, // PLU on level 1
        {"00002", true}, // any code is a PLU on level 2
        {"2C01", true},  // department
        {"3102", true},  // tender
        {"3701", true},  // kitchen message
        {"2A10", true},  // clerk
        {"2901", true},  // PLU group
        {"0100", false}, // function: the digit 0
        {"1100", false}, // function: subtotal
        {"BON", false},  // receipt feed
        {"ZUR", false},  // journal feed
        {"FF7F", false}, // unknown
        {"", false},
    };
    for (const auto &c : cases) {
        TKlavesaDesign d;
        Plain(d);
        d.Name = c.name;
        EXPECT_EQ(d.CaptionIsRegisterText(), c.registerText) << c.name;
        d.Line1 = "iiiiiiii";
        d.Align1 = 2;
        Canvas canvas;
        canvas.Draw(d, false, false, 60, 200, 60, 20, 20);
        // Any ink, smoothed edges included, inside the key's frame.
        int left = canvas.image.width(), right = -1;
        for (int y = 23; y < 78; ++y)
            for (int x = 23; x < 218; ++x)
                if (canvas.At(x, y) != Face)
                    left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, left) << c.name;
        const QFont font = TKlavesaDesign::CaptionFont(2, 0, 60, c.registerText);
        const int wide = QFontMetrics(font).horizontalAdvance(QStringLiteral("MMMMMMMM"));
        if (c.registerText)
            EXPECT_GT(right - left, wide * 3 / 4) << c.name << ": drawn " << right - left;
        else
            EXPECT_LT(right - left, wide / 2) << c.name << ": drawn " << right - left;
    }
    const QFont mono = TKlavesaDesign::CaptionFont(3, 2, 100, true);
    EXPECT_TRUE(QFontInfo(mono).fixedPitch()) << mono.family().toStdString();
    EXPECT_EQ(mono.pixelSize(), 36);
    EXPECT_TRUE(mono.bold());
}

TEST(KeyDraw, PaintSizeOfAKeyboard)
{
    TKlavesnice k;
    k.KeysPerRow = 15, k.Rows = 8;
    k.Width1 = 173, k.Height1 = 125, k.GapX = 17, k.GapY = 14;
    EXPECT_EQ(KeyboardPaintSize(k, 1.0), QSize(2860, 1122));
    EXPECT_EQ(KeyboardPaintSize(k, 96.0 / 254), QSize(1087, 430)); // 1077.2 and 420.3
    k.KeysPerRow = 1, k.Rows = 1, k.Width1 = 5, k.GapX = 0, k.Height1 = 3, k.GapY = 0;
    EXPECT_EQ(KeyboardPaintSize(k, 0.5), QSize(12, 12)); // 2.5 and 1.5 round to even
}

} // namespace
