/*
 * Checks PrintMarkupParser through the text that PrintTreeDump writes for the tree it builds.
 * Sample files from the samples directory are compared with the .tree file beside each one. Small
 * hand-written inputs check several behaviours: line ends are dropped, style codes come out in one
 * canonical order, broken markup still gives a tree plus warnings, and nesting is cut off at
 * kMaxNesting with warnings capped at kMaxWarnings.
 */
#include "printview/PrintMarkupParser.h"
#include "printview/PrintTreeDump.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fstream>
#include <sstream>

using printview::PrintMarkupParser;
using printview::PrintTreeDump;

namespace {

// Returns an empty string when the file cannot be opened. A missing .tree file therefore shows up
// as a mismatch against empty text, not as a crash.
std::string ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Takes UTF-8 source text through QString and platform::FromQ into the byte string the parser
// reads, and returns the dump of the result.
std::string Tree(const char *utf8Markup)
{
    return PrintTreeDump::Write(PrintMarkupParser::Parse(platform::FromQ(QString::fromUtf8(utf8Markup))));
}

} // namespace

// Every sample as the report builders write it, against the tree it must give (the .tree
// file beside it). PRINTVIEW_WRITE_TREES=1 rewrites the .tree files for review.
TEST(PrintMarkupParser, SamplesGiveTheirTrees)
{
    const QDir dir(QStringLiteral(VITM_SAMPLES_DIR));
    // Sorted by name, so failures are reported in a stable order from run to run.
    const QStringList samples = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // Requiring at least 15 samples keeps a wrong or empty directory from passing with nothing
    // tested.
    ASSERT_GE(samples.size(), 15);
    // Only the value 1 turns on writing. An unset or non-numeric variable reads as 0.
    const bool write = qEnvironmentVariableIntValue("PRINTVIEW_WRITE_TREES") == 1;
    for (const QString &name : samples) {
        SCOPED_TRACE(name.toStdString());
        const std::string tree = PrintTreeDump::Write(PrintMarkupParser::Parse(ReadBytes(dir.filePath(name))));
        // chopped(4) removes ".txt", so for example "label-sheet.txt" pairs with
        // "label-sheet.tree".
        const QString treePath = dir.filePath(name.chopped(4) + QStringLiteral(".tree"));
        if (write) {
            // Written in binary so line ends are not translated. The continue skips the
            // comparison, so a rewriting run passes whatever it writes.
            std::ofstream(treePath.toStdString(), std::ios::binary) << tree;
            continue;
        }
        EXPECT_EQ(tree, ReadBytes(treePath));
        // The builders' own output needs no guessing; only the brackets some of them leave
        // open (label sheet, version-1 journal, insurer overview) are closed at the end.
        std::istringstream lines(tree);
        // Every line of the dump that starts with "warning:" must be one of the "closed at the
        // end" kind.
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("warning:", 0) == 0) {
                EXPECT_NE(line.find("closed at the end"), std::string::npos) << line;
            }
    }
}

// Line ends mean nothing: one builder splits a column list over several lines.
TEST(PrintMarkupParser, LineEndsAreDropped)
{
    // Once CR LF pairs are removed, "LCW", "025" and "RCW", "075" join into LCW025 and RCW075. The
    // expected dump also shows the default rule=50.
    const std::string split = "TSKS1\r\n[T]\r\n[TB0W100\r\n[LCW\r\n025\r\n,\r\nRCW\r\n075]\r\n[[a\r\n][b]]]";
    EXPECT_EQ(PrintTreeDump::Write(PrintMarkupParser::Parse(split)),
              "TSKS1 PV\ntitle T\ntable 0 W100 cols=LCW025,RCW075 rule=50\n row |a |b\n");
}

