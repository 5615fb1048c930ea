// The journal print: the whole journal and the receipt copies of saved journals of both
// versions and of a plain text, every marking pass, the grid of copies and the refusals.

#include "records/journal/JournalPrintBuilder.h"
#include "records/journal/JournalViewerPrint.h"

#include "model/formats/TDataStream.h"
#include "model/text/EKomError.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/journal/JournalFileFormat.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Kind = JournalPrintBuilder::Kind;

// Writes the lines through a TDataStream in the given mode under the program folder and returns
// the path. Tests that write in mode 1 pass fiscal true to the builder; a mismatch between the two
// is one of the refusals tested below.
std::string WritePrintJournal(const std::string &name, const Lines &lines, std::uint8_t mode)
{
    const std::string path = testing_env::ProgramDir() + name;
    TDataStream stream(path, mode);
    stream.OpenWrite();
    for (const std::string &line : lines)
        stream.WriteLine(line);
    stream.Close();
    return path;
}

// A version-2 journal: two header lines, a receipt of three records (the sale with an
// insurer's second line), a stray line outside any receipt.
Lines Version2Journal()
{
    // Each value appears twice, the header count too. Record types are the first two characters of
    // the raw line: here 40, 20, 80 and 50. The 50 record comes after the 80 that closes the
    // receipt.
    return {"ZURNALZEFAMANAGERSOUBOR2",
            "2",
            "2",
            "^^OBCHOD^U^LIPY",
            "^^OBCHOD^U^LIPY",
            "DIC^CZ123",
            "DIC^CZ123",
            "4000000000000000000000000000000000000001",
            "4000000000000000000000000000000000000001",
            "UCTENKA 1",
            "UCTENKA 1",
            "2000000000000000000000000000000000000002",
            "2000000000000000000000000000000000000002",
            "ROHLIK 2,00",
            "ROHLIK 2,00",
            "SECOND",
            "POJ 111",
            "POJ 111",
            "8000000000000000000000000000000000000003",
            "8000000000000000000000000000000000000003",
            "CELKEM 2,00",
            "CELKEM 2,00",
            "5000000000000000000000000000000000000004",
            "5000000000000000000000000000000000000004",
            "X ZAVERKA",
            "X ZAVERKA",
            "KONECZURNALU"};
}

// Print lines of the given types with texts "L0", "L1", ... and blank marks.
JournalPrintList ListOf(const Lines &types)
{
    // Each line is a mark, a two-character type and a text. The mark starts as a space, so " 40L0"
    // is an unmarked type-40 line with text L0, and the passes may overwrite only character 0.
    JournalPrintList list;
    for (std::size_t i = 0; i < types.size(); ++i)
        list.push_back(" " + types[i] + "L" + std::to_string(i));
    return list;
}

// Collects character 0 of every line, which is its mark, so a test compares all the marks as one
// string such as " #** ".
std::string MarksOf(const JournalPrintList &list)
{
    std::string marks;
    for (const std::string &line : list)
        marks += line[0];
    return marks;
}

// Works the other way round from MarksOf: every line gets the given mark, type 20 and text Li, so
// "#*" gives "#20L0" and "*20L1".
JournalPrintList WithMarks(const std::string &marks)
{
    JournalPrintList list;
    for (std::size_t i = 0; i < marks.size(); ++i)
        list.push_back(std::string(1, marks[i]) + "20L" + std::to_string(i));
    return list;
}

class JournalPrintTest : public ::testing::Test {
protected:
    // The language is fixed for every test, so the titles and texts the builder produces match the
    // expected strings, including title below.
    LanguageScope m_language{12000};

    const std::string title = Cp("Elektronický žurnál");
};

} // namespace

