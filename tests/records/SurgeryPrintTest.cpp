// The surgery's prints: receipt copies and complete journal of one receipt file, the insurer
// overview over several files, and their number and key helpers.

#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/journal/JournalFileFormat.h"
#include "records/journal/JournalFileWriter.h"
#include "records/surgery/InsurerOverviewBuilder.h"
#include "records/surgery/ReceiptCopiesBuilder.h"
#include "records/surgery/SurgeryPrintSize.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Pads the decimal text of value on the left with '0' up to width. Longer text is kept whole,
// since the min keeps the count of zeros from going below zero. For example, Digits(7, 3) gives
// "007" and Digits(12345, 3) gives "12345".
std::string Digits(long long value, int width)
{
    std::string text = std::to_string(value);
    return std::string(static_cast<size_t>(width) - std::min<size_t>(text.size(), static_cast<size_t>(width)), '0') + text;
}

// Pads the text on the right with '0' to exactly 40 characters, or cuts it to 40 if it is longer.
// For example, Raw("81") is "81" followed by 38 zeros, which is the form R81 writes.
std::string Raw(std::string text)
{
    text.resize(40, '0');
    return text;
}

// Journal records as the register writes them (40 hex digits).
std::string R40(int number) { return Raw("40000000" + Digits(number, 8)); }
// The "41" record carries the previous number: the large-number test stands R41(69999) for receipt
// 70000 and R41(135535) for receipt 135536.
std::string R41(int previous) { return Raw("41000000" + Digits(previous, 8)); }
std::string R43(int number) { return Raw("43000000" + Digits(number, 8)); }
std::string R81() { return Raw("81"); }
// The 14-character patient field sits after "20" and fourteen zeros, at characters 16 to 29, and
// the remaining ten characters are padded with '0'.
std::string R20(const std::string &patient14) { return Raw("20" + std::string(14, '0') + patient14); }
std::string R05(long long hundredths, int count, bool negative = false)
{
    // Layout: "05", then a sign field ("01" when negative, else "00"), the amount in hundredths as
    // 12 digits, eight zeros and the count as 14 digits. These make 38 characters, and Raw adds
    // two more. R05(12345, 1) therefore carries 000000012345 as its amount and a count of 1.
    return Raw(std::string("05") + (negative ? "01" : "00") + Digits(hundredths, 12) + "00000000" + Digits(count, 14));
}
std::string R80(int yy, int mm, int dd, int hh, int mi)
{
    // Two digits each for year, month and day, then "00", then hour and minute. Receipt passes the
    // year modulo 100, so 2008 is written as "08".
    return Raw("80" + Digits(yy, 2) + Digits(mm, 2) + Digits(dd, 2) + "00" + Digits(hh, 2) + Digits(mi, 2));
}

// An item's main line: the item text from its fifth character.
std::string Item(const std::string &name) { return "05  " + name; }

// One journal record for JournalFileWriter: the 40-character record text, a main line and an
// optional second line. WriteReceiptFile passes an empty fourth field with each one.
struct Record {
    std::string Raw;
    std::string Main;
    std::string Second;
};

// Fields are in the order the file head stores them: day, month, year, hour, minute.
struct Stamp {
    int d, m, y, h, mi;
};

// A receipt file with the period, the reading time (none: an impossible one) and the records.
std::string WriteReceiptFile(const std::string &name, const std::vector<Record> &records, Stamp start = {1, 3, 2008, 8, 0},
                             Stamp end = {31, 3, 2008, 18, 0}, bool readTime = true)
{
    // Every receipt file of these tests goes into one directory under the program directory, and
    // mkpath creates it if it does not exist yet.
    const std::string dir = testing_env::ProgramDir() + "surgery-prints/";
    QDir().mkpath(QString::fromStdString(dir));
    const std::string path = dir + name;
    TDataStream stream(path, 1);
    stream.OpenWrite();
    stream.WriteLine("LEKARZURNAL1");
    for (const Stamp &s : {start, end})
        for (int v : {s.d, s.m, s.y, s.h, s.mi})
            stream.WriteLine(std::to_string(v));
    // With readTime false the hour is 25, so the read time cannot be a valid time. The journal
    // test then expects no read-time line in the head.
    for (const std::string &v : readTime ? Lines{"1", "4", "2008", "10", "5", "7"} : Lines{"1", "4", "2008", "25", "5", "7"})
        stream.WriteLine(v);
    // The writer needs the file head already written to the stream. It takes the header lines
    // first, then the records, and WriteEnd comes before Close.
    JournalFileWriter writer(stream);
    writer.WriteHeaderLines({"^MUDr. NOVAK"});
    for (const Record &r : records)
        writer.WriteRecord({r.Raw, r.Main, r.Second, {}});
    writer.WriteEnd();
    stream.Close();
    return path;
}

