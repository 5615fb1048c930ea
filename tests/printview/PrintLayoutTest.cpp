#include "printview/PrintLayout.h"
#include "printview/PrintMarkupParser.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <map>

using namespace printview;

namespace {

// Geometry with FixedTextMeasure: at 10 pt a character is 6 pt (2.117 mm) wide and a line
// 12 pt (4.233 mm) high, so positions can be worked out by hand.
constexpr double kChar10 = 6 * kMmPerPoint;
constexpr double kLine10 = 12 * kMmPerPoint;

const QDateTime kNow(QDate(2026, 12, 1), QTime(8, 5));

PrintLayout Lay(const std::string &utf8Markup)
{
    static const FixedTextMeasure measure;
    return PrintLayout(PrintMarkupParser::Parse(platform::FromQ(QString::fromUtf8(utf8Markup))), measure, kNow);
}

struct Found {
    int page = -1;
    const TextRun *run = nullptr;
};

// The first run with exactly this text, searching from page `from`.
Found Find(const PrintLayout &layout, const QString &text, int from = 0)
{
    for (int p = from; p < layout.PageCount(); ++p)
        for (const TextRun &run : layout.Page(p).texts)
            if (run.text == text)
                return {p, &run};
    return {};
}

int Count(const PrintLayout &layout, const QString &text)
{
    int count = 0;
    for (int p = 0; p < layout.PageCount(); ++p)
        for (const TextRun &run : layout.Page(p).texts)
            count += run.text == text ? 1 : 0;
    return count;
}

std::string TwoColumnTablePrint(int rows)
{
    std::string m = "TSKS1PH[VIT-Manager - PLU][TB0W100[CCW100]PF-01[[Vytisknuto programem VIT-Manager][#PP/#PT][#DT "
                    "#TM]][[~+04B~PLU]][[ ]][[[TB2W100H[RCW020,LCWMAX000][RC,LC]D[FTFBW050][H0[~I~Číslo][~I~Název]]";
    for (int i = 1; i <= rows; ++i)
        m += (i == 1 ? "[D[" : "[[") + std::to_string(i) + "][Zboží " + std::to_string(i) + "]]";
    return m + "]]]]";
}

} // namespace

// A long table runs over pages: each page repeats the heading row at its top and carries
// the footer with its own page number; no row is lost or doubled and rows keep their order.
TEST(PrintLayout, LongTableRepeatsHeadingAndNumbersFooters)
{
    const PrintLayout layout = Lay(TwoColumnTablePrint(300));
    EXPECT_TRUE(layout.Landscape());
    const int pages = layout.PageCount();
    ASSERT_GE(pages, 2);
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
        const QString number = QStringLiteral("%1/%2").arg(p + 1).arg(pages);
        const Found footer = Find(layout, number, p);
        ASSERT_EQ(footer.page, p);
        EXPECT_GT(footer.run->y, layout.PageHeight() - 20);
        const Found heading = Find(layout, QStringLiteral("Číslo"), p);
        ASSERT_EQ(heading.page, p);
        EXPECT_TRUE(heading.run->font.italic);
        EXPECT_TRUE(heading.run->font.bold);
        // Nothing of the body runs into the footer.
        for (const TextRun &run : layout.Page(p).texts)
            if (run.y < footer.run->y) {
                EXPECT_LT(run.y + run.height, footer.run->y);
            }
    }
    EXPECT_EQ(Find(layout, QStringLiteral("Vytisknuto programem VIT-Manager"), pages - 1).page, pages - 1);
    EXPECT_EQ(Count(layout, QStringLiteral("01.12.26 08:05")) + Count(layout, QStringLiteral("12/1/26 08:05")) +
                  Count(layout, QStringLiteral("1 Dec 2026 08:05")) + Count(layout, QStringLiteral("01/12/2026 08:05")),
              pages)
        << "date and time in each footer";
    int lastPage = 0;
    double lastY = 0;
    for (int i = 1; i <= 300; ++i) {
        const QString text = QStringLiteral("Zboží %1").arg(i);
        ASSERT_EQ(Count(layout, text), 1) << i;
        const Found f = Find(layout, text);
        EXPECT_TRUE(f.page > lastPage || (f.page == lastPage && f.run->y > lastY)) << i;
        lastPage = f.page;
        lastY = f.run->y;
    }
}