TEST_F(JournalPrintTest, SizeSets)
{
    struct Case {
        int item;
        const char *font, *footer, *style;
        int columns;
    };
    // Item 2 gives font 9 and one column, item 1 font 7 and two columns, and item 0 font 5 and
    // three columns. The two out-of-range items tested, -1 and 7, get the same set as item 0.
    const Case cases[] = {
        {2, "9", "PF-01", "+04B", 1},
        {1, "7", "PF+00", "+06B", 2},
        {0, "5", "PF+02", "+08B", 3},
        {-1, "5", "PF+02", "+08B", 3},
        {7, "5", "PF+02", "+08B", 3},
    };
    for (const Case &c : cases) {
        const JournalPrintSize size = JournalPrintSizeFor(c.item);
        EXPECT_EQ(size.FontSize, c.font) << c.item;
        EXPECT_EQ(size.FooterCode, c.footer) << c.item;
        EXPECT_EQ(size.TitleStyle, c.style) << c.item;
        EXPECT_EQ(size.Columns, c.columns) << c.item;
    }
}

TEST_F(JournalPrintTest, WholeVersion2FiscalAndNot)
{
    // Each fiscal flag is used with a file written in the matching mode. The only expected
    // difference is the extra fiscal line before the header rows.
    for (const bool fiscal : {false, true}) {
        const std::string path = WritePrintJournal("v2.zur", Version2Journal(), fiscal ? 1 : 0);
        const JournalPrintResult result = JournalPrintBuilder::Build(path, fiscal, Kind::Whole, 2, "VIT-Manager");
        ASSERT_FALSE(result.Refused()) << result.RefusalId << " " << result.Detail;
        Lines expected = {
            "TSKS1F[Courier New,9][" + title + "]",
            "[TB0W100[CCW100]PF-01[[VIT-Manager][#PP/#PT][#DT #TM]]",
            "[[~+04B~" + title + "]]",
            "[[]]",
            "[[[TB0W100[LCWMAX000]D[FTFBW050]",
        };
        if (fiscal)
            expected.push_back(Cp("[[~+04B~Povinný subjekt (DIČ, DKP):]]"));
        // Header lines print with each ^ as a space, so ^^OBCHOD^U^LIPY starts with two spaces.
        // The body then holds every record's main line and its second line in file order, the
        // record outside the receipt included, and ends with one empty row.
        const Lines rest = {"[[~+04B~  OBCHOD U LIPY]]",
                            "[[~+04B~DIC CZ123]]",
                            "]]]",
                            "[[]]",
                            "[[]]",
                            "[[]]",
                            "[[[TB0W100[LCW100]D[FTFBW050]",
                            "[[UCTENKA 1]]",
                            "[[ROHLIK 2,00]]",
                            "[[POJ 111]]",
                            "[[CELKEM 2,00]]",
                            "[[X ZAVERKA]]",
                            "[[]]",
                            "]]]",
                            "]"};
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(result.Text.Lines(), expected) << "fiscal " << fiscal;
    }
}

TEST_F(JournalPrintTest, WholeVersion1AndPlainText)
{
    const std::string v1 = WritePrintJournal(
        "v1.zur", {"ZURNALZEFAMANAGERSOUBOR", "A^1", "A^1", "SECOND", "A2", "A2", "B", "B", "KONECZURNALU"},
        0);
    // In version 1 the body line A^1 prints unchanged. Size item 1 selects font 7 and footer
    // PF+00.
    const JournalPrintResult one = JournalPrintBuilder::Build(v1, false, Kind::Whole, 1, "VIT-Manager");
    ASSERT_FALSE(one.Refused()) << one.Detail;
    // No header block: the table of the head is left open.
    EXPECT_EQ(one.Text.Lines(), (Lines{"TSKS1F[Courier New,7][" + title + "]",
                                       "[TB0W100[CCW100]PF+00[[VIT-Manager][#PP/#PT][#DT #TM]]",
                                       "[[~+06B~" + title + "]]", "[[]]", "[[[TB0W100[LCWMAX000]D[FTFBW050]",
                                       "[[[TB0W100[LCW100]D[FTFBW050]", "[[A^1]]", "[[A2]]", "[[B]]", "[[]]",
                                       "]]]", "]"}));

    const std::string plain = testing_env::ProgramDir() + "plain.txt";
    // A file without the journal magic is printed line by line as plain text, and fiscal true is
    // not refused for it. The empty line becomes an empty row, and no extra empty row is added
    // after KONEC.
    testing_env::WriteFile(plain, Cp("ÚČTENKA 1\r\nROHLÍK\r\n\r\nKONEC\n"));
    const JournalPrintResult text = JournalPrintBuilder::Build(plain, true, Kind::Whole, 0, "VIT-Manager");
    ASSERT_FALSE(text.Refused()) << text.Detail;
    EXPECT_EQ(text.Text.Lines(),
              (Lines{"TSKS1F[Courier New,5][" + title + "]",
                     "[TB0W100[CCW100]PF+02[[VIT-Manager][#PP/#PT][#DT #TM]]", "[[~+08B~" + title + "]]",
                     "[[]]", "[[[TB0W100[LCWMAX000]D[FTFBW050]", Cp("[[ÚČTENKA 1]]"), Cp("[[ROHLÍK]]"),
                     "[[]]", "[[KONEC]]", "]]]", "]"}));
}