// A receipt of patient 800101/1234 of insurer 111: start, patient, items, stamp.
std::vector<Record> Receipt(int number, const std::string &patient, std::vector<std::pair<long long, std::string>> items,
                            Stamp at)
{
    // The record order a receipt needs: the start record with its number, then the patient, then
    // one R05 item of count 1 for each amount and name.
    std::vector<Record> records = {{R40(number), "UCTENKA " + std::to_string(number)}, {R20(patient), "PACIENT"}};
    for (const auto &[amount, name] : items)
        records.push_back({R05(amount, 1), Item(name)});
    // The stamp closes the receipt. Only the last two digits of the year go into it.
    records.push_back({R80(at.y % 100, at.m, at.d, at.h, at.mi), "STAMP"});
    return records;
}

// Each test runs under LanguageScope 12000. Tests that need another language open a nested scope
// inside their loop, which applies for that iteration only.
class SurgeryPrintTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
};

// The sign field of the amount accepts both "01" and "99" as negative. A non-digit or an empty
// string parses as 0.
TEST_F(SurgeryPrintTest, AmountsAndPatientKeys)
{
    const struct {
        const char *digits;
        double amount;
    } amounts[] = {
        {"00000000012345", 123.45}, {"01000000012345", -123.45}, {"00000000000000", 0},
        {"0000000001234X", 0},      {"", 0},                      {"00999999999999", 9999999999.99},
        {"99000000000100", -1},
    };
    // The digit string is streamed into the failure message so that a failing case names itself.
    for (const auto &c : amounts)
        EXPECT_DOUBLE_EQ(InsurerOverviewBuilder::ParseLekarAmount(c.digits), c.amount) << c.digits;
    // The key is the insurer as four digits, then the birth number padded with '0' to ten
    // characters. "800101/12" becomes "800101/120", an empty one becomes ten zeros, and a longer
    // one such as "800101/1234567" is kept whole.
    EXPECT_EQ(InsurerOverviewBuilder::MakeInsurerKey(111, "800101/1234"), "0111800101/1234");
    EXPECT_EQ(InsurerOverviewBuilder::MakeInsurerKey(111, "800101/12"), "0111800101/120");
    EXPECT_EQ(InsurerOverviewBuilder::MakeInsurerKey(7, ""), "00070000000000");
    EXPECT_EQ(InsurerOverviewBuilder::MakeInsurerKey(111, "800101/1234567"), "0111800101/1234567");
    EXPECT_EQ(InsurerOverviewBuilder::Money(-123.45), "-123,45");
    // Minutes are counted from 30 Dec 1899. The 31st is day 1, so its first minute is 1440 and its
    // last is 1440 + 1439 = 2879.
    EXPECT_EQ(InsurerOverviewBuilder::FromMinute(QDate(1899, 12, 31)), 1440);
    EXPECT_EQ(InsurerOverviewBuilder::ToMinute(QDate(1899, 12, 31)), 2879);
    // Past 2^31 minutes (the year 5983) the period still ends where it should.
    const qint64 lastDay = QDate(1899, 12, 30).daysTo(QDate(9999, 12, 31));
    EXPECT_EQ(InsurerOverviewBuilder::FromMinute(QDate(9999, 12, 31)), lastDay * 1440);
    EXPECT_EQ(InsurerOverviewBuilder::ToMinute(QDate(9999, 12, 31)), lastDay * 1440 + 1439);
    using Period = std::pair<QDate, QDate>;
    // Returns the first and last day of the month before the given date. The cases cover the year
    // boundary, the leap February of 2008 and the February of 2100, which has 28 days.
    EXPECT_EQ(InsurerOverviewBuilder::PreviousMonth(QDate(2008, 1, 15)), (Period{QDate(2007, 12, 1), QDate(2007, 12, 31)}));
    EXPECT_EQ(InsurerOverviewBuilder::PreviousMonth(QDate(2008, 3, 31)), (Period{QDate(2008, 2, 1), QDate(2008, 2, 29)}));
    EXPECT_EQ(InsurerOverviewBuilder::PreviousMonth(QDate(2100, 3, 1)), (Period{QDate(2100, 2, 1), QDate(2100, 2, 28)}));
    // The "all insurers" choice comes first with value 0. Each insurer follows in list order, with
    // its code as three digits, as in 7 becoming "007 - X".
    EXPECT_EQ(InsurerOverviewBuilder::InsurerChoices(InsurerList{{{111, "VZP"}, {7, "X"}}}),
              (std::vector<std::pair<std::string, int>>{
                  {Cp("všechny pojišťovny"), 0}, {"111 - VZP", 111}, {"007 - X", 7}}));
    // IndexOfTag maps the tags 1, 5 and 6 onto indexes 0, 1 and 2. For(index) returns the size
    // settings at that index.
    EXPECT_EQ(SurgeryPrintSize::IndexOfTag(1), 0);
    EXPECT_EQ(SurgeryPrintSize::IndexOfTag(5), 1);
    EXPECT_EQ(SurgeryPrintSize::IndexOfTag(6), 2);
    EXPECT_EQ(SurgeryPrintSize::For(0).PeriodStyle, "+04B");
    EXPECT_EQ(SurgeryPrintSize::For(2).Journal.FooterCode, "PF-01");
}