// "PN" starts a page and a section: "#TP/#TT" count inside the section, "#PP/#PT" overall.
TEST(PrintLayout, NewPageRowsStartSections)
{
    std::string m = "TSKS1[T][TB0W100[CCW100][[[TB0W100[LCW100]PF[[#PP/#PT][#TP/#TT]]";
    for (int i = 0; i < 100; ++i)
        m += "[[a" + std::to_string(i) + "]]";
    m += "]]][PN[[TB0W100[LCW100]PF[[#PP/#PT][#TP/#TT]][[b]]]]][[c]][PN[d]]]";
    const PrintLayout layout = Lay(m);
    ASSERT_EQ(layout.PageCount(), 4);
    EXPECT_EQ(Find(layout, QStringLiteral("a0")).page, 0);
    EXPECT_EQ(Find(layout, QStringLiteral("a99")).page, 1);
    EXPECT_EQ(Find(layout, QStringLiteral("b")).page, 2);
    EXPECT_EQ(Find(layout, QStringLiteral("c")).page, 2);
    EXPECT_EQ(Find(layout, QStringLiteral("d")).page, 3);
    EXPECT_NEAR(Find(layout, QStringLiteral("b")).run->y, PrintLayout::kMargin + PrintLayout::kPadY, 0.01);
    const char *expected[][2] = {{"1/4", "1/2"}, {"2/4", "2/2"}, {"3/4", "1/1"}};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(Find(layout, QString::fromLatin1(expected[p][0]), p).page, p);
        EXPECT_EQ(Find(layout, QString::fromLatin1(expected[p][1]), p).page, p);
    }
    // The last section's rows stand in the outer table, which has no footer.
    EXPECT_EQ(layout.Page(3).texts.size(), 1u);
}

// A "PA" row that does not fit moves whole to the next page; the same block without "PA"
// is split; a "PA" row taller than a page is split rather than cut.
TEST(PrintLayout, KeepTogetherRowsMoveWhole)
{
    std::string filler;
    for (int i = 0; i < 55; ++i)
        filler += "[[f" + std::to_string(i) + "]]";
    auto block = [](const char *prefix) {
        std::string b = std::string("[") + prefix + "[[TB0W100[LCW100]";
        for (int i = 0; i < 10; ++i)
            b += "[[k" + std::to_string(i) + "]]";
        return b + "]]]";
    };
    const PrintLayout kept = Lay("TSKS1[TB0W100[CCW100]" + filler + block("PA") + "]");
    ASSERT_EQ(Find(kept, QStringLiteral("f54")).page, 0);
    EXPECT_EQ(Find(kept, QStringLiteral("k0")).page, 1);
    EXPECT_EQ(Find(kept, QStringLiteral("k9")).page, 1);

    const PrintLayout split = Lay("TSKS1[TB0W100[CCW100]" + filler + block("") + "]");
    EXPECT_EQ(Find(split, QStringLiteral("k0")).page, 0);
    EXPECT_EQ(Find(split, QStringLiteral("k9")).page, 1);

    // A receipt of 150 lines in one "PA" cell.
    std::string receipt = "TSKS1[TB1W100[LTW050,LTW050][PA[r0";
    for (int i = 1; i < 150; ++i)
        receipt += "$r" + std::to_string(i);
    receipt += "][x]]]";
    const PrintLayout tall = Lay(receipt);
    EXPECT_EQ(tall.PageCount(), 3);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(Count(tall, QStringLiteral("r%1").arg(i)), 1) << i;
    EXPECT_EQ(Find(tall, QStringLiteral("r149")).page, 2);
}