TEST_F(JournalPrintTest, ReceiptCopiesOfAVersion2File)
{
    const std::string path = WritePrintJournal("v2.zur", Version2Journal(), 0);
    // Only the marked receipt is printed, the 40 record through the 80 record. Its first line
    // opens with [PA[ and the rest, the insurer's second line included, take $. X ZAVERKA lies
    // outside the receipt and is left out, while the header block stays.
    const JournalPrintResult result =
        JournalPrintBuilder::Build(path, false, Kind::ReceiptCopies, 1, "VIT-Manager");
    ASSERT_FALSE(result.Refused()) << result.Detail;
    const std::string copies = Cp("Kopie účtenek");
    EXPECT_EQ(result.Text.Lines(),
              (Lines{"TSKS1F[Courier New,7][" + copies + "]",
                     "[TB0W100[CCW100]PF+00[[VIT-Manager][#PP/#PT][#DT #TM]]", "[[~+06B~" + copies + "]]", "[[]]",
                     "[[[TB0W100[LCWMAX000]D[FTFBW050]", "[[~+06B~  OBCHOD U LIPY]]", "[[~+06B~DIC CZ123]]", "]]]",
                     "[[]]", "[[]]", "[[]]", "[[[TB1W100[LTW050,LTW050]", "[PA[UCTENKA 1", "$ROHLIK 2,00",
                     "$POJ 111", "$CELKEM 2,00", "][]]", "]]]", "]"}));
}

TEST_F(JournalPrintTest, MarkingPasses)
{
    using Pass = void (*)(JournalPrintList &);
    struct Case {
        const char *name;
        Pass pass;
        Lines types;
        const char *marks;
    };
    // A # opens a copy, * continues it, and a space is not printed. Traced on "40 opens, 80
    // closes": the 20 before the 40 stays blank, the 40 gets #, the next 20 and the closing 80 get
    // *, and the 20 after the close stays blank. In "41 dropped by 81" the whole 41 receipt stays
    // blank. JournalMarkReceipts runs all four passes, so a 43 gets its own # and a 40 after it
    // starts a second copy.
    const Case cases[] = {
        {"all", JournalMarkAll, {"40", "20", "  "}, "***"},
        {"40 opens, 80 closes", JournalMarkOpenedBy40, {"20", "40", "20", "80", "20"}, " #** "},
        {"40 again inside", JournalMarkOpenedBy40, {"40", "40", "80"}, "##*"},
        {"41 closed by 80", JournalMarkOpenedBy41, {"20", "41", "20", "80", "20"}, " #** "},
        {"41 dropped by 81", JournalMarkOpenedBy41, {"41", "20", "81", "20", "80"}, "     "},
        {"80 without 41", JournalMarkOpenedBy41, {"20", "80"}, "  "},
        {"later 41 restarts", JournalMarkOpenedBy41, {"41", "20", "41", "80"}, "  #*"},
        {"43 then not 4x", JournalMarkOpenedBy43, {"43", "20", "80", "20"}, "#** "},
        {"43 then 4x", JournalMarkOpenedBy43, {"43", "40", "80"}, "   "},
        {"43 last line", JournalMarkOpenedBy43, {"20", "43"}, " #"},
        {"every 43", JournalMarkEvery43, {"43", "40", "43", "20"}, "# # "},
        // All four passes.
        {"41 ... 81 left out", JournalMarkReceipts, {"41", "20", "81", "40", "20", "80"}, "   #**"},
        {"43 before 4x: own copy", JournalMarkReceipts, {"43", "40", "20", "80", "20"}, "##** "},
        {"41 receipt and 40 receipt", JournalMarkReceipts, {"41", "20", "80", "40", "80"}, "#**#*"},
        {"no receipt", JournalMarkReceipts, {"20", "50", "80"}, "   "},
    };
    for (const Case &c : cases) {
        JournalPrintList list = ListOf(c.types);
        c.pass(list);
        EXPECT_EQ(MarksOf(list), c.marks) << c.name;
        // Marks change nothing but the mark.
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i].substr(1), c.types[i] + "L" + std::to_string(i)) << c.name;
    }
}