// The insurer box's first choice in English and German.
TEST_F(SurgeryPrintTest, AllInsurersChoiceSpeaksTheUsersLanguage)
{
    const struct {
        int base;
        const char *all;
    } cases[] = {{27000, "all insurers"}, {51000, "alle Krankenkassen"}};
    for (const auto &c : cases) {
        // The nested scope overrides the fixture's language only until the end of this iteration.
        LanguageScope language(c.base);
        const auto choices = InsurerOverviewBuilder::InsurerChoices(InsurerList{{{111, "VZP"}}});
        // ASSERT rather than EXPECT, so that choices[0] is never read from an empty result.
        ASSERT_EQ(choices.size(), 2u);
        EXPECT_EQ(choices[0], (std::pair<std::string, int>{Cp(c.all), 0})) << c.base;
    }
}

// Four receipts of one file; the two items of the first one on one copy.
std::vector<Record> FourReceipts()
{
    // Receipt n has one item of 100*n hundredths and a stamp on the (10+n)th of March 2008 at
    // 9:00. Each stamp's main line is the same text, whatever its date.
    std::vector<Record> records;
    for (int n = 1; n <= 4; ++n) {
        records.push_back({R40(n), "UCTENKA " + std::to_string(n)});
        records.push_back({R05(100 * n, 1), Item("POLOZKA " + std::to_string(n))});
        records.push_back({R80(8, 3, 10 + n, 9, 0), "10.03.2008 09:00"});
    }
    // This item follows the last stamp, so it belongs to no receipt. The copies leave it out and
    // the complete journal prints it.
    records.push_back({R05(999, 1), Item("MIMO UCTENKU")});
    return records;
}

// Size 1 lays the copies out three to a row (column widths 33, 33 and 34). Each receipt prints its
// main lines, with "$" marking each continuation line.
TEST_F(SurgeryPrintTest, ReceiptCopiesRowByRow)
{
    // The period runs from the 11th to the 14th, covering the stamps of all four receipts.
    const std::string path = WriteReceiptFile("copies.bin", FourReceipts(), {11, 3, 2008, 9, 0}, {14, 3, 2008, 9, 0});
    const ReceiptCopiesBuilder::Result small = ReceiptCopiesBuilder::Build(path, 1, "VIT-Manager");
    ASSERT_TRUE(small.Printed) << small.Error;
    // The fourth copy opens a second row, which is filled out with two empty cells "[][]". "MIMO
    // UCTENKU" appears nowhere.
    const Lines expected = {
        "TSKS1F[Courier New,5][Kopie \xFA\xE8tenek]",
        "[TB0W100[CCW100]PF+02[[VIT-Manager][#PP/#PT][#DT #TM]]",
        "[[~+08B~Kopie \xFA\xE8tenek]]",
        "[[]]",
        "[[[TB0W100[LCWMAX000]D[FTFBW050]",
        "[[~+04B~Obdob\xED:  11. 3.2008  9:00:00 - 14. 3.2008  9:00:00]]",
        "[[~+04B~Na\xE8teno:  1. 4.2008 10:05:07]]",
        "[[]]",
        "]]]",
        "[[]]",
        "[[]]",
        "[[]]",
        "[[[TB1W100[LTW033,LTW033,LTW034]",
        "[PA[UCTENKA 1",
        "$05  POLOZKA 1",
        "$10.03.2008 09:00",
        "][UCTENKA 2",
        "$05  POLOZKA 2",
        "$10.03.2008 09:00",
        "][UCTENKA 3",
        "$05  POLOZKA 3",
        "$10.03.2008 09:00",
        "]][PA[UCTENKA 4",
        "$05  POLOZKA 4",
        "$10.03.2008 09:00",
        "][][]]",
        "]]]",
        "]",
    };
    EXPECT_EQ(small.Text.Lines(), expected);

    // Large: one column; every copy a row of its own.
    const ReceiptCopiesBuilder::Result large = ReceiptCopiesBuilder::Build(path, 3, "VIT-Manager");
    ASSERT_TRUE(large.Printed);
    const Lines &l = large.Text.Lines();
    EXPECT_EQ(l[0], "TSKS1F[Courier New,9][Kopie \xFA\xE8tenek]");
    EXPECT_EQ(l[2], "[[~+04B~Kopie \xFA\xE8tenek]]");
    // Only the style prefix of the period line is checked. The rest matches the small print.
    EXPECT_EQ(l[5].substr(0, 9), "[[~+02B~O");
    // Index 12 is where the copy rows begin, after the nine head lines and three blank lines.
    const Lines tail(l.begin() + 12, l.end());
    EXPECT_EQ(tail, (Lines{"[[[TB1W100[LTW100]", "[PA[UCTENKA 1", "$05  POLOZKA 1", "$10.03.2008 09:00",
                           "]][PA[UCTENKA 2", "$05  POLOZKA 2", "$10.03.2008 09:00", "]][PA[UCTENKA 3",
                           "$05  POLOZKA 3", "$10.03.2008 09:00", "]][PA[UCTENKA 4", "$05  POLOZKA 4",
                           "$10.03.2008 09:00", "]]", "]]]", "]"}));
}

