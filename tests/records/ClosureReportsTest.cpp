// Reports over one or more closures: the frame (register text, closure span), each report's
// sums and lines as golden texts, the VAT labels by date, the model mixing rule, and the run
// over closure files with its messages.

#include "records/closures/ClosureReports.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureReportWriter.h"
#include "support/Cp1250Text.h"
#include "support/CzechDecimalComma.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Turns UTF-8 literals into the program's text encoding with Cp, so expected lines compare byte
// for byte with the report's output.
Lines CpLines(std::initializer_list<const char *> utf8)
{
    Lines lines;
    for (const char *line : utf8)
        lines.push_back(Cp(line));
    return lines;
}

// A closure time as the day count closure_time uses; noon unless the hour is given.
double At(int y, int m, int d, int h = 12, int min = 0, int s = 0, int ms = 0)
{
    return closure_time::FromDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// Formats a day count the way the frame prints closure times, so expected date texts follow the
// system's settings.
std::string Time(double days)
{
    return platform::SystemEnvironment::FormatDateTime(closure_time::ToDateTime(days));
}

// Aggregate order: number, time, gross PLU, two zeros, then the periodic flag as 1 or 0.
TMoneyUzaverka Closure(double time, bool periodic = false, double grossPlu = 0, uint32_t number = 1)
{
    return TMoneyUzaverka{number, time, grossPlu, 0, 0, static_cast<uint8_t>(periodic ? 1 : 0)};
}

// A fresh set as the reports make it, with rows added to the given files.
struct Set {
    TSoubory Files;
    // Descriptions are loaded so every file the reports read exists before rows are added.
    Set() { Files.LoadDescriptions(); }
    // Each row is its cells joined by '|', converted with Cp and appended in order; returning
    // *this lets calls chain.
    Set &Rows(int file, std::initializer_list<const char *> rows)
    {
        for (const char *row : rows)
            Files.GetSoubor(file)->AddRow(-1, Cp(row));
        return *this;
    }
};

// The body of a report: the lines between the frame's facts table and the final "]".
Lines Body(const ClosureReport &report, double latest = 0)
{
    PrintText text;
    std::string error;
    // A failed Body fails the expectation with its error and still returns whatever lines were
    // written.
    EXPECT_TRUE(report.Body(text, latest, &error)) << error;
    return text.Lines();
}

class ClosureReports : public CzechPrintTest {};

TEST_F(ClosureReports, RegisterTextForAllRegistersListsEveryNameOnceInGridOrder)
{
    struct Case {
        Lines Names;
        std::string Expected;
    };
    // Names are kept once each in first-seen order: "B","A","B","A" gives "B,A"; "Bar" and "Ba"
    // stay apart, so the whole name is compared; no names give an empty text.
    const Case cases[] = {
        {{"A", "B"}, "A,B"},
        {{"B", "A", "B", "A"}, "B,A"},
        {{"A"}, "A"},
        {{"Bar", "Ba", "Bar"}, "Bar,Ba"},
        {{}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClosureReportFrame::AllRegistersText(c.Names), c.Expected) << c.Expected;
}

TEST_F(ClosureReports, FrameShowsOneTimeUpToOneSecondApartElseTheSpan)
{
    const double first = At(2009, 2, 3, 7, 4, 9);
    struct Case {
        std::vector<double> Times;
        std::string Expected;
    };
    const double later = At(2009, 2, 4, 8, 0, 0);
    // Times 0 or 1 s apart show the first alone; 2 s apart, or the later one added first, give the
    // earlier time, " do: " and the later one.
    const Case cases[] = {
        {{first}, Time(first)},
        {{first, At(2009, 2, 3, 7, 4, 10)}, Time(first)},
        {{At(2009, 2, 3, 7, 4, 11), first}, Time(first) + " do: " + Time(At(2009, 2, 3, 7, 4, 11))},
        {{later, first}, Time(first) + " do: " + Time(later)},
    };
    for (const Case &c : cases) {
        ClosureReportFrame frame;
        for (double t : c.Times)
            frame.AddClosureTime(t);
        EXPECT_EQ(frame.DateText(), c.Expected);
    }

    ClosureReportFrame frame;
    frame.AddClosureTime(first);
    PrintText narrow;
    // Narrow frame: two columns, the register text after "Pokladna:" and the single date.
    frame.Open(narrow, "T", "H", "VIT", "A,B", false);
    EXPECT_EQ(narrow.Lines(), (Lines{"TSKS1[T]", "[TB0W100[CCW100]PF-01[[Vytisknuto programem VIT][#PP/#PT][#DT #TM]]",
                                     "[[~B+04~H]]", "[[]]", "[[[TB0W100[RCWMIN,LCWMAX000]D[W050FTFB]",
                                     "[[Pokladna:][~B+02~A,B]]", "[[Datum:][" + Time(first) + "]]", "[[][]]", "]]]"}));
    PrintText wide;
    // The wide frame adds a third LCW040 column and one more empty cell on each row; its first
    // four lines are not compared.
    frame.Open(wide, "T", "H", "VIT", "A", true);
    EXPECT_EQ(Lines(wide.Lines().begin() + 4, wide.Lines().end()),
              (Lines{"[[[TB0W100[RCWMIN,LCWMAX000,LCW040]D[W050FTFB]", "[[Pokladna:][~B+02~A][]]",
                     "[[Datum:][" + Time(first) + "][]]", "[[][][]]", "]]]"}));
}

TEST_F(ClosureReports, HourlyReportPrintsEveryHourWithZeroHoursSummedOverClosures)
{
    HourlyReport report;
    Set one;
    // Hourly rows of file 83: the hour 1 to 24, two more fields, the amount in hundredths and the
    // count.
    one.Rows(83, {"1|0|0|1050|3|", "14|0|0|200|1|", "24|0|0|99|1|"});
    Set two;
    // The row with 1 in its second field is not counted: hour 14 gives 200 + 300 = 500, printed
    // 5,00 Kč, with count 1 + 2 = 3.
    two.Rows(83, {"14|0|0|300|2|", "14|1|0|7777|7|"});
    report.Add(one.Files, Closure(At(2020, 1, 1)), "");
    report.Add(two.Files, Closure(At(2020, 1, 2)), "");
    const Lines body = Body(report);
    // 27 lines: table head, column heading, 24 hours and the closing "]]]"; hours without rows
    // print 0,00 Kč and 0.
    ASSERT_EQ(body.size(), 27u);
    EXPECT_EQ(body[0], "[[[TB0W100H[LCW025,RCW025,RCW025,LCW025][LC,RC,RC,CC]");
    EXPECT_EQ(body[1], Cp("[H0[~E02~Hodina][~E02~Tržba][~E02~Počet][]]"));
    // Hour 1 from 1050 hundredths; hour 24 below from 99.
    EXPECT_EQ(body[2], Cp("[[ 1. (00:00 - 00:59)][10,50 Kč][3][]]"));
    EXPECT_EQ(body[3], Cp("[[ 2. (01:00 - 01:59)][0,00 Kč][0][]]"));
    EXPECT_EQ(body[11], Cp("[[10. (09:00 - 09:59)][0,00 Kč][0][]]"));
    EXPECT_EQ(body[15], Cp("[[14. (13:00 - 13:59)][5,00 Kč][3][]]"));
    EXPECT_EQ(body[25], Cp("[[24. (23:00 - 23:59)][0,99 Kč][1][]]"));
    EXPECT_EQ(body[26], "]]]");
}

TEST_F(ClosureReports, PluSalesJoinNamesSumByCodeAndKeepTheFirstOrder)
{
    PluSalesReport report;
    Set daily;
    // Cells: row, name, amount in hundredths, code, quantity; '^' in a name prints as a space.
    daily.Rows(74, {"1|Rohlik|150|200|1.500|", "2|Chleba^cerny|2500|100|2.000|", "3|Mleko|1000|300|0.250|"});
    Set periodic;
    periodic.Rows(75, {"1|Rohlik bily|50|200|0.500|", "2|Rohlik|100|200|1.000|", "3|Chleba^cerny|500|100|1.000|",
                       "4|Chleba|500|100|1.000|"});
    // A daily closure is read from file 74, a periodic one from file 75, as the Closure flag says.
    report.Add(daily.Files, Closure(At(2020, 1, 1)), "");
    report.Add(periodic.Files, Closure(At(2020, 1, 2), true), "");
    // Summed by code in first-seen order 200, 100, 300: code 200 gives 150 + 50 + 100 = 3,00 Kč
    // and 1.5 + 0.5 + 1.0 = 3,000; "Rohlik bily" is appended after ", " while "Chleba" is not
    // added beside "Chleba cerny"; CELKEM is 3 + 35 + 10 = 48,00 Kč and 7,250.
    EXPECT_EQ(Body(report), CpLines({"[[[TB0W100H[LCWMIN,LCWMIN,RCWMIN,RCWMIN,LCWMAX000][LC,LC,RC,RC,CC]",
                                     "[H0[~E02~Název][~E02~Kód/EAN][~E02~Tržba][~E02~Prodej/Množství][]]",
                                     "[[Rohlik, Rohlik bily][200][3,00 Kč][3,000][]]",
                                     "[[Chleba cerny][100][35,00 Kč][4,000][]]",
                                     "[[Mleko][300][10,00 Kč][0,250][]]",
                                     "[[~E02~][~E02~][~E02~][~E02~][]]",
                                     "[[CELKEM][][48,00 Kč][7,250][]]",
                                     "]]]"}));
}

TEST_F(ClosureReports, PluQuantityDropsThePointFourPlacesFromTheEnd)
{
    struct Case {
        const char *Cell;
        double Expected;
    };
    // The separator may be a point or a comma: "12,345" has it at index 2, four places from the
    // end, and gives 12.345; empty or non-numeric cells give 0.
    const Case cases[] = {{"1.500", 1.5}, {"12,345", 12.345}, {"-0.250", -0.25}, {"0", 0}, {"", 0}, {"abc.def", 0}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ClosureReport::Quantity(c.Cell), c.Expected) << c.Cell;
}

TEST_F(ClosureReports, OperatorBlocksHoldFixedRowsPaymentsAndSkipOutOfRangeRecords)
{
    OperatorReport report;
    Set daily;
    // Clerk rows: operator, record key, a zero, amount, count, state; operators 0 and 100 and keys
    // 44 and 0 are skipped.
    daily.Rows(79, {"2|11|0|1000|2|1500|", "0|1|0|100|1||", "100|1|0|100|1||", "2|44|0|100|1||", "2|0|0|100|1||"});
    Set periodic;
    periodic.Rows(80, {"5|1|0|12345|3||", "5|2|0|50|||", "5|7|0||4||", "5|12|0|700|1|0|", "5|43|0|1|1|2|",
                       "5|11|0|100|1|100|", "2|11|0|500|1|500|"});
    // Operator 2 collects from both closures: cash key 11 gives 1000 + 500 = 15,00 Kč, count 2 + 1
    // = 3, state 1500 + 500 = 20,00 Kč.
    report.Add(daily.Files, Closure(At(2020, 1, 1)), "");
    report.Add(periodic.Files, Closure(At(2020, 1, 2), true), "");
    // Builds one operator's expected block: heading, sale, commission, four zero rows, no-sale,
    // then the payment rows.
    const auto block = [](int op, const char *sale, const char *saleCount, const char *commission,
                          const char *noSale, Lines payments) {
        Lines lines = CpLines({"[PA[[TB0W100H[LCW025,RCW025,RCW025,RCW025][LC,RC,RC,RC]"});
        lines.push_back(Cp("[[~E02B+01~Obsluha č.") + std::to_string(op) + Cp("][~E02~Částka][~E02~Počet][~E02~]]"));
        lines.push_back(Cp("[[Prodej][") + sale + Cp(" Kč][") + saleCount + "][]]");
        lines.push_back(Cp("[[Provize][") + commission + Cp(" Kč][][]]"));
        for (const char *row : {"Zrušení/Storno", "Záloha/vrácení", "Vklad", "Výběr"})
            lines.push_back("[[" + Cp(row) + Cp("][0,00 Kč][0][]]"));
        lines.push_back(std::string("[[Bezprodej][][") + noSale + "][]]");
        lines.push_back("[[~-04E02~][~-04E02~][~-04E02~][~-04E02~]]");
        lines.push_back("[[][][][]]");
        lines.push_back(Cp("[[~E02~Platby][~E02~Tržba][~E02~Počet][~E02~Stav]]"));
        for (const std::string &payment : payments)
            lines.push_back(Cp(payment.c_str()));
        lines.push_back("[[~-04E02~][~-04E02~][~-04E02~][~-04E02~]]");
        lines.push_back("[[][][][]]");
        lines.push_back("]]]");
        return lines;
    };
    Lines expected = block(2, "0,00", "0", "0,00", "0", {"[[Hotovost][15,00 Kč][3][20,00 Kč]]"});
    // Operator 5: key 1 the sale 123,45 Kč ×3, key 2 the commission 0,50, key 7 the no-sale count
    // 4, keys 11, 12 and 43 the payments.
    const Lines five = block(5, "123,45", "3", "0,50", "4",
                             {"[[Hotovost][1,00 Kč][1][1,00 Kč]]", "[[Platba][7,00 Kč][1][0,00 Kč]]",
                              "[[Platba][0,01 Kč][1][0,02 Kč]]"});
    expected.insert(expected.end(), five.begin(), five.end());
    EXPECT_EQ(Body(report), expected);
}

TEST_F(ClosureReports, VatLabelsChangeAtEveryBoundaryOfTheTable)
{
    struct Case {
        double Date;
        const char *Low;
        const char *High;
    };
    // Each boundary is tested from both sides, the last instant before it and midnight on it;
    // 1999, before the table, takes the first pair and 2026 the last.
    const Case cases[] = {
        {At(2004, 4, 30, 23, 59, 59, 999), "5", "22"}, {At(2004, 5, 1, 0, 0, 0), "5", "19"},
        {At(2007, 12, 31, 23, 59, 59), "5", "19"},     {At(2008, 1, 1, 0, 0, 0), "9", "19"},
        {At(2009, 12, 31), "9", "19"},                 {At(2010, 1, 1, 0, 0, 0), "10", "20"},
        {At(2011, 12, 31), "10", "20"},                {At(2012, 1, 1, 0, 0, 0), "14", "20"},
        {At(2012, 12, 31, 23, 59, 59), "14", "20"},    {At(2013, 1, 1, 0, 0, 0), "15", "21"},
        {At(2026, 6, 1), "15", "21"},                  {At(1999, 1, 1), "5", "22"},
    };
    for (const Case &c : cases) {
        const VatLabelPair labels = VatLabels(c.Date);
        EXPECT_EQ(labels.Low, c.Low) << Time(c.Date);
        EXPECT_EQ(labels.High, c.High) << Time(c.Date);
    }
}

// A small financial report: sums, the VAT lines A and B, and a few statistics lines.
void Financial(Set &set, int file)
{
    // Financial rows: two keys, a label, then the amount in hundredths and counts; each set adds
    // the same rows, so two sets double every sum.
    set.Rows(file, {"3|4|Hruba|12345|", "1|27|Cista|10000|", "1|28|DPH|2345|", "1|1|bez|500|", "1|2|A celk|1000|",
                    "1|3|A zakl|1000|", "1|4|A dan|0|", "1|5|B celk|1150|", "1|6|B zakl|1000|", "1|7|B dan|150|",
                    "3|2|Hotove|9000|", "3|5|Karta|3000|2|", "3|7|Sleva|-100|1|-50|", "4|71|Vklad|200|1|",
                    "4|73|Zasuvka|0|5|", "4|75|Bezprodej|0|6|"});
}

TEST_F(ClosureReports, TurnoverRecordSumsVatRowsAndGroupsOfOtherModels)
{
    TurnoverRecord report;
    Set one;
    Financial(one, 70);
    // Group total: keys 1 to the number of rows (3), so group 17 is left out of it.
    one.Rows(72, {"1|0|0|4000|", "2|0|0|6000|", "17|0|0|1000|"});
    one.Rows(74, {"1|x|3000|1|1.000|0|0|2|", "2|y|500|2|1.000|0|0|17|", "3|z|100|3|1.000|0|0|abc|"});
    Set two;
    Financial(two, 71);
    two.Rows(75, {"1|x|1000|1|1.000|0|2|"});
    // The gross PLU 30 and 10 passed to Closure make the 40,00 Kč line.
    report.Add(one.Files, Closure(At(2012, 6, 1), false, 30), "ECR 512T/512TF");
    report.Add(two.Files, Closure(At(2013, 1, 1, 0, 0, 0), true, 10), "");
    // The latest closure, 2013-01-01, picks the labels 15 and 21, printed as "B (15%)" and "C
    // (21%)".
    const Lines body = Body(report, At(2013, 1, 1, 0, 0, 0));
    // Gross 12345 × 2 = 246,90 Kč, net 10000 × 2 = 200,00 Kč, VAT 2345 × 2 = 46,90 Kč.
    const Lines sums = CpLines({"[[[TB0W100[RCWMIN,RCWMIN,LCWMAX000,LCW040]D[W050FTFB]",
                                "[[Hrubá tržba celkem:][~B+01~246,90 Kč][][]]",
                                "[[Čistá tržba celkem:][~B+01~200,00 Kč][][]]", "[[DPH:][~B+01~46,90 Kč][][]]",
                                "[[][][][]]", "[[Hrubá tržba PLU:][~B+01~40,00 Kč][][]]",
                                "[[Hrubá tržba ZS:][~B+01~60,00 Kč][][]]",
                                "[[Zaokrouhlení plateb:][~B+01~146,90 Kč][][]]", "]]]", "[[]]"});
    ASSERT_GT(body.size(), sums.size() + 11);
    EXPECT_EQ(Lines(body.begin(), body.begin() + 10), sums);
    // "bez" 500 × 2 = 10,00 Kč; B base 1000 × 2 = 20,00 Kč and tax 150 × 2 = 3,00 Kč, 23,00 Kč in
    // all; rates without data print zero.
    EXPECT_EQ(Lines(body.begin() + 10, body.begin() + 22),
              CpLines({"[[[TB0W100[LCW010,RCW030,RCW030,RCW030]D[W050FTFB]", "[[][ZÁKLAD][DAŇ][CELKEM S DANÍ]]",
                       "[[bez DPH][10,00 Kč][][10,00 Kč]]", "[[A (0%)][20,00 Kč][0,00 Kč][20,00 Kč]]",
                       "[[B (15%)][20,00 Kč][3,00 Kč][23,00 Kč]]", "[[C (21%)][0,00 Kč][0,00 Kč][0,00 Kč]]",
                       "[[D (0%)][0,00 Kč][0,00 Kč][0,00 Kč]]", "[[E (15%)][0,00 Kč][0,00 Kč][0,00 Kč]]",
                       "[[F (21%)][0,00 Kč][0,00 Kč][0,00 Kč]]", "[[G (15%)][0,00 Kč][0,00 Kč][0,00 Kč]]",
                       "[[H (21%)][0,00 Kč][0,00 Kč][0,00 Kč]]", "]]]"}));
    // Other models' statistics: Hotove 9000 × 2 = 180,00 Kč, Karta 3000 × 2 = 60,00 Kč with 2 × 2
    // = 4x, Zasuvka 5 × 2 = 10x, Bezprodej 6 × 2 = 12x.
    const Lines statistics(body.begin() + 22, body.begin() + 44);
    EXPECT_EQ(statistics,
              CpLines({"[[~E02~]]", "[[~B+02~STATISTIKA]]", "[[~-04~]]",
                       "[[[TB0W100[LCW020,RCW015,RCW005,LCW010,LCW020,RCW015,RCW005,LCW010]D[W050FTFB]",
                       "[[Hotove][180,00 Kč][][][][0,00 Kč][][]]", "[[][0,00 Kč][][][][0,00 Kč][][]]",
                       "[[][0,00 Kč][][][][0,00 Kč][][]]", "[[][0,00 Kč][][][][][][]]", "[[][][][][][][][]]",
                       "[[Karta][60,00 Kč][4x][][][0,00 Kč][0x][]]", "[[][0,00 Kč][0x][][][0,00 Kč][0x][]]",
                       "[[Sleva][-3,00 Kč][2x][][][0,00 Kč][0x][]]", "[[][0,00 Kč][0x][][][0,00 Kč][0x][]]",
                       "[[][0,00 Kč][0x][][Vklad][4,00 Kč][2x][]]", "[[][0,00 Kč][0x][][][0,00 Kč][0x][]]",
                       "[[][0,00 Kč][0x][][Zasuvka][0,00 Kč][10x][]]", "[[][0,00 Kč][0x][][][0,00 Kč][0x][]]",
                       "[[][0,00 Kč][0x][][Bezprodej][][12x][]]", "[[][0,00 Kč][0x][][][][0x][]]", "]]]",
                       "[[~E02~]]", "[[~B+02~DETAIL]]"}));
    const Lines detail(body.begin() + 44, body.end());
    ASSERT_EQ(detail.size(), 20u);
    EXPECT_EQ(detail[2], Cp("[[~C01~Tržba Zbožních skupin:][][][~C01~Tržba Hlavních skupin:][]]"));
    EXPECT_EQ(detail[3], Cp("[[][40,00 Kč][][][0,00 Kč]]"));
    // The PLU reports of a fresh set end before the main-group cell: those turnovers stay 0.
    EXPECT_EQ(detail[4], Cp("[[][60,00 Kč][][][0,00 Kč]]"));
    EXPECT_EQ(detail[18], Cp("[[][0,00 Kč][][][0,00 Kč]]"));
    EXPECT_EQ(detail[19], "]]]");
}

TEST_F(ClosureReports, TurnoverRecordOfTheFourModelsHasItsOwnStatisticsAndRefusesMixing)
{
    TurnoverRecord report;
    Set one;
    Financial(one, 70);
    // Both models belong to the four, so they mix; 2004-04-30 gives the labels 5 and 22.
    report.Add(one.Files, Closure(At(2004, 4, 30)), "ECR 22T/24T");
    report.Add(one.Files, Closure(At(2004, 4, 30)), "ECR 707T/707TF");
    const Lines body = Body(report, At(2004, 4, 30));
    ASSERT_EQ(body.size(), 58u);
    EXPECT_EQ(body[14], Cp("[[B (5%)][20,00 Kč][3,00 Kč][23,00 Kč]]"));
    EXPECT_EQ(body[15], Cp("[[C (22%)][0,00 Kč][0,00 Kč][0,00 Kč]]"));
    // The four models' layout: each line pairs two payments with a "počet:" count column.
    EXPECT_EQ(Lines(body.begin() + 25, body.begin() + 36),
              CpLines({"[[[TB0W100[LCW015,RCW015,LCW005,LCW015,RCW015,LCW005,LCW015,RCW015]D[W050FTFB]",
                       "[[Hotove][180,00 Kč][][Karta][60,00 Kč][][počet:][4]]",
                       "[[][0,00 Kč][][][0,00 Kč][][počet:][0]]",
                       "[[][0,00 Kč][][Sleva][-3,00 Kč][][počet:][2]]",
                       "[[][0,00 Kč][][][0,00 Kč][][počet:][0]]", "[[][0,00 Kč][][][0,00 Kč][][počet:][0]]",
                       "[[][0,00 Kč][][][0,00 Kč][][počet:][0]]",
                       "[[][0,00 Kč][][Vklad][4,00 Kč][][počet:][2]]", "[[][][][][0,00 Kč][][počet:][0]]",
                       "[[][][][Zasuvka][][][počet:][10]]", "]]]"}));

    // A closure of a register without a settings entry counts among the other models.
    for (const char *other : {"ECR 512T/512TF", ""}) {
        TurnoverRecord mixed;
        mixed.Add(one.Files, Closure(At(2020, 1, 1)), "ECR 702T/702TF");
        mixed.Add(one.Files, Closure(At(2020, 1, 2)), other);
        PrintText text;
        std::string error;
        // Body refuses with MixedModelsText when a four-model closure meets another model's, named
        // or empty.
        EXPECT_FALSE(mixed.Body(text, At(2020, 1, 2), &error));
        EXPECT_EQ(error, TurnoverRecord::MixedModelsText());
    }
}

// Every report's own words in English: its title, heading and body over sets that fill each
// part (the other models' and the four models' statistics) hold no Czech letter; the register
// data of the sets is plain ASCII, the currency "Kč" the register's. The German title of each.
TEST_F(ClosureReports, EveryReportWritesItsOwnWordsInTheUsersLanguage)
{
    Set financial;
    Financial(financial, 70);
    financial.Rows(72, {"1|0|0|4000|"});
    financial.Rows(74, {"1|x|3000|1|1.000|0|0|2|"});
    Set clerks;
    clerks.Rows(79, {"2|1|0|1000|2|1500|", "2|11|0|1000|2|1500|", "2|12|0|700|1|0|"});
    Set hours;
    hours.Rows(ClosureReportWriter::DeviceReportFile, {"1|0|0|100|1|"});
    // Builds new reports on every call, so their words come from the language in force at that
    // call.
    const auto reports = [&] {
        std::vector<std::unique_ptr<ClosureReport>> all;
        // One turnover record per statistics layout: the other models' and the four models'.
        for (const char *model : {"ECR 512T/512TF", "ECR 22T/24T"}) {
            all.push_back(std::make_unique<TurnoverRecord>());
            all.back()->Add(financial.Files, Closure(At(2020, 1, 1)), model);
        }
        all.push_back(std::make_unique<PluSalesReport>());
        all.back()->Add(financial.Files, Closure(At(2020, 1, 1)), "");
        all.push_back(std::make_unique<OperatorReport>());
        all.back()->Add(clerks.Files, Closure(At(2020, 1, 1)), "");
        all.push_back(std::make_unique<HourlyReport>());
        all.back()->Add(hours.Files, Closure(At(2020, 1, 1)), "");
        return all;
    };
    {
        LanguageScope english(27000);
        for (const auto &report : reports()) {
            std::string text = report->Title() + "\n" + report->Heading() + "\n";
            for (const std::string &line : Body(*report, At(2020, 1, 1)))
                text += line + "\n";
            // Erases each " Kč" with its space: the currency is the register's, not the report's
            // own words.
            for (size_t at = text.find(" K\xE8"); at != std::string::npos; at = text.find(" K\xE8", at))
                text.erase(at, 3);
            // Any byte with the high bit set marks a character outside ASCII.
            EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; }), 0)
                << text;
        }
    }
    // Made after the English scope's block has closed.
    LanguageScope german(51000);
    Lines titles;
    for (const auto &report : reports())
        titles.push_back(report->Title());
    EXPECT_EQ(titles, CpLines({"Umsatzaufzeichnung - Kassenabschluss", "Umsatzaufzeichnung - Kassenabschluss",
                               "PLU-Verkauf", "Bedienerumsatz", "Stundenbericht"}));
}