TEST_F(JournalPrintTest, ReceiptCopyGrid)
{
    struct Case {
        const char *marks;
        int columns;
        Lines body; // between the opening and "]]]"
    };
    // Receipts are cut at each #, and continuation lines take $. A copy that starts a row opens
    // with [PA[, and a later copy in the same row opens a new cell. An unfilled last row is padded
    // with empty cells up to columns, and with no # at all one empty row of columns cells is
    // printed.
    const Case cases[] = {
        {"#* #*", 1, {"[PA[L0", "$L1", "]][PA[L3", "$L4", "]]"}},
        {"#*#", 2, {"[PA[L0", "$L1", "][L2", "]]"}},
        {"#*#", 3, {"[PA[L0", "$L1", "][L2", "][]]"}},
        {"#", 3, {"[PA[L0", "][][]]"}},
        // Three columns, four receipts: two rows, the second closed with two empty cells.
        {"#*#*#*#*", 3, {"[PA[L0", "$L1", "][L2", "$L3", "][L4", "$L5", "]][PA[L6", "$L7", "][][]]"}},
        {"###", 3, {"[PA[L0", "][L1", "][L2", "]]"}},
        // No receipt at all: an empty row.
        {"   ", 1, {"[[", "]]"}},
        {"", 2, {"[[", "][]]"}},
        {"  ", 3, {"[[", "][][]]"}},
    };
    // Indexed by columns, index 0 being unused. The opening splits the width into column widths
    // that sum to 100: 100, 50+50 or 33+33+34.
    const char *openings[] = {"", "[[[TB1W100[LTW100]", "[[[TB1W100[LTW050,LTW050]",
                              "[[[TB1W100[LTW033,LTW033,LTW034]"};
    for (const Case &c : cases) {
        PrintText text;
        AppendReceiptCopyGrid(text, WithMarks(c.marks), c.columns);
        Lines expected = {openings[c.columns]};
        expected.insert(expected.end(), c.body.begin(), c.body.end());
        expected.push_back("]]]");
        EXPECT_EQ(text.Lines(), expected) << c.marks << " / " << c.columns;
    }

    PrintText body;
    // In the whole-journal body a line with a blank mark is left out and any other mark prints.
    // With "* #" only L0 and L2 print, followed by the closing empty row.
    AppendJournalBody(body, WithMarks("* #"));
    EXPECT_EQ(body.Lines(), (Lines{"[[[TB0W100[LCW100]D[FTFBW050]", "[[L0]]", "[[L2]]", "[[]]", "]]]"}));
}

TEST_F(JournalPrintTest, TypeAtAndPrintList)
{
    // The type is the two characters after the mark. A line too short to hold both, like " 8", an
    // index past the end, or an empty list gives an empty string.
    const JournalPrintList list = {"#40A", "*  B", " 8"};
    EXPECT_EQ(JournalPrintTypeAt(list, 0), "40");
    EXPECT_EQ(JournalPrintTypeAt(list, 1), "  ");
    EXPECT_EQ(JournalPrintTypeAt(list, 2), "");
    EXPECT_EQ(JournalPrintTypeAt(list, 3), "");
    EXPECT_EQ(JournalPrintTypeAt({}, 0), "");
}