// Label boxes: the sheet's margins cut into across x down boxes; a "[L" row fills one row of
// boxes, a new page after `down` rows; surplus cells are dropped.
TEST(PrintLayout, LabelSheetBoxes)
{
    std::string m = "TSKS1L\r\n03\r\n08\r\n12\r\n10\r\n05\r\n07\r\n[Štítky][TB0W100[LCW033,LCW034,LCW033][L";
    for (int i = 0; i < 30; ++i) {
        m += "[[TB0W100[LCWMAX000,RCWMIN][[L" + std::to_string(i) + "$name][~B+01~9 Kč]]]]";
        if (i % 3 == 2)
            m += "][L";
    }
    m += "[ $ ][ $ ]]";
    const PrintLayout layout = Lay(m);
    ASSERT_EQ(layout.PageCount(), 2);
    const double boxWidth = (210.0 - 5 - 7) / 3;
    const double boxHeight = (297.0 - 12 - 10) / 8;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const Found f = Find(layout, QStringLiteral("L%1").arg(i));
        ASSERT_NE(f.run, nullptr);
        EXPECT_EQ(f.page, i / 24);
        const int onPage = i % 24;
        EXPECT_NEAR(f.run->x, 5 + (onPage % 3) * boxWidth + PrintLayout::kPadX, 0.01);
        EXPECT_NEAR(f.run->y, 12 + (onPage / 3) * boxHeight + PrintLayout::kPadY, 0.01);
    }
    EXPECT_EQ(Count(layout, QStringLiteral("name")), 30);

    // Across and down of 0 count as one label per page; surplus cells are dropped.
    const PrintLayout single = Lay("TSKS1L000000000000[x][TB0W100[L[a][b]][L[c]]");
    EXPECT_EQ(single.PageCount(), 2);
    EXPECT_EQ(Count(single, QStringLiteral("b")), 0);
    EXPECT_EQ(Find(single, QStringLiteral("c")).page, 1);
}