// The head of the small receipt copies of copies.bin: the title, the labels (UTF-8, padded to one
// width), the period and the read time as written.
Lines CopiesHead(const std::string &period, const std::string &read,
                 const std::string &title = "Kopie účtenek",
                 const std::string &periodLabel = "Období:  ", const std::string &readLabel = "Načteno: ")
{
    // The labels of a language share one width: "Období:  " and "Načteno: " are nine characters,
    // the English ones eight and the German ones ten. This lets both dates start in the same
    // column.
    return {
        Cp("TSKS1F[Courier New,5][" + title + "]"),
        "[TB0W100[CCW100]PF+02[[VIT-Manager][#PP/#PT][#DT #TM]]",
        Cp("[[~+08B~" + title + "]]"),
        "[[]]",
        "[[[TB0W100[LCWMAX000]D[FTFBW050]",
        Cp("[[~+04B~" + periodLabel) + period + "]]",
        Cp("[[~+04B~" + readLabel) + read + "]]",
        "[[]]",
        "]]]",
    };
}

// The head of the receipt copies in English and German: its words, the period and the read time
// in the language's date, the two dates aligned under each other.
TEST_F(SurgeryPrintTest, ReceiptCopiesDateTheirPeriodInTheUsersLanguage)
{
    // A file of its own, so the case does not depend on the files of other tests.
    const std::string path = WriteReceiptFile("copies-lang.bin", FourReceipts(), {11, 3, 2008, 9, 0}, {14, 3, 2008, 9, 0});
    const struct {
        int base;
        Lines head;
    } cases[] = {
        {27000, CopiesHead("11/ 3/2008  9:00:00 - 14/ 3/2008  9:00:00", " 1/ 4/2008 10:05:07",
                           "Receipt copies", "Period: ", "Read:   ")},
        {51000, CopiesHead("11. 3.2008  9:00:00 - 14. 3.2008  9:00:00", " 1. 4.2008 10:05:07", "Belegkopien",
                           "Zeitraum: ", "Gelesen:  ")},
    };
    for (const auto &c : cases) {
        LanguageScope language(c.base);
        const ReceiptCopiesBuilder::Result result = ReceiptCopiesBuilder::Build(path, 1, "VIT-Manager");
        ASSERT_TRUE(result.Printed) << result.Error;
        // Guards the nine-line slice below from running past the end of the lines.
        ASSERT_GE(result.Text.Lines().size(), 9u);
        EXPECT_EQ(Lines(result.Text.Lines().begin(), result.Text.Lines().begin() + 9), c.head) << c.base;
    }
}

// Size 5 prints the complete journal: every record's main line, each second line, and records
// outside receipts.
TEST_F(SurgeryPrintTest, CompleteJournalAndAMissingReadTime)
{
    std::vector<Record> records = FourReceipts();
    // Index 1 is the item of receipt 1, so its second line should follow "05  POLOZKA 1".
    records[1].Second = "POJISTOVNA 111";
    const std::string path = WriteReceiptFile("journal.bin", records, {11, 3, 2008, 0, 0}, {14, 3, 2008, 9, 0}, false);
    const ReceiptCopiesBuilder::Result middle = ReceiptCopiesBuilder::Build(path, 5, "VIT-Manager");
    ASSERT_TRUE(middle.Printed) << middle.Error;
    const Lines &l = middle.Text.Lines();
    // The title is whatever LoadLangString(69) returns under the current language.
    EXPECT_EQ(l[0], "TSKS1F[Courier New,7][" + LoadLangString(69) + "]");
    // The start at midnight shows as a date; no reading time.
    EXPECT_EQ(l[5], "[[~+03B~Obdob\xED:  11. 3.2008 - 14. 3.2008  9:00:00]]");
    // Without a read time, the head closes one line earlier than in the copies: the blank line is
    // at 6 and "]]]" at 7.
    EXPECT_EQ(l[6], "[[]]");
    EXPECT_EQ(l[7], "]]]");
    // The journal body starts at index 11, one line earlier than the copy rows, for the same
    // reason.
    const Lines body(l.begin() + 11, l.end());
    // Receipt 1's opening lines are already listed here with its second line, so the loop adds
    // only the stamp for n == 1.
    Lines expected = {"[[[TB0W100[LCW100]D[FTFBW050]", "[[UCTENKA 1]]", "[[05  POLOZKA 1]]", "[[POJISTOVNA 111]]"};
    for (int n = 1; n <= 4; ++n) {
        if (n > 1) {
            expected.push_back("[[UCTENKA " + std::to_string(n) + "]]");
            expected.push_back("[[05  POLOZKA " + std::to_string(n) + "]]");
        }
        expected.push_back("[[10.03.2008 09:00]]");
    }
    // The item outside any receipt still prints, followed by a blank line and the closing
    // brackets.
    expected.insert(expected.end(), {"[[05  MIMO UCTENKU]]", "[[]]", "]]]", "]"});
    EXPECT_EQ(body, expected);
}