TEST_F(JournalPrintTest, Refusals)
{
    const std::string badFormat = Cp("Chybný formát souboru.");
    const std::string v2 = WritePrintJournal("r-v2.zur", Version2Journal(), 0);
    const std::string v2fiscal = WritePrintJournal("r-v2f.zur", Version2Journal(), 1);
    const std::string v1 =
        WritePrintJournal("r-v1.zur", {"ZURNALZEFAMANAGERSOUBOR", "A", "A", "KONECZURNALU"}, 0);
    const std::string plain = testing_env::ProgramDir() + "r-plain.txt";
    testing_env::WriteFile(plain, "UCTENKA\r\n");
    // In this journal index 9 is the first line of the UCTENKA 1 pair and index 17 the second line
    // of the POJ 111 pair. Each damaged file therefore has one unequal pair: a main pair, or a
    // SECOND pair.
    Lines damagedRecord = Version2Journal();
    damagedRecord[9] = "UCTENKA 9";
    const std::string badRecord = WritePrintJournal("r-bad.zur", damagedRecord, 0);
    Lines damagedSecond = Version2Journal();
    damagedSecond[17] = "POJ 112";
    const std::string badSecond = WritePrintJournal("r-bad2.zur", damagedSecond, 0);
    Lines noEnd = Version2Journal();
    noEnd.pop_back();
    const std::string unterminated = WritePrintJournal("r-noend.zur", noEnd, 0);

    struct Case {
        const char *name;
        std::string path;
        bool fiscal;
        Kind kind;
        int id;
        std::string detail; // checked when not empty
    };
    // Reading faults share id 641 and carry the reader's message in Detail: the bad-format text
    // for a main pair and KomErrorText(22) for a SECOND pair. The other ids come from the kind and
    // the fiscal flag: copies of a version-1 or plain-text file are refused, and so is a fiscal
    // flag that does not match how the file was written.
    const Case cases[] = {
        {"copies of version 1", v1, false, Kind::ReceiptCopies, 892, ""},
        {"copies of a plain text", plain, false, Kind::ReceiptCopies, 892, ""},
        {"non-fiscal file, fiscal set", v2, true, Kind::Whole, 895, ""},
        {"fiscal file, non-fiscal set", v2fiscal, false, Kind::ReceiptCopies, 894, ""},
        {"version 1, fiscal set", v1, true, Kind::Whole, 895, ""},
        {"record pair differs", badRecord, false, Kind::Whole, 641, badFormat},
        {"record pair differs, copies", badRecord, false, Kind::ReceiptCopies, 641, badFormat},
        {"second pair differs", badSecond, false, Kind::Whole, 641, KomErrorText(22)},
        {"no end line", unterminated, false, Kind::ReceiptCopies, 641, ""},
        {"missing plain file", testing_env::ProgramDir() + "none.txt", false, Kind::Whole, 641, ""},
    };
    for (const Case &c : cases) {
        const JournalPrintResult result = JournalPrintBuilder::Build(c.path, c.fiscal, c.kind, 0, "VIT-Manager");
        EXPECT_EQ(result.RefusalId, c.id) << c.name;
        // In every case here a refusal leaves the print text empty, so no partial print reaches
        // the caller.
        EXPECT_TRUE(result.Text.Empty()) << c.name;
        if (c.id == 641) {
            EXPECT_FALSE(result.Detail.empty()) << c.name;
        }
        if (!c.detail.empty()) {
            EXPECT_EQ(result.Detail, c.detail) << c.name;
        }
    }
}

TEST_F(JournalPrintTest, ViewerPrint)
{
    // The viewer print takes lines already read and turns ^ into spaces, as UCTENKA^1 shows. It
    // names the source file in its fourth line, whose wording follows the current language scope.
    const PrintText text = JournalViewerPrint::Build({"UCTENKA^1", "", Cp("ROHLÍK")}, "/home/a/zurnal.txt");
    EXPECT_EQ(text.Lines(),
              (Lines{"TSKS1F[Courier New,10]", "[" + title + "][TB0W100[LCW100]D[FTFB]PF-01[[][#PP/#PT][]]",
                     "[[~+04B~" + title + "]]", "[[ze souboru: /home/a/zurnal.txt]]", "[[ ]]",
                     "[[UCTENKA 1]]", "[[]]", Cp("[[ROHLÍK]]"), "]"}));
    LanguageScope language(27000); // English
    EXPECT_EQ(JournalViewerPrint::Build({}, "z.txt").Lines()[3], "[[from file: z.txt]]");
}