TEST(PrintMarkupParser, StyleCodesInAnyOrder)
{
    struct Case {
        const char *codes;
        const char *canonical;
    };
    // The pairs show the rules. Unknown letters such as Q and Z are dropped, "-1" is padded to
    // "-01", a bare "E" becomes "E01", "C00" and empty input give nothing, and the size keeps its
    // sign.
    const Case cases[] = {
        {"B+04", "B+04"},   {"+04B", "B+04"},    {"E02B+01", "BE02+01"}, {"-04E02", "-04E02"},
        {"IE02", "IE02"},   {"-01I", "I-01"},    {"C01", "C01"},         {"X", "X"},
        {"+02BALC", "B+02ALC"}, {"-1", "-01"},   {"Q+99Z", "+99"},       {"C00", ""},
        {"", ""},           {"E", "E01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes);
        // The canonical order puts the size after B and I; E, C, X and ALC after it.
        std::string expected = c.canonical;
        // Rewrites this one table entry into the canonical order the comment above states, with
        // the size straight after B.
        if (expected == "BE02+01")
            expected = "B+01E02";
        EXPECT_EQ(PrintTreeDump::StyleCodes(PrintMarkupParser::ParseStyleCodes(c.codes)), expected);
    }
}

// Broken input never stops the parser; each case shows the tree it gives.
TEST(PrintMarkupParser, BrokenInputGivesATree)
{
    struct Case {
        const char *name;
        const char *markup;
        const char *tree;
    };
    // In each expected dump the tree comes first, then its warnings in the order they arose. The
    // input "TSKS1]][T]]…" gives four stray-bracket warnings, one for each surplus "]".
    const Case cases[] = {
        {"empty", "", "no-magic PV\nwarning: no \"TSKS1\" at the start\n"},
        {"only the magic", "TSKS1", "TSKS1 PV\n"},
        {"stray closing brackets", "TSKS1]][T]][TB0W100[CCW100][[a]]]]",
         "TSKS1 PV\ntitle T\ntable 0 W100 cols=CCW100 rule=50\n row |a\n"
         "warning: stray \"]\" ignored\nwarning: stray \"]\" ignored\nwarning: stray \"]\" ignored\n"
         "warning: stray \"]\" ignored\n"},
        {"unclosed at the end", "TSKS1[T][TB0W100[LCW050,LCW050][[a][b",
         "TSKS1 PV\ntitle T\ntable 0 W100 cols=LCW050,LCW050 rule=50\n row |a |b\n"
         "warning: unclosed \"[\" closed at the end\nwarning: unclosed row closed at the end\n"
         "warning: unclosed table closed at the end\n"},
        {"missing and surplus cells", "TSKS1[T][TB0W100[LCW050,LCW050][[a]][[a][b][c]]]",
         "TSKS1 PV\ntitle T\ntable 0 W100 cols=LCW050,LCW050 rule=50\n row |a |\n row |a |b\n"
         "warning: surplus cells dropped\n"},
        {"text holding brackets, tilde and dollar", "TSKS1[T][TB0W100[LCW050,LCW050][[a[b]c][~d$e]]]",
         "TSKS1 PV\ntitle T\ntable 0 W100 cols=LCW050,LCW050 rule=50\n row |a[b]c |~d$e\n"},
        {"a cell text with a closing bracket ends the cell early", "TSKS1[T][TB0W100[LCW050,LCW050][[a]b][c]]]",
         "TSKS1 PV\ntitle T\ntable 0 W100 cols=LCW050,LCW050 rule=50\n row |a |b\n row |c |\n"
         "warning: text outside a cell taken as a cell\nwarning: text outside a cell taken as a cell\n"
         "warning: stray \"]\" ignored\n"},
        {"no magic", "[T][TB0W100[CCW100][[a]]]",
         "no-magic PV\ntitle T\ntable 0 W100 cols=CCW100 rule=50\n row |a\nwarning: no \"TSKS1\" at the start\n"},
        {"text outside tables", "TSKS1[T]hello[TB0W100[CCW100][[a]]]",
         "TSKS1 PV\ntitle T\ntable 0 W100 rule=50\n row |hello\ntable 0 W100 cols=CCW100 rule=50\n row |a\n"
         "warning: text outside any table\n"},
        {"footer code without digits and without row", "TSKS1[TB0W100[CCW100]PF-PF+1[[x]][[a]]]",
         "TSKS1 PV\ntable 0 W100 cols=CCW100 rule=50\n footer +01 |x\n row |a\nwarning: page footer without its row\n"},
        {"bad column and width", "TSKS1[TB0W000[LCW,RXW1][[a][b]]]",
         "TSKS1 PV\ntable 0 W100 cols=LCWMAX000,LCWMAX000 rule=50\n row |a |b\n"
         "warning: table width taken as 100\nwarning: column width \"\" not understood\n"
         "warning: column \"RXW1\" not understood\n"},
        {"column width reads three digits", "TSKS1[TB0W100[LCW0251,RCWMAX0034,RCWMIND,CCW7]]",
         "TSKS1 PV\ntable 0 W100 cols=LCW025,RCWMAX003,RCWMIN,CCW007 rule=50\n"},
        {"unclosed style group is text", "TSKS1[TB0W100[CCW100][[~B text]]]",
         "TSKS1 PV\ntable 0 W100 cols=CCW100 rule=50\n row |~B text\n"},
        {"labels across and down 0", "TSKS1L000010100505[L][TB0W100[L[a][b]]",
         "TSKS1 PV\nlabels 1x1 margins 10 10 5 5\ntitle L\ntable 0 W100 rule=50\n row L |a |b\n"
         "warning: labels across or down of 0 taken as 1\nwarning: unclosed table closed at the end\n"},
        {"label numbers of three digits on their own lines", "TSKS1L\r\n2\r\n100\r\n10\r\n10\r\n05\r\n05\r\n[L]",
         "TSKS1 PV\nlabels 2x100 margins 10 10 5 5\ntitle L\n"},
        {"label sheet cut short", "TSKS1L0304",
         "TSKS1 PV\nlabels 3x4 margins 0 0 0 0\nwarning: label sheet with 2 of its six numbers\n"},
        {"data options in either order", "TSKS1[TB0W100[CCW100]D[FTFBW025][[a]]][TB0W100[CCW100]D[W100][[a]]]",
         "TSKS1 PV\ntable 0 W100 cols=CCW100 rule=25 FTFB\n row |a\ntable 0 W100 cols=CCW100 rule=100\n row |a\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole dump is compared, so a changed, missing or extra warning line fails the case.
        EXPECT_EQ(Tree(c.markup), c.tree);
    }
}

// Nesting past the limit turns into text instead of recursing on.
TEST(PrintMarkupParser, DeepNestingIsFlattened)
{
    // Builds 40 nested tables, each opening a row and a cell. The innermost cell holds "x" and the
    // closers are added after it.
    std::string markup = "TSKS1";
    const int depth = 40;
    for (int i = 0; i < depth; ++i)
        markup += "[TB0W100[CCW100][[";
    markup += "x";
    for (int i = 0; i < depth; ++i)
        markup += "]]]";
    const printview::PrintDocument doc = PrintMarkupParser::Parse(markup);
    int tables = 0;
    // at() throws if the body or a row is empty, which fails the test instead of reading past the
    // end.
    const printview::Table *table = doc.body.at(0).get();
    std::string innermost;
    // Walks down the first cell of each first row, counting tables until a cell holds no table.
    while (table) {
        ++tables;
        const printview::Cell &cell = table->rows.at(0).cells.at(0);
        innermost = cell.text;
        table = cell.table.get();
    }
    // Exactly kMaxNesting tables are built. The deeper markup stays as text in the last cell,
    // which starts with the next table's opening "[TB0W100[".
    EXPECT_EQ(tables, PrintMarkupParser::kMaxNesting);
    EXPECT_EQ(innermost.substr(0, 9), "[TB0W100[");
    EXPECT_NE(PrintTreeDump::Write(doc).find("warning: tables nested too deep read as text"), std::string::npos);

    // A million opening brackets: no stack overflow, bounded warnings.
    const printview::PrintDocument huge = PrintMarkupParser::Parse("TSKS1" + std::string(1000000, '['));
    // However many brackets stay unclosed, the number of warnings stays capped.
    EXPECT_LE(huge.warnings.size(), static_cast<size_t>(PrintMarkupParser::kMaxWarnings));
}