// Each case rewrites the decoded lines of a valid file with one change. The builder must then
// report an error and return empty text.
TEST_F(SurgeryPrintTest, ChangedFilesPrintNothing)
{
    const std::string good = WriteReceiptFile("changed-source.bin", FourReceipts());
    // The decoded lines of the file, so that one copy of a pair can be changed.
    TDataStream in(good, 1);
    in.OpenRead();
    Lines lines;
    // Reads up to and including the "KONECZURNALU" line, so the rewritten files keep their end
    // marker.
    for (std::string line = in.ReadLine();; line = in.ReadLine()) {
        lines.push_back(line);
        if (line == "KONECZURNALU")
            break;
    }
    in.Close();
    // Every case writes to the same "changed.bin", which is overwritten for each case before Build
    // reads it.
    const auto rewritten = [&](const std::string &name, const std::function<void(Lines &)> &change) {
        Lines copy = lines;
        change(copy);
        const std::string path = testing_env::ProgramDir() + "surgery-prints/" + name;
        TDataStream out(path, 1);
        out.OpenWrite();
        for (const std::string &line : copy)
            out.WriteLine(line);
        out.Close();
        return path;
    };
    // Gives the index of the first equal line, or l.size() if there is none.
    const auto find = [](const Lines &l, const std::string &text) {
        return static_cast<size_t>(std::find(l.begin(), l.end(), text) - l.begin());
    };
    const struct {
        const char *name;
        std::function<void(Lines &)> change;
        std::string error;
    } cases[] = {
        {"main pair", [&](Lines &l) { l[find(l, "05  POLOZKA 2") + 1] = "05  POLOZKA 9"; },
         Cp("Chybný formát souboru.")},
        {"second pair",
         [&](Lines &l) {
             const size_t at = find(l, "UCTENKA 3") + 2;
             l.insert(l.begin() + static_cast<long>(at), {"SECOND", "A", "B"});
         },
         ""},
        {"not a receipt file", [](Lines &l) { l[0] = "ZURNALZEFAMANAGERSOUBOR2"; },
         Cp("Chybný formát souboru.")},
        {"header pair", [&](Lines &l) { l[18] = "2"; }, Cp("Chybný formát souboru.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The size and program name do not matter here, since no text should come out.
        const ReceiptCopiesBuilder::Result result = ReceiptCopiesBuilder::Build(rewritten("changed.bin", c.change), 2, "V");
        EXPECT_FALSE(result.Printed);
        EXPECT_TRUE(result.Text.Empty());
        if (c.error.empty()) {
            EXPECT_EQ(result.Error.substr(0, 4), "#22:") << result.Error;
        } else {
            EXPECT_EQ(result.Error, c.error);
        }
    }
    // A file that does not exist reports the same format error as a damaged one.
    const ReceiptCopiesBuilder::Result missing = ReceiptCopiesBuilder::Build(good + ".none", 1, "V");
    EXPECT_FALSE(missing.Printed);
    EXPECT_EQ(missing.Error, Cp("Chybný formát souboru."));
}

// Overview lines of one patient's item: date, item text padded to 20, amount padded to 13.
std::string ItemLine(const std::string &date, const std::string &name, const std::string &amount)
{
    // The name is padded or cut to 20 characters. The amount with its three-character currency
    // suffix is right-aligned in 13. For example, "10,00" gives eight characters, after five
    // blanks.
    std::string item = name;
    item.resize(20, ' ');
    const std::string money = amount + " K\xE8";
    return date + item + std::string(13 - money.size(), ' ') + money;
}

// Collects the receipt files of one test and the insurer list, and counts progress callbacks
// across a Build.
class OverviewTest : public SurgeryPrintTest {
protected:
    // The period is always March 2008. Insurer 0 asks for all insurers, like the first choice of
    // InsurerChoices. The counter is reset on each call, so it reflects only this Build.
    InsurerOverviewBuilder::Result Build(int insurer = 0, int size = 1)
    {
        InsurerOverviewBuilder builder(m_files, m_insurers);
        InsurerOverviewBuilder::Request request{QDate(2008, 3, 1), QDate(2008, 3, 31), insurer, size};
        m_progress = 0;
        return builder.Build(request, [this] { ++m_progress; });
    }
    void Add(const std::string &name, const std::vector<Record> &records, Stamp start = {1, 3, 2008, 8, 0},
             Stamp end = {31, 3, 2008, 18, 0})
    {
        // The file object is built from the written path. An empty Key fails the test, and the
        // ASSERT returns only from Add.
        m_files.emplace_back(WriteReceiptFile(name, records, start, end));
        ASSERT_FALSE(m_files.back().Key.empty());
    }

    std::vector<TLekarSoubor> m_files;
    // Codes 333 and 999 used below are not in this list.
    InsurerList m_insurers{{{111, Cp("VZP")}, {201, Cp("VoZP")}}};
    int m_progress = 0;
};

const std::string kPatientA = "01118001011234";  // insurer 111, 800101/1234
const std::string kPatientB = "0201750202123F";  // insurer 201, 750202/123
const std::string kPatientC = "01116512240011";  // insurer 111, 651224/0011

// One file holds four receipts. Insurers come in ascending code. Within 111 the patients follow
// their keys, so 651224/0011 comes before 800101/1234.
TEST_F(OverviewTest, PatientsByInsurerWithTotals)
{
    std::vector<Record> a = Receipt(1234, kPatientA, {{12345, "VYSETRENI"}, {2000, "LEK"}}, {15, 3, 2008, 14, 29});
    const std::vector<Record> sameDay = Receipt(1235, kPatientA, {{5000, "KONTROLA"}}, {15, 3, 2008, 16, 0});
    const std::vector<Record> other = Receipt(1236, kPatientB, {{3000, "OCKOVANI"}}, {16, 3, 2008, 9, 0});
    const std::vector<Record> third = Receipt(1237, kPatientC, {{1000, "RECEPT"}}, {20, 3, 2008, 9, 0});
    for (const auto *r : {&sameDay, &other, &third})
        a.insert(a.end(), r->begin(), r->end());
    Add("overview-a.bin", a);

    // One progress step for the one file read.
    const InsurerOverviewBuilder::Result all = Build();
    EXPECT_FALSE(all.NoData);
    EXPECT_TRUE(all.Warnings.empty());
    EXPECT_EQ(m_progress, 1);
    // Items of one patient on one day share a date. Later items, including KONTROLA from a second
    // receipt at 16:00, start 13 blanks in, the width of the three-blank indent plus the date. The
    // patient total is 123,45 + 20,00 + 50,00 = 193,45, and insurer 111 totals 193,45 + 10,00 =
    // 203,45.
    const Lines expected = {
        Cp("TSKS1F[Courier New,7][Přehled pro pojišťovnu]"),
        "[TB0W100[CCW100]",
        "[[",
        "[TB0W100[LCW100]PF+00[[111 - VZP][#TP/#TT][ 1. 3.2008 - 31. 3.2008]]",
        "[[~+03B~111 - VZP]]",
        "[[~E02~]]",
        "[[]]",
        Cp("[[~B~RČ: 651224/0011]]"),
        "[[   " + ItemLine("20. 3.2008", "RECEPT", "10,00") + "]]",
        Cp("[[~B~   PACIENT CELKEM                      10,00 Kč]]"),
        "[[]]",
        Cp("[[~B~RČ: 800101/1234]]"),
        "[[   " + ItemLine("15. 3.2008", "VYSETRENI", "123,45") + "]]",
        "[[" + std::string(13, ' ') + ItemLine("", "LEK", "20,00") + "]]",
        "[[" + std::string(13, ' ') + ItemLine("", "KONTROLA", "50,00") + "]]",
        Cp("[[~B~   PACIENT CELKEM                     193,45 Kč]]"),
        "[[]]",
        "[[~E02~]]",
        Cp("[[~B~   POJIŠŤOVNA CELKEM                  203,45 Kč]]"),
        "]]][PN[",
        "[TB0W100[LCW100]PF+00[[201 - VoZP][#TP/#TT][ 1. 3.2008 - 31. 3.2008]]",
        "[[~+03B~201 - VoZP]]",
        "[[~E02~]]",
        "[[]]",
        Cp("[[~B~RČ: 750202/123]]"),
        "[[   " + ItemLine("16. 3.2008", "OCKOVANI", "30,00") + "]]",
        Cp("[[~B~   PACIENT CELKEM                      30,00 Kč]]"),
        "[[]]",
        "[[~E02~]]",
        Cp("[[~B~   POJIŠŤOVNA CELKEM                   30,00 Kč]]"),
        "]]]",
    };
    EXPECT_EQ(all.Text.Lines(), expected);

    // One insurer; an insurer without receipts in the period says so and prints nothing.
    const InsurerOverviewBuilder::Result one = Build(201, 0);
    EXPECT_EQ(one.Text.Lines().front(), Cp("TSKS1F[Courier New,5][Přehled pro pojišťovnu]"));
    EXPECT_EQ(one.Text.Lines()[3], "[TB0W100[LCW100]PF+02[[201 - VoZP][#TP/#TT][ 1. 3.2008 - 31. 3.2008]]");
    EXPECT_EQ(std::count(one.Text.Lines().begin(), one.Text.Lines().end(), Cp("[[~B~RČ: 750202/123]]")), 1);
    EXPECT_EQ(std::count(one.Text.Lines().begin(), one.Text.Lines().end(), Cp("[[~B~RČ: 800101/1234]]")), 0);
    // An insurer with no receipts in the period gives NoData and no text at all.
    const InsurerOverviewBuilder::Result none = Build(333);
    EXPECT_TRUE(none.NoData);
    EXPECT_TRUE(none.Text.Empty());
}

// The overview's own words (UTF-8); the totals' labels with the blanks up to a seven-character
// amount, which ends in the same column in every language.
struct OverviewWords {
    std::string Title, BirthNumber, PatientTotal, InsurerTotal;
};

// The overview of one receipt of patient A on a day: its period, day and amounts as written.
Lines OneReceiptOverview(const std::string &period, const std::string &day, const std::string &exam,
                         const std::string &drug, const std::string &total, const OverviewWords &w)
{
    // The same layout as the Czech overview with one patient of insurer 111. Only words, dates and
    // the decimal sign change.
    return {
        Cp("TSKS1F[Courier New,7][" + w.Title + "]"),
        "[TB0W100[CCW100]",
        "[[",
        "[TB0W100[LCW100]PF+00[[111 - VZP][#TP/#TT][" + period + "]]",
        "[[~+03B~111 - VZP]]",
        "[[~E02~]]",
        "[[]]",
        Cp("[[~B~" + w.BirthNumber + " 800101/1234]]"),
        "[[   " + ItemLine(day, "VYSETRENI", exam) + "]]",
        "[[" + std::string(13, ' ') + ItemLine("", "LEK", drug) + "]]",
        Cp("[[~B~" + w.PatientTotal) + total + Cp(" Kč]]"),
        "[[]]",
        "[[~E02~]]",
        Cp("[[~B~" + w.InsurerTotal) + total + Cp(" Kč]]"),
        "]]]",
    };
}

// The whole overview in English and German: its words, the period, the days and the amounts as
// the language writes them; the totals' amounts end where the Czech ones do.
TEST_F(OverviewTest, DatesAndAmountsInEnglishAndGerman)
{
    // 123456 hundredths prints as 1234,56, and with 20,00 the total is 1254,56, seven characters.
    // Each total label plus its blanks is 37 characters in all three languages. "   INSURER TOTAL"
    // is 16 + 21 and "   KRANKENKASSE GESAMT" is 22 + 15, so every amount ends in column 44.
    Add("overview-lang.bin", Receipt(1234, kPatientA, {{123456, "VYSETRENI"}, {2000, "LEK"}}, {5, 3, 2008, 14, 29}));
    const struct {
        int base;
        Lines expected;
    } cases[] = {
        {12000,
         OneReceiptOverview(" 1. 3.2008 - 31. 3.2008", " 5. 3.2008", "1234,56", "20,00", "1254,56",
                            {"Přehled pro pojišťovnu", "RČ:", "   PACIENT CELKEM" + std::string(20, ' '),
                             "   POJIŠŤOVNA CELKEM" + std::string(17, ' ')})},
        {27000, OneReceiptOverview(" 1/ 3/2008 - 31/ 3/2008", " 5/ 3/2008", "1234.56", "20.00", "1254.56",
                                   {"Overview for the insurer",
                                    "Birth no.:", "   PATIENT TOTAL" + std::string(21, ' '),
                                    "   INSURER TOTAL" + std::string(21, ' ')})},
        {51000, OneReceiptOverview(" 1. 3.2008 - 31. 3.2008", " 5. 3.2008", "1234,56", "20,00", "1254,56",
                                   {"Übersicht für die Krankenkasse",
                                    "Geburtsnr.:", "   PATIENT GESAMT" + std::string(20, ' '),
                                    "   KRANKENKASSE GESAMT" + std::string(15, ' ')})},
    };
    for (const auto &c : cases) {
        LanguageScope language(c.base);
        EXPECT_EQ(Build().Text.Lines(), c.expected) << c.base;
    }
}

// The same receipt in two files counts once. The expected total is 10,00 for VYSETRENI, 5,00 for
// BLOK 41 and 3,00 for STORNO 43, making 18,00; the void adds its amount rather than subtracting
// it.
TEST_F(OverviewTest, EachReceiptCountsOnceAndOnlyByItsStamp)
{
    const std::vector<Record> shared = Receipt(1234, kPatientA, {{1000, "VYSETRENI"}}, {15, 3, 2008, 14, 29});
    std::vector<Record> first = shared;
    // A receipt stamped after the period, in a file that overlaps it.
    const std::vector<Record> late = Receipt(1300, kPatientA, {{7000, "POZDE"}}, {1, 4, 2008, 0, 0});
    first.insert(first.end(), late.begin(), late.end());
    Add("overview-once-1.bin", first);
    Add("overview-once-2.bin", shared);
    // A "41" block counted only when "80" closes it without "81"; one without a patient.
    Add("overview-41.bin",
        {{R41(1299), "CISLO"}, {R20(kPatientA), "P"}, {R05(500, 1), Item("BLOK 41")}, {R80(8, 3, 21, 8, 0), "S"},
         {R41(1400), "CISLO"}, {R20(kPatientA), "P"}, {R05(800, 1), Item("ZRUSENO")}, {R81(), "ZRUS"},
         {R80(8, 3, 22, 8, 0), "S"},
         {R40(1500), "U"}, {R20(std::string(14, 'F')), "P"}, {R05(900, 1), Item("BEZ PACIENTA")},
         {R80(8, 3, 23, 8, 0), "S"},
         // A lone void, then counts 0 and 21 that add nothing.
         {R43(1600), "STORNO"}, {R20(kPatientA), "P"}, {R05(300, 1), Item("STORNO 43")}, {R05(100, 0), Item("NULA")},
         {R05(100, 21), Item("MOC")}, {R80(8, 3, 24, 8, 0), "S"}},
        {21, 3, 2008, 8, 0}, {24, 3, 2008, 8, 0});
    // A file outside the period is not read.
    Add("overview-outside.bin", shared, {1, 2, 2008, 8, 0}, {29, 2, 2008, 8, 0});
    const InsurerOverviewBuilder::Result result = Build();
    // Four files were added but only three were read, one progress step each.
    EXPECT_EQ(m_progress, 3);
    const Lines &l = result.Text.Lines();
    const std::string joined = result.Text.Joined();
    // Counting lines rather than occurrences shows the shared receipt printed once.
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string &s) { return s.find("VYSETRENI") != std::string::npos; }), 1);
    EXPECT_EQ(joined.find("POZDE"), std::string::npos);
    EXPECT_NE(joined.find("BLOK 41"), std::string::npos);
    EXPECT_EQ(joined.find("ZRUSENO"), std::string::npos);
    EXPECT_EQ(joined.find("BEZ PACIENTA"), std::string::npos);
    EXPECT_NE(joined.find("STORNO 43"), std::string::npos);
    EXPECT_EQ(joined.find("NULA"), std::string::npos);
    EXPECT_EQ(joined.find("MOC"), std::string::npos);
    EXPECT_NE(joined.find(Cp("PACIENT CELKEM                      18,00 Kč")), std::string::npos) << joined;
}