class ClosureReportFiles : public CzechPrintTest {
protected:
    // The temporary folder with a trailing slash, as ClosureFileName takes it.
    std::string Folder() const { return m_dir.path().toStdString() + "/"; }
    // A closure file holding the hourly report rows.
    void Write(const TMoneyUzaverka &closure, std::initializer_list<const char *> hourRows, const char *magic = "MONEYUZAVERKA2")
    {
        // The Uzaverky folder is made before the stream opens its file.
        QDir(m_dir.path()).mkpath(QStringLiteral("Uzaverky"));
        // Magic line, a title, one ~FILE83 section with its name, "0" and the row count, then its
        // rows, and ~FILE0 to end; another magic makes the file damaged.
        TDataStream stream(ClosureFileName(closure, Folder()), 0);
        stream.OpenWrite();
        stream.WriteLine(magic);
        stream.WriteLine("Titul");
        stream.WriteLine("~FILE83");
        stream.WriteLine("Hodiny");
        stream.WriteLine("0");
        stream.WriteLine(std::to_string(hourRows.size()));
        for (const char *row : hourRows)
            stream.WriteLine(row);
        stream.WriteLine("~FILE0");
        stream.Close();
    }
    // Removed with its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(ClosureReportFiles, RunAddsEveryClosureFileAndReportsEachMissingOneOnce)
{
    const TMoneyUzaverka first = Closure(At(2020, 3, 1, 20, 0, 0), false, 0, 1);
    const TMoneyUzaverka second = Closure(At(2020, 3, 2, 20, 0, 0), false, 0, 2);
    const TMoneyUzaverka missing = Closure(At(2020, 3, 3, 20, 0, 0), false, 0, 3);
    Write(first, {"1|0|0|100|1|"});
    Write(second, {"1|0|0|250|2|"});
    int pumped = 0;
    HourlyReport report;
    // second is listed twice and each entry is added: hour 1 is 250 + 100 + 250 = 6,00 Kč with
    // count 2 + 1 + 2 = 5, and the pump runs once per entry, 3 times.
    const ClosureReportRun::Result result = ClosureReportRun::Run(
        report, {{second, "B", ""}, {first, "A", ""}, {second, "B", ""}}, "", Folder(), "VIT", [&] { ++pumped; });
    ASSERT_TRUE(result.Ok()) << result.Messages.front();
    EXPECT_EQ(pumped, 3);
    const Lines &lines = result.Text.Lines();
    // 9 frame lines, 27 hourly lines and the closing "]".
    ASSERT_EQ(lines.size(), 9u + 27u + 1u);
    EXPECT_EQ(lines[0], Cp("TSKS1[Hodinová zpráva]"));
    // Register names once each in list order, B before A.
    EXPECT_EQ(lines[5], "[[Pokladna:][~B+02~B,A]]");
    // The span runs from the earliest to the latest time whatever the list order.
    EXPECT_EQ(lines[6], "[[Datum:][" + Time(first.DateTime) + " do: " + Time(second.DateTime) + "]]");
    EXPECT_EQ(lines[11], Cp("[[ 1. (00:00 - 00:59)][6,00 Kč][5][]]"));
    EXPECT_EQ(lines.back(), "]");

    HourlyReport again;
    const ClosureReportRun::Result refused = ClosureReportRun::Run(
        again, {{missing, "C", ""}, {first, "A", ""}, {missing, "C", ""}}, Cp("Pokladna č.1"), Folder(), "VIT");
    EXPECT_TRUE(refused.Text.Empty());
    const std::string text = ClosureReportRun::MissingFileText(ClosureFileName(missing, Folder()), missing.DateTime);
    EXPECT_EQ(refused.Messages, (Lines{text, text}));
    EXPECT_NE(text.find(Cp("z uloženými finančními zprávami uzávěrky z \"") + Time(missing.DateTime) + "\"."),
              std::string::npos);

    // A damaged file is reported too, and nothing is printed.
    const TMoneyUzaverka damaged = Closure(At(2020, 3, 4, 20, 0, 0), false, 0, 4);
    // The wrong first line makes the file unreadable as a closure file: one message and no text.
    Write(damaged, {"1|0|0|100|1|"}, "GARBAGE");
    HourlyReport third;
    const ClosureReportRun::Result broken =
        ClosureReportRun::Run(third, {{first, "A", ""}, {damaged, "D", ""}}, "", Folder(), "VIT");
    EXPECT_TRUE(broken.Text.Empty());
    ASSERT_EQ(broken.Messages.size(), 1u);
}

// A whole report print in English and German: its own words, the span of the closures and the
// amounts as the language writes them.
TEST_F(ClosureReportFiles, AReportPrintsDatesAndAmountsInTheUsersLanguage)
{
    const TMoneyUzaverka first = Closure(At(2020, 3, 1, 20, 0, 0), false, 0, 1);
    const TMoneyUzaverka second = Closure(At(2020, 3, 12, 9, 5, 0), false, 0, 2);
    // Hour 1: 100 + 250 = 350 hundredths with count 1 + 2 = 3; hour 14: 123456 gives 1234.56 with
    // count 3.
    Write(first, {"1|0|0|100|1|", "14|0|0|123456|3|"});
    Write(second, {"1|0|0|250|2|"});
    const struct {
        int base;
        Lines expected;
    } cases[] = {
        {27000,
         {
             "TSKS1[Hourly report]",
             "[TB0W100[CCW100]PF-01[[Printed by VIT][#PP/#PT][#DT #TM]]",
             "[[~B+04~HOURLY REPORT]]",
             "[[]]",
             "[[[TB0W100[RCWMIN,LCWMAX000]D[W050FTFB]",
             "[[Register:][~B+02~A,B]]",
             "[[Date:][1/3/2020 20:00:00 to: 12/3/2020 9:05:00]]",
             "[[][]]",
             "]]]",
             "[[[TB0W100H[LCW025,RCW025,RCW025,LCW025][LC,RC,RC,CC]",
             "[H0[~E02~Hour][~E02~Turnover][~E02~Count][]]",
             Cp("[[ 1. (00:00 - 00:59)][3.50 Kč][3][]]"),
             Cp("[[ 2. (01:00 - 01:59)][0.00 Kč][0][]]"),
             Cp("[[ 3. (02:00 - 02:59)][0.00 Kč][0][]]"),
             Cp("[[ 4. (03:00 - 03:59)][0.00 Kč][0][]]"),
             Cp("[[ 5. (04:00 - 04:59)][0.00 Kč][0][]]"),
             Cp("[[ 6. (05:00 - 05:59)][0.00 Kč][0][]]"),
             Cp("[[ 7. (06:00 - 06:59)][0.00 Kč][0][]]"),
             Cp("[[ 8. (07:00 - 07:59)][0.00 Kč][0][]]"),
             Cp("[[ 9. (08:00 - 08:59)][0.00 Kč][0][]]"),
             Cp("[[10. (09:00 - 09:59)][0.00 Kč][0][]]"),
             Cp("[[11. (10:00 - 10:59)][0.00 Kč][0][]]"),
             Cp("[[12. (11:00 - 11:59)][0.00 Kč][0][]]"),
             Cp("[[13. (12:00 - 12:59)][0.00 Kč][0][]]"),
             Cp("[[14. (13:00 - 13:59)][1234.56 Kč][3][]]"),
             Cp("[[15. (14:00 - 14:59)][0.00 Kč][0][]]"),
             Cp("[[16. (15:00 - 15:59)][0.00 Kč][0][]]"),
             Cp("[[17. (16:00 - 16:59)][0.00 Kč][0][]]"),
             Cp("[[18. (17:00 - 17:59)][0.00 Kč][0][]]"),
             Cp("[[19. (18:00 - 18:59)][0.00 Kč][0][]]"),
             Cp("[[20. (19:00 - 19:59)][0.00 Kč][0][]]"),
             Cp("[[21. (20:00 - 20:59)][0.00 Kč][0][]]"),
             Cp("[[22. (21:00 - 21:59)][0.00 Kč][0][]]"),
             Cp("[[23. (22:00 - 22:59)][0.00 Kč][0][]]"),
             Cp("[[24. (23:00 - 23:59)][0.00 Kč][0][]]"),
             "]]]",
             "]",
         }},
        {51000,
         {
             "TSKS1[Stundenbericht]",
             "[TB0W100[CCW100]PF-01[[Gedruckt mit VIT][#PP/#PT][#DT #TM]]",
             "[[~B+04~STUNDENBERICHT]]",
             "[[]]",
             "[[[TB0W100[RCWMIN,LCWMAX000]D[W050FTFB]",
             "[[Kasse:][~B+02~A,B]]",
             "[[Datum:][1.3.2020 20:00:00 bis: 12.3.2020 9:05:00]]",
             "[[][]]",
             "]]]",
             "[[[TB0W100H[LCW025,RCW025,RCW025,LCW025][LC,RC,RC,CC]",
             "[H0[~E02~Stunde][~E02~Umsatz][~E02~Anzahl][]]",
             Cp("[[ 1. (00:00 - 00:59)][3,50 Kč][3][]]"),
             Cp("[[ 2. (01:00 - 01:59)][0,00 Kč][0][]]"),
             Cp("[[ 3. (02:00 - 02:59)][0,00 Kč][0][]]"),
             Cp("[[ 4. (03:00 - 03:59)][0,00 Kč][0][]]"),
             Cp("[[ 5. (04:00 - 04:59)][0,00 Kč][0][]]"),
             Cp("[[ 6. (05:00 - 05:59)][0,00 Kč][0][]]"),
             Cp("[[ 7. (06:00 - 06:59)][0,00 Kč][0][]]"),
             Cp("[[ 8. (07:00 - 07:59)][0,00 Kč][0][]]"),
             Cp("[[ 9. (08:00 - 08:59)][0,00 Kč][0][]]"),
             Cp("[[10. (09:00 - 09:59)][0,00 Kč][0][]]"),
             Cp("[[11. (10:00 - 10:59)][0,00 Kč][0][]]"),
             Cp("[[12. (11:00 - 11:59)][0,00 Kč][0][]]"),
             Cp("[[13. (12:00 - 12:59)][0,00 Kč][0][]]"),
             Cp("[[14. (13:00 - 13:59)][1234,56 Kč][3][]]"),
             Cp("[[15. (14:00 - 14:59)][0,00 Kč][0][]]"),
             Cp("[[16. (15:00 - 15:59)][0,00 Kč][0][]]"),
             Cp("[[17. (16:00 - 16:59)][0,00 Kč][0][]]"),
             Cp("[[18. (17:00 - 17:59)][0,00 Kč][0][]]"),
             Cp("[[19. (18:00 - 18:59)][0,00 Kč][0][]]"),
             Cp("[[20. (19:00 - 19:59)][0,00 Kč][0][]]"),
             Cp("[[21. (20:00 - 20:59)][0,00 Kč][0][]]"),
             Cp("[[22. (21:00 - 21:59)][0,00 Kč][0][]]"),
             Cp("[[23. (22:00 - 22:59)][0,00 Kč][0][]]"),
             Cp("[[24. (23:00 - 23:59)][0,00 Kč][0][]]"),
             "]]]",
             "]",
         }},
    };
    for (const auto &c : cases) {
        // The language holds for this case's whole run and ends with the loop body.
        LanguageScope language(c.base);
        HourlyReport report;
        const ClosureReportRun::Result result =
            ClosureReportRun::Run(report, {{first, "A", ""}, {second, "B", ""}}, "", Folder(), "VIT");
        ASSERT_TRUE(result.Ok()) << result.Messages.front();
        // c.base names the language that failed.
        EXPECT_EQ(result.Text.Lines(), c.expected) << c.base;
    }
}

} // namespace
