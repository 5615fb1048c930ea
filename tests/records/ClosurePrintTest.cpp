/*
 * Checks that ClosurePrintBuilder turns a stored closure file into print-layout lines for four
 * reports: financial reports, journal, card payments and receipt copies. The helpers assemble the
 * file's lines: JournalRecordLines doubles each item, Join concatenates blocks in order, and
 * Reports, Obliged and JournalPart supply the report sections, the obliged-subject lines and the
 * journal. Each test writes those lines through TDataStream into a temporary directory, builds one
 * report with a fixed register name, time and program name, and compares the whole output or a
 * head or tail slice of it. Refusals checks the start of each error message and that no lines are
 * produced, and ParseCardLine is tested on its own.
 */
#include "model/formats/TDataStream.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosurePrintBuilder.h"

#include "support/Cp1250Text.h"
#include "support/CzechDecimalComma.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A journal record block as the closure writer stores it: every item twice.
Lines JournalRecordLines(const std::string &raw, const std::string &main, const std::string &second = {})
{
    // Raw code twice, then main text twice. A second text adds the "SECOND" marker and its own
    // twin, so JournalRecordLines("1000", "KARTA1 ...", "pokr.") yields 7 lines and the other
    // calls yield 4.
    Lines lines = {raw, raw, main, main};
    if (!second.empty())
        lines.insert(lines.end(), {"SECOND", second, second});
    return lines;
}