// Column widths: per cent of the table, MIN = widest content, MAX shares the rest by weight;
// fixed shares wider than the table are scaled down.
TEST(PrintLayout, ColumnWidths)
{
    struct Case {
        const char *name;
        const char *columns;
        const char *cells;
        std::vector<double> starts; // x of each cell's left edge, mm from the page edge
    };
    const double content = 190;
    const double minWidth = 4 * kChar10 + 2 * PrintLayout::kPadX; // "abcd"
    const Case cases[] = {
        {"per cent", "LCW025,LCW025,LCW050", "[a][b][c]", {10, 10 + 47.5, 10 + 95}},
        {"MIN then MAX", "LCWMIN,LCWMAX000", "[abcd][b]", {10, 10 + minWidth}},
        {"MAX by weight", "LCWMAX001,LCWMAX003,LCW020", "[a][b][c]", {10, 10 + 38, 10 + 152}},
        {"equal MAX", "LCWMAX000,LCWMAX000", "[a][b]", {10, 10 + 95}},
        {"fixed beyond the width", "LCW080,LCW080,LCWMAX000", "[a][b][c]", {10, 10 + 95, 10 + 190}},
        {"MIN reads three letters", "RCWMIND,LCWMAX0034", "[abcd][b]", {10, 10 + minWidth}},
        {"half-width table", "LCW050,LCW050", "[a][b]", {10, 10 + 47.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string width = std::string(c.name) == "half-width table" ? "W050" : "W100";
        const PrintLayout layout =
            Lay(std::string("TSKS1[TB0") + width + "[" + c.columns + "][" + c.cells + "]]");
        const auto &texts = layout.Page(0).texts;
        ASSERT_EQ(texts.size(), c.starts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            const double left = texts[i].x - PrintLayout::kPadX;
            // Right-aligned cells end at the column's right edge instead.
            if (std::string(c.columns).rfind("RC", 0) == 0 && i == 0)
                EXPECT_NEAR(texts[i].x + texts[i].width, c.starts[1] - PrintLayout::kPadX, 0.01);
            else
                EXPECT_NEAR(left, c.starts[i], 0.01) << i;
        }
        (void)content;
    }
}

// Texts wrap at blanks to their column, "$" breaks a line, a word wider than its column is
// cut at the column (and nothing of it is lost from the run).
TEST(PrintLayout, WrappingAndLineBreaks)
{
    // 20 % of 190 mm = 38 mm, 36.4 mm inside: 17 characters at 10 pt.
    const PrintLayout layout =
        Lay("TSKS1[TB0W100[LCW020,LCWMAX000][[jedna dva tri ctyri pet sest$sedm][x]][[Nerozdelitelneslovo][y]]]");
    const auto &texts = layout.Page(0).texts;
    std::vector<QString> first;
    for (const TextRun &run : texts)
        if (run.x < 40)
            first.push_back(run.text);
    const std::vector<QString> expected = {QStringLiteral("jedna dva tri"), QStringLiteral("ctyri pet sest"),
                                           QStringLiteral("sedm"), QStringLiteral("Nerozdelitelneslovo")};
    EXPECT_EQ(first, expected);
    const Found jedna = Find(layout, QStringLiteral("jedna dva tri"));
    const Found sedm = Find(layout, QStringLiteral("sedm"));
    EXPECT_NEAR(sedm.run->y - jedna.run->y, 2 * kLine10, 0.01);
    EXPECT_FALSE(jedna.run->clipped);
    const Found word = Find(layout, QStringLiteral("Nerozdelitelneslovo"));
    EXPECT_TRUE(word.run->clipped);
    EXPECT_NEAR(word.run->clipX + word.run->clipW, 10 + 38, 0.01);
    // The second cell of a three-line row is centred in its height.
    const Found x = Find(layout, QStringLiteral("x"));
    EXPECT_NEAR(x.run->y, jedna.run->y + kLine10, 0.01);
}

// A number is never cut: wider than its cell it is drawn smaller (down to half its size), and
// where even that does not fit the cell shows "#" marks instead, as a spreadsheet does. Blanks
// between its digits do not wrap it. Text is still cut at the right.
TEST(PrintLayout, NumbersShrinkToFitOrShowMarksNeverCut)
{
    // 20 % of 190 mm: 36.4 mm inside, 17 characters at 10 pt; 5 %: 7.9 mm, 3 characters.
    const struct {
        const char *name;
        const char *column; // column code of the first column
        const char *cell;
        const char *shown;
        bool shrunk;
    } cases[] = {
        {"fits as it is", "RCW020", "8590000012345", "8590000012345", false},
        {"EAN in a narrow column", "RCW010", "8590000012345", "8590000012345", true},
        {"long number", "LCW020", "85900000123456789012", "85900000123456789012", true},
        {"blanks between digits", "RCW010", "1 234 567,50", "1 234 567,50", true},
        {"negative with a decimal point", "RCW005", "-12.50", "-12.50", true},
        {"date", "LCW005", "31.12.2025", "###", false},
        {"far too narrow", "RCW005", "8590000012345", "###", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PrintLayout layout =
            Lay(std::string("TSKS1[TB0W100[") + c.column + ",LCWMAX000][[" + c.cell + "][y]]]");
        const Found found = Find(layout, QString::fromUtf8(c.shown));
        ASSERT_NE(found.run, nullptr) << layout.Dump();
        const TextRun &run = *found.run;
        const double percent = std::stoi(std::string(c.column).substr(3));
        const double inner = 190 * percent / 100 - 2 * PrintLayout::kPadX;
        EXPECT_FALSE(run.clipped);
        EXPECT_LE(run.width, inner + 1e-6);
        EXPECT_GE(run.x, 10 + PrintLayout::kPadX - 1e-6);
        EXPECT_LE(run.x + run.width, 10 + inner + PrintLayout::kPadX + 1e-6);
        if (c.shrunk) {
            EXPECT_LT(run.font.sizePt, 10);
            EXPECT_GE(run.font.sizePt, 5);
        } else {
            EXPECT_EQ(run.font.sizePt, 10);
        }
        if (std::string(c.column).rfind("RC", 0) == 0) {
            EXPECT_NEAR(run.x + run.width, 10 + inner + PrintLayout::kPadX, 0.01);
        }
        EXPECT_EQ(layout.Page(0).texts.size(), 2u) << layout.Dump();
    }
    // Text in the same narrow column is cut at the right as before.
    const PrintLayout text = Lay("TSKS1[TB0W100[RCW005,LCWMAX000][[Rohlik][y]]]");
    const Found word = Find(text, QStringLiteral("Rohlik"));
    ASSERT_NE(word.run, nullptr);
    EXPECT_TRUE(word.run->clipped);
    EXPECT_EQ(word.run->font.sizePt, 10);
}

// Cell styles reach the runs and the rules: bold, italic, size (at least 4 pt), grey text,
// a rule under the cell (also for an empty one), shaded cells, frames of styles 1 and 2.
TEST(PrintLayout, StylesRulesAndFrames)
{
    const PrintLayout layout = Lay(
        "TSKS1F[Courier New,10][TB0W100[LCW050,LCW050][[~B+04~big][~I-09~tiny]][[~X~grey][~E02~]][[~C01~shade][]]]"
        "[TB1W100[LCW100]D[W100][[framed]]][TB2W100H[LCW100][CC][H0[head]][[data]]]");
    const Found big = Find(layout, QStringLiteral("big"));
    EXPECT_TRUE(big.run->font.bold);
    EXPECT_EQ(big.run->font.sizePt, 14);
    const Found tiny = Find(layout, QStringLiteral("tiny"));
    EXPECT_TRUE(tiny.run->font.italic);
    EXPECT_EQ(tiny.run->font.sizePt, PrintLayout::kMinFontPt);
    EXPECT_TRUE(Find(layout, QStringLiteral("grey")).run->grey);
    const Found head = Find(layout, QStringLiteral("head"));
    EXPECT_TRUE(head.run->font.bold);
    EXPECT_NEAR(head.run->x + head.run->width / 2, 105, 0.01) << "heading aligned by the header list";
    const LaidOutPage &page = layout.Page(0);
    int rulesUnder = 0;
    int heavy = 0;
    for (const RuleLine &l : page.lines) {
        rulesUnder += (l.widthPt == 0.5 && l.y1 == l.y2 && l.x1 > 100) ? 1 : 0;
        heavy += l.widthPt == 1.0 ? 1 : 0;
    }
    EXPECT_EQ(rulesUnder, 1) << "the empty E02 cell gives a separator line";
    EXPECT_EQ(heavy, 4) << "a frame of W100 rules around the one cell of style 1";
    ASSERT_EQ(page.fills.size(), 2u) << "the C01 cell and the style-2 heading row";
    EXPECT_LT(page.fills[1].grey, page.fills[0].grey);
}

// Whatever the parser makes of broken input lays out: no crash, at least one page.
TEST(PrintLayout, BrokenInputStillLaysOut)
{
    const char *inputs[] = {
        "", "TSKS1", "]]]]", "[[[[", "TSKS1[TB", "TSKS1[TB0W100[LCWMIN][[]]]", "TSKS1PH[TB9W100PF[[#PP]]",
        "TSKS1[TB0W100[LCW000,LCW000][[a][b]]]", "TSKS1L999999999999[x][TB0W100[L[[TB0W100[LCW100][[a]]]]",
        "TSKS1[TB0W100[CCW100][PA[a$b$c]][PN][PN][PN]]",
    };
    for (const char *input : inputs) {
        SCOPED_TRACE(input);
        const PrintLayout layout = Lay(input);
        EXPECT_GE(layout.PageCount(), 1);
    }
    std::string deep = "TSKS1";
    for (int i = 0; i < 40; ++i)
        deep += "[TB0W100[LCW100][[";
    deep += "x";
    const PrintLayout layout = Lay(deep);
    EXPECT_EQ(layout.PageCount(), 1);
}

// The dump names each page and each run as "x y size flags text".
TEST(PrintLayout, DumpLines)
{
    const PrintLayout layout = Lay("TSKS1[T][TB0W100[LCW100][[~BX~Žluť]][[a]]]");
    EXPECT_EQ(layout.Dump(), "page 1/1\n10.8 10.3 10 BX Žluť\n10.8 15.1 10 - a\n");
}