// The two 41 blocks open receipts 70000 and 135536, which lie 65536 apart. Both items print, and
// the patient total is 10,00 + 10,00 = 20,00.
TEST_F(OverviewTest, ReceiptNumbersAbove65535KeepTheirOwnKey)
{
    // Receipts 70000 and 135536 agree in their low 16 bits; with the same patient, stamp and
    // total they are still two receipts.
    Add("overview-big-numbers.bin",
        {{R41(69999), "CISLO"}, {R20(kPatientA), "P"}, {R05(1000, 1), Item("PRVNI")}, {R80(8, 3, 21, 8, 0), "S"},
         {R41(135535), "CISLO"}, {R20(kPatientA), "P"}, {R05(1000, 1), Item("DRUHA")}, {R80(8, 3, 21, 8, 0), "S"}});
    const std::string joined = Build().Text.Joined();
    EXPECT_NE(joined.find("PRVNI"), std::string::npos);
    EXPECT_NE(joined.find("DRUHA"), std::string::npos);
    EXPECT_NE(joined.find(Cp("PACIENT CELKEM                      20,00 Kč")), std::string::npos) << joined;
}

// The stamp with month 13 and day 40 is not a valid date. The receipt before it still counts, but
// neither that receipt nor any later one in the file does. The file gives one warning, while the
// good and unknown files still print.
TEST_F(OverviewTest, DamagedFileWarnsAndTheOthersCount)
{
    Add("overview-good.bin", Receipt(1234, kPatientA, {{1000, "DOBRA"}}, {15, 3, 2008, 14, 29}));
    // A receipt counted before an impossible stamp, then the file stops.
    std::vector<Record> bad = Receipt(2000, kPatientA, {{2000, "PRED CHYBOU"}}, {16, 3, 2008, 8, 0});
    const std::vector<Record> broken = {{R40(2001), "U"}, {R20(kPatientA), "P"}, {R05(3000, 1), Item("PO CHYBE")},
                                        {R80(8, 13, 40, 8, 0), "S"}};
    bad.insert(bad.end(), broken.begin(), broken.end());
    const std::vector<Record> after = Receipt(2002, kPatientA, {{4000, "ZA CHYBOU"}}, {17, 3, 2008, 8, 0});
    bad.insert(bad.end(), after.begin(), after.end());
    Add("overview-bad.bin", bad);
    // An unknown insurer prints with an empty name; a short record reads as nothing.
    Add("overview-unknown.bin",
        {{R40(3000), "U"}, {R20("09998001011234"), "P"}, {"05", "KRATKY"}, {R05(100, 1), Item("NEZNAMA")},
         {R80(8, 3, 18, 8, 0), "S"}});
    const InsurerOverviewBuilder::Result result = Build();
    ASSERT_EQ(result.Warnings.size(), 1u);
    const std::string joined = result.Text.Joined();
    EXPECT_NE(joined.find("DOBRA"), std::string::npos);
    EXPECT_NE(joined.find("PRED CHYBOU"), std::string::npos);
    EXPECT_EQ(joined.find("PO CHYBE"), std::string::npos);
    EXPECT_EQ(joined.find("ZA CHYBOU"), std::string::npos);
    // Insurer 999 is not in m_insurers, so its heading has the code followed by an empty name.
    EXPECT_NE(joined.find("[[~+03B~999 - ]]"), std::string::npos);
    EXPECT_NE(joined.find("NEZNAMA"), std::string::npos);
}

} // namespace