// Takes the parts by value and appends them in the given order, so a block's index in the result
// depends on everything before it.
Lines Join(std::vector<Lines> parts)
{
    Lines all;
    for (const Lines &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Lines &Reports()
{
    // Two sections. "~FILE70" has a title, a column count of 2, two heads with stray spaces and a
    // row count of 2 with pipe-separated rows. "~FILE74" has one head and a row count of 0, so it
    // prints only its header row, as FinancialReports expects.
    static const Lines lines = {"~FILE70", Cp("Finanční zpráva"), "2", "Popis ", Cp(" Částka"), "2", "1|1|100|",
                                "3|4|250|", "~FILE74", "PLU", "1", Cp("Název"), "0"};
    return lines;
}

const Lines &Obliged()
{
    // The "^" in the last text comes out as a space in every expected print ("DIČ: CZ123").
    static const Lines lines = {"~POVSUBJEKT", Cp("Povinný subjekt (DIČ, DKP):"), "1", "", "1", Cp("DIČ:^CZ123")};
    return lines;
}

// The 4000 and 8000 records bracket the receipt. ReceiptCopies prints UCTENKA 1 through CELKEM but
// drops MIMO, while Financial and Journal print every record.
Lines JournalPart()
{
    // A receipt (40 ... 80), a card line of each kind and a line out of any receipt.
    return Join({{"~ZURNAL"},
                 JournalRecordLines("4000", "UCTENKA 1"),
                 JournalRecordLines("1000", "KARTA1    123456 00000000012.50", "pokr."),
                 JournalRecordLines("1000", "KARTA2    654321 00000000010.00 00000000007.25"),
                 JournalRecordLines("8000", "CELKEM"),
                 JournalRecordLines("2000", "MIMO"),
                 {"KONECZURNALU"}});
}

// Each test gets its own temporary directory, so files written by one test never reach another.
class ClosurePrint : public CzechPrintTest {
protected:
    // Writes the lines under the given name in the fixture's directory and returns the path. Every
    // call with the default name rewrites the same P01.uzv, which the Refusals loop relies on.
    std::string Write(const Lines &lines, std::uint8_t mode = 1, const char *name = "P01.uzv")
    {
        const std::string path = m_dir.filePath(QString::fromUtf8(name)).toStdString();
        TDataStream stream(path, mode);
        stream.OpenWrite();
        for (const std::string &line : lines)
            stream.WriteLine(line);
        // The stream is closed before the path is returned, so Build reads the finished file.
        stream.Close();
        return path;
    }
    ClosurePrintBuilder::Result Build(ClosurePrintBuilder::Report report, const std::string &path, int size = 0)
    {
        // "Bar" shows up as the register cell and "VIT-Manager" in each footer. Size picks the
        // font in these tests: 0, 1 and 2 print as Courier New 5, 7 and 9.
        return ClosurePrintBuilder::Build(report, path, "Bar", m_time, size, "VIT-Manager");
    }
    std::string When() const
    {
        // Formats the same closure time through the platform, so the expected date follows
        // whatever language is active, just as the builder's does.
        return platform::SystemEnvironment::FormatDateTime(closure_time::ToDateTime(m_time));
    }

    // One time value is shared by Build and When, so the printed and the expected date come from
    // the same number.
    const double m_time = 45000.5;
    QTemporaryDir m_dir;
};

using Report = ClosurePrintBuilder::Report;

// The card payments print of JournalPart(): the footer, the closure's date and the two
// changes as the language writes them; the balance as the journal holds it.
// The card payments print's own words (UTF-8): the title, the two labels, the four column heads.
struct CardWords {
    // Every field is UTF-8 text set into the expected lines.
    const char *Title, *Register, *Date, *Card, *Increase, *Decrease, *Balance;
};
const CardWords CzechCardWords = {"Platby kartou", "Pokladna:", "Datum:",  "Číslo karty",
                                  "Přírůstek",     "Úbytek",    "Zůstatek"};

// Footer and date vary with the language, so they are arguments. The KARTA2 balance stays literal
// because it is printed exactly as the journal stores it. For the Czech call, 12,50 is KARTA1's
// amount, and -2,75 is KARTA2's 7.25 less 10.00.
Lines CardPaymentsPrint(const std::string &footer, const std::string &date, const std::string &increase,
                        const std::string &decrease, const CardWords &w = CzechCardWords)
{
    // One row per card record: KARTA1 fills the increase column; KARTA2's negative change goes to
    // the decrease column, next to its balance.
    return {
        Cp("TSKS1[" + std::string(w.Title) + "]"),
        "[TB0W100[CCW100]PF-1[[" + footer + "][#PP/#PT][#DT #TM]]",
        Cp("[[~+04B~" + std::string(w.Title) + "]]"),
        "[[[TB0W100[RCWMIN,LCWMAX000]D[W050FTFB]",
        Cp("[[" + std::string(w.Register) + "][~B+02~Bar]]"),
        Cp("[[" + std::string(w.Date) + "][") + date + "]]",
        "[[][]]",
        "]]]",
        "[[]]",
        "[[[TB0W100H[LCWMIN,RCWMIN,RCWMIN,RCWMIN,RCWMAX000][LC,RC,RC,RC,RC]D[W050]",
        Cp("[H0[~E02~" + std::string(w.Card) + "][~E02~" + w.Increase + "][~E02~" + w.Decrease + "][~E02~" +
           w.Balance + "][]]"),
        "[[123456][" + increase + "][][][]]",
        "[[654321][][" + decrease + "][00000000007.25][]]",
        "]]]",
        "]",
    };
}

} // namespace

// All stored reports: one table per "~FILE" section (the first without a page break), the
// obliged-subject lines kept for the journal part, every text of every record, "~FILE0" ends.
TEST_F(ClosurePrint, FinancialReports)
{
    // The "~FILE70" after "~FILE0" must not print, because "~FILE0" ends the sections; the
    // expected output has only one financial report.
    const std::string path =
        Write(Join({{"MONEYUZAVERKA2", "titulek"}, Reports(), Obliged(), JournalPart(), {"~FILE0", "~FILE70"}}));
    // Default size 0 gives the Courier New 5 heading below.
    const auto result = Build(Report::Financial, path);
    ASSERT_TRUE(result.Ok()) << result.Error;
    // The first section starts with a plain heading and the PLU section with "[PN" (a page break).
    // The journal also opens with "[PN". Twin lines print once, and "pokr." prints as a line of
    // its own.
    const Lines expected = {
        "TSKS1F[Courier New,5][" + Cp("Finanční zprávy") + "]",
        "[TB0W100[CCW100]PF+02[[VIT-Manager][#PP/#PT][#DT #TM]]",
        "[[~+08B~" + Cp("Finanční zprávy") + "]]",
        "[[]]",
        "[[~+06B~" + Cp("Finanční zpráva") + "]]",
        "[[]]",
        "[[[TB0W100H[RCWMIN,RCWMIN,RCWMAX000][RC,RC,RC]D[W050]",
        "[H0[~IE02~Popis][~IE02~" + Cp("Částka") + "][]]",
        "[[1][1][100][]]",
        "[[3][4][250][]]",
        "]]]",
        "[PN[~+06B~PLU]]",
        "[[]]",
        "[[[TB0W100H[LCWMIN,RCWMAX000][LC,RC]D[W050]",
        "[H0[~IE02~" + Cp("Název") + "][]]",
        "]]]",
        "[PN",
        "[~+08B~" + Cp("Elektronický žurnál") + "]]",
        "[[]]",
        "[[[TB0W100[LCW100]D[W050]",
        "[[~+04B~" + Cp("Povinný subjekt (DIČ, DKP):") + "]]",
        "[[~+04B~" + Cp("DIČ: CZ123") + "]]",
        "[[]]",
        "[[UCTENKA 1]]",
        "[[KARTA1    123456 00000000012.50]]",
        "[[pokr.]]",
        "[[KARTA2    654321 00000000010.00 00000000007.25]]",
        "[[CELKEM]]",
        "[[MIMO]]",
        "]]]",
        "]",
    };
    // The whole output is compared, so any extra or reordered line fails the test.
    EXPECT_EQ(result.Text.Lines(), expected);
}

// The journal: facts, then the obliged lines and the journal part; a version-1 file prints its
// register file 87 as a table.
TEST_F(ClosurePrint, Journal)
{
    const std::string path = Write(Join({{"MONEYUZAVERKA2", "t"}, Reports(), Obliged(), JournalPart(), {"~FILE0"}}));
    // Size 2 gives Courier New 9 in the first line of head.
    auto result = Build(Report::Journal, path, 2);
    ASSERT_TRUE(result.Ok()) << result.Error;
    const Lines &lines = result.Text.Lines();
    // The title, register and date block, three empty rows, then the page break that starts the
    // journal text.
    const Lines head = {
        "TSKS1F[Courier New,9][" + Cp("Elektronický žurnál") + "]",
        "[TB0W100[CCW100]PF-01[[VIT-Manager][#PP/#PT][#DT #TM]]",
        "[[~+04B~" + Cp("Elektronický žurnál") + "]]",
        "[[[TB0W100[RCWMIN,LCWMAX000]D[W050FTFB]",
        "[[~+01~Pokladna:][~B+02~Bar]]",
        "[[~+01~Datum:][~+01~" + When() + "]]",
        "]]]",
        "[[]]",
        "[[]]",
        "[[]]",
        "[PN",
    };
    ASSERT_GE(lines.size(), head.size());
    // Only the opening lines are fixed here; the rest of the journal is checked by the ends and
    // the count below.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(lines.back(), "]");
    // "pokr." is stored twice (as the twin after SECOND) yet must print once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[[pokr.]]"), 1);

    // An old "MONEYUZAVERKA" file written in mode 0 has only a "~FILE87" section: title, 1 column
    // "Text", 2 rows "A|" and "B|". It prints as a one-column table with a filler column.
    const std::string old = Write({"MONEYUZAVERKA", "t", "~FILE87", "Zurnal", "1", "Text", "2", "A|", "B|", "~FILE0"},
                                  0, "old.uzv");
    result = Build(Report::Journal, old);
    ASSERT_TRUE(result.Ok()) << result.Error;
    // Takes the last five lines: the table header row, both rows, and the two closing brackets.
    const Lines tail(result.Text.Lines().end() - 5, result.Text.Lines().end());
    EXPECT_EQ(tail, (Lines{"[[[TB0W100H[LCWMIN,RCWMAX000][LC,RC]D[W050]", "[[A][]]", "[[B][]]", "]]]", "]"}));
    // Same layout, but with two columns and a row count of 0.
    const std::string emptyOld =
        Write({"MONEYUZAVERKA", "t", "~FILE87", "Zurnal", "2", "a", "b", "0", "~FILE0"}, 0, "old0.uzv");
    result = Build(Report::Journal, emptyOld);
    ASSERT_TRUE(result.Ok()) << result.Error;
    // With zero rows, the third line from the end is still one row of three empty cells (two
    // columns plus the filler).
    EXPECT_EQ(*(result.Text.Lines().end() - 3), "[[][][]]");
}

// Card payments: the first text of each record; KARTA1 gives the amount, KARTA2 the second
// number less the first; a negative change goes to the decrease column. The amounts carry a
// "." from the journal decoder and read the same under a decimal comma.
TEST_F(ClosurePrint, CardPayments)
{
    // No obliged lines in this file; the card print does not need them.
    const std::string path = Write(Join({{"MONEYUZAVERKA2", "t"}, Reports(), JournalPart(), {"~FILE0"}}));
    const auto result = Build(Report::CardPayments, path);
    ASSERT_TRUE(result.Ok()) << result.Error;
    // The Czech decimal comma is applied to the computed changes, but not to the stored balance.
    EXPECT_EQ(result.Text.Lines(), CardPaymentsPrint("Vytisknuto programem VIT-Manager", When(), "12,50", "-2,75"));
}

// The card payments print in English and German: its own words, the date and the amounts as
// the language writes them, the balance as the journal holds it.
TEST_F(ClosurePrint, CardPaymentsInEnglishAndGerman)
{
    // One file serves both languages; only the active language changes between cases.
    const std::string path = Write(Join({{"MONEYUZAVERKA2", "t"}, Reports(), JournalPart(), {"~FILE0"}}));
    const struct {
        int base;
        Lines expected;
    } cases[] = {
        {27000, CardPaymentsPrint("Printed by VIT-Manager", "15/3/2023 12:00:00", "12.50", "-2.75",
                                  {"Card payments", "Register:", "Date:", "Card number", "Increase",
                                   "Decrease", "Balance"})},
        {51000, CardPaymentsPrint(
                    "Gedruckt mit VIT-Manager", "15.3.2023 12:00:00", "12,50", "-2,75",
                    {"Kartenzahlungen", "Kasse:", "Datum:", "Kartennummer", "Zugang", "Abgang", "Saldo"})},
    };
    for (const auto &c : cases) {
        // The language holds for this iteration's body only, so the second case does not inherit
        // the first's language.
        LanguageScope language(c.base);
        const auto result = Build(Report::CardPayments, path);
        ASSERT_TRUE(result.Ok()) << result.Error;
        // Streams the base so a failure names the case.
        EXPECT_EQ(result.Text.Lines(), c.expected) << c.base;
    }
}

TEST(ClosureCardLines, FixedPositionsOnShortAndOddLines)
{
    // Holds the decimal comma while parsing, so "5,5" and "8,25" are read as 5.5 and 8.25.
    // KARTA2's change is then 8.25 - 5.5 = 2.75, and the balance keeps its text "8,25".
    CzechDecimalComma czech;
    struct Case {
        std::string text;
        bool card;
        std::string number;
        double change;
        std::string balance;
    };
    // Short lines still count as cards: missing amounts give a change of 0, and a bare "KARTA1"
    // gives an empty number. A non-numeric amount also gives 0. The prefix is case-sensitive, so
    // "karta1" is not a card.
    const std::vector<Case> cases = {
        {"KARTA1    123456 00000000012.50", true, "123456", 12.5, ""},
        {"KARTA2    1234", true, "1234", 0, ""},
        {"KARTA1", true, "", 0, ""},
        {"KARTA1    111111 ZDARMA", true, "111111", 0, ""},
        {"KARTA2    222222        5,5        8,25", true, "222222", 2.75, "8,25"},
        {"karta1    333333 1.00", false, "", 0, ""},
        {"HOTOVOST", false, "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ClosurePrintBuilder::CardLine line;
        // The return value alone decides whether the line is a card line.
        ASSERT_EQ(ClosurePrintBuilder::ParseCardLine(c.text, &line), c.card);
        // For non-card lines only the return value is checked; nothing is expected of the output
        // fields.
        if (!c.card)
            continue;
        EXPECT_EQ(line.Card, c.number);
        EXPECT_DOUBLE_EQ(line.Change, c.change);
        EXPECT_EQ(line.Balance, c.balance);
    }
}

// Receipt copies: the obliged lines, then the marked receipts in the grid of the size.
TEST_F(ClosurePrint, ReceiptCopies)
{
    const std::string path = Write(Join({{"MONEYUZAVERKA2", "t"}, Reports(), Obliged(), JournalPart(), {"~FILE0"}}));
    // Size 1 gives Courier New 7, as checked on the first line.
    const auto result = Build(Report::ReceiptCopies, path, 1);
    ASSERT_TRUE(result.Ok()) << result.Error;
    const Lines &lines = result.Text.Lines();
    // The obliged lines print at a smaller size than in the journal. The receipt then fills the
    // first cell of a two-column grid, with its lines joined by "$" and the second cell left
    // empty.
    const Lines tail = {"[[[TB0W100[LCW100]D[W050]",
                        "[[~+02B~" + Cp("Povinný subjekt (DIČ, DKP):") + "]]",
                        "[[~+02B~" + Cp("DIČ: CZ123") + "]]",
                        "]]]",
                        "[[[TB1W100[LTW050,LTW050]",
                        "[PA[UCTENKA 1",
                        "$KARTA1    123456 00000000012.50",
                        "$pokr.",
                        "$KARTA2    654321 00000000010.00 00000000007.25",
                        "$CELKEM",
                        "][]]",
                        "]]]",
                        "]"};
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(Lines(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
    EXPECT_EQ(lines[0], "TSKS1F[Courier New,7][" + Cp("Kopie účtenek") + "]");
}

// Every refusal and fault gives its message and no print.
TEST_F(ClosurePrint, Refusals)
{
    // Starts from a valid journal-only file and changes one line, so the stored twins no longer
    // agree.
    Lines differingPair = Join({{"MONEYUZAVERKA2", "t"}, JournalPart(), {"~FILE0"}});
    differingPair[4] = "UCTENKA X"; // the main text of the first record differs from its twin
    Lines differingSecond = Join({{"MONEYUZAVERKA2", "t"}, JournalPart(), {"~FILE0"}});
    differingSecond[14] = "jinak"; // the twin of "pokr." after SECOND
    struct Case {
        const char *name;
        Lines lines;
        std::uint8_t mode;
        Report report;
        std::string message; // the start of it
    };
    // One message covers every report that needs a journal but finds none in the file.
    const std::string noJournal = Cp("V rámci této uzávěrky nebyl načten elektronický žurnál pokladny.");
    // Headers decide several cases: a non-closure header and a version-1 file asked for receipt
    // copies are both refused with the file message. "short file" ends inside a section, and "bad
    // count" has a non-numeric row count.
    const std::vector<Case> cases = {
        {"not a closure file", {"MONEYPLUFILE", "LASTPLU"}, 0, Report::Financial, Cp("Soubor \"")},
        {"journal without journal", Join({{"MONEYUZAVERKA2", "t"}, Reports(), {"~FILE0"}}), 0,
         Report::Journal, noJournal},
        {"cards without journal", Join({{"MONEYUZAVERKA2", "t"}, Reports(), {"~FILE0"}}), 1,
         Report::CardPayments, noJournal},
        {"copies without journal", Join({{"MONEYUZAVERKA2", "t"}, {"~FILE0"}}), 1, Report::ReceiptCopies,
         noJournal},
        {"no card line",
         Join({{"MONEYUZAVERKA2", "t", "~ZURNAL"},
               JournalRecordLines("4000", "X"),
               {"KONECZURNALU", "~FILE0"}}),
         1, Report::CardPayments,
         Cp("V rámci této uzávěrky není v elektronickém žurnálu žádná platba kartou.")},
        {"copies of a version-1 file",
         {"MONEYUZAVERKA", "t", "~FILE0"},
         0,
         Report::ReceiptCopies,
         Cp("Soubor \"")},
        {"differing pair", differingPair, 1, Report::Journal,
         Cp("Při tisku elektronického žurnálu došlo k chybě: Chybný formát souboru.")},
        {"differing pair after SECOND", differingSecond, 1, Report::ReceiptCopies,
         Cp("Při tisku elektronického žurnálu došlo k chybě: ")},
        {"short file",
         {"MONEYUZAVERKA2", "t", "~FILE70", "F", "1"},
         1,
         Report::Financial,
         Cp("Při zobrazování finančních zpráv došlo k chybě: ")},
        {"bad count",
         {"MONEYUZAVERKA2", "t", "~FILE70", "F", "x", "~FILE0"},
         1,
         Report::Financial,
         Cp("Při zobrazování finančních zpráv došlo k chybě: ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the same default file, in the case's mode.
        const std::string path = Write(c.lines, c.mode);
        const auto result = Build(c.report, path);
        EXPECT_FALSE(result.Ok());
        // Only the start of the message is fixed; the rest may name the file or the detail.
        EXPECT_EQ(result.Error.substr(0, c.message.size()), c.message) << result.Error;
        // A refused build must leave no partial print.
        EXPECT_TRUE(result.Text.Lines().empty());
    }
}
