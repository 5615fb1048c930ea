// The surgery's receipt files as the list reads them, their names and period, and the insurer
// file.

#include "model/files/TSoubor.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "records/JournalFlowFakes.h"
#include "records/closures/ClosureDateTime.h"
#include "records/surgery/InsurerList.h"
#include "records/surgery/LekarFileList.h"
#include "records/surgery/LekarReceiptFile.h"
#include "records/surgery/TLekarSoubor.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

std::string FreshSurgeryDir(const std::string &name)
{
    // The folder is removed and recreated, so files left by an earlier run cannot appear in a
    // scan. The path ends in "/" so callers can append a file name.
    const std::string dir = testing_env::ProgramDir() + name + "/";
    QDir(QString::fromStdString(dir)).removeRecursively();
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

void WriteSurgeryLines(const std::string &path, const std::vector<std::string> &lines, int mode = 1)
{
    // The mode byte goes to TDataStream unchanged. The "masked" case writes with mode 0, and the
    // list then reads no key from it.
    TDataStream stream(path, static_cast<std::uint8_t>(mode));
    stream.OpenWrite();
    for (const std::string &line : lines)
        stream.WriteLine(line);
    stream.Close();
}

std::vector<std::string> Head(const std::vector<std::string> &start, const std::vector<std::string> &end,
                              const std::vector<std::string> &read)
{
    // Receipt file layout: the "LEKARZURNAL1" marker, then the start as day, month, year, hour,
    // minute; the end in the same order; the read time with seconds added; then "0", "0" and
    // "KONECZURNALU".
    std::vector<std::string> lines = {"LEKARZURNAL1"};
    lines.insert(lines.end(), start.begin(), start.end());
    lines.insert(lines.end(), end.begin(), end.end());
    lines.insert(lines.end(), read.begin(), read.end());
    lines.insert(lines.end(), {"0", "0", "KONECZURNALU"});
    return lines;
}

double Day(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    // Gives the closure_time value for a date and time, so expectations compare as doubles.
    return closure_time::FromDateTime(QDate(y, m, d), QTime(h, mi, s));
}

class SurgeryFilesTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
};

TEST_F(SurgeryFilesTest, ReceiptFileHeadAsTheListReadsIt)
{
    const std::string dir = FreshSurgeryDir("lekar-head");
    const std::vector<std::string> start = {"15", "3", "2008", "9", "5"};
    const std::vector<std::string> end = {"16", "3", "2008", "18", "30"};
    const std::vector<std::string> read = {"17", "3", "2008", "14", "29", "7"};
    const struct {
        const char *name;
        std::vector<std::string> lines;
        int mode;
        const char *key;
        double start, end, read;
    } cases[] = {
        {"valid", Head(start, end, read), 1, "200803150905", Day(2008, 3, 15, 9, 5), Day(2008, 3, 16, 18, 30),
         Day(2008, 3, 17, 14, 29, 7)},
        // Listed, from the epoch, under a key of the numbers as written; the end takes the start.
        {"month 13", Head({"15", "13", "2008", "9", "5"}, {"31", "2", "2008", "1", "1"}, read), 1,
         "200813150905", 0, 0, Day(2008, 3, 17, 14, 29, 7)},
        {"bad end", Head(start, {"1", "1", "2008", "24", "0"}, {"1", "1", "2008", "0", "0", "60"}), 1,
         "200803150905", Day(2008, 3, 15, 9, 5), Day(2008, 3, 15, 9, 5), 0},
        {"wrong first line", {"ZURNALZEFAMANAGERSOUBOR2", "15", "3", "2008", "9", "5"}, 1, "", 0, 0, 0},
        {"not a number", Head({"15", "3", "2008", "9x", "5"}, end, read), 1, "", 0, 0, 0},
        {"short", {"LEKARZURNAL1", "15", "3", "2008", "9", "5", "16", "3"}, 1, "", 0, 0, 0},
        {"masked", Head(start, end, read), 0, "", 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + c.name + ".bin";
        WriteSurgeryLines(path, c.lines, c.mode);
        const TLekarSoubor file(path);
        EXPECT_EQ(file.FileName, path);
        EXPECT_EQ(file.Key, c.key);
        if (!file.Key.empty()) {
            EXPECT_DOUBLE_EQ(file.PeriodStart, c.start);
            EXPECT_DOUBLE_EQ(file.PeriodEnd, c.end);
            EXPECT_DOUBLE_EQ(file.ReadTime, c.read);
        }
    }
    // A file that does not exist also yields an empty key.
    EXPECT_EQ(TLekarSoubor(dir + "missing.bin").Key, "");
}

TEST_F(SurgeryFilesTest, PeriodTestsIncludeBothEnds)
{
    TLekarSoubor file;
    file.PeriodStart = Day(2008, 3, 15, 9, 5);
    file.PeriodEnd = Day(2008, 3, 16, 18, 30);
    const int s = TLekarSoubor::MinuteOf(file.PeriodStart);
    const int e = TLekarSoubor::MinuteOf(file.PeriodEnd);
    // 15.3. 9:05 to 16.3. 18:30 is 33 h 25 min, that is 2005 minutes.
    EXPECT_EQ(e - s, 24 * 60 + 9 * 60 + 25);
    const struct {
        int from, to;
        bool overlaps, within;
    } cases[] = {
        {s, e, true, true},          {s - 10, s, true, false},    {e, e + 10, true, false},
        {s - 10, s - 1, false, false}, {e + 1, e + 10, false, false}, {s + 1, e, true, false},
        {s, e - 1, true, false},     {s - 1, e + 1, true, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(file.OverlapsPeriod(c.from, c.to), c.overlaps) << c.from - s << " " << c.to - e;
        EXPECT_EQ(file.WithinPeriod(c.from, c.to), c.within) << c.from - s << " " << c.to - e;
    }
    // A value a hair below a minute still counts as that minute.
    EXPECT_EQ(TLekarSoubor::MinuteOf(file.PeriodStart - 1e-9), s);
}

TEST_F(SurgeryFilesTest, ScanListsReceiptFilesSortedByKey)
{
    const std::string dir = FreshSurgeryDir("lekar-scan");
    const std::vector<std::string> read = {"1", "4", "2008", "10", "0", "0"};
    // Only ".bin" files whose name starts with "Uctenky_" in any letter case are listed. The
    // damaged file (no key), "Zaloha_" and the ".txt" file are left out. File names do not decide
    // the order: the key from the start inside the file does. The two files sharing key
    // 200801010800 keep UCTENKY_ before uctenky_x.
    WriteSurgeryLines(dir + "Uctenky_20080401_100000.bin",
                      Head({"1", "3", "2008", "8", "0"}, {"31", "3", "2008", "9", "0"}, read));
    WriteSurgeryLines(dir + "UCTENKY_20080201_100000.BIN",
                      Head({"1", "1", "2008", "8", "0"}, {"31", "1", "2008", "9", "0"}, read));
    WriteSurgeryLines(dir + "uctenky_x.bin",
                      Head({"1", "1", "2008", "8", "0"}, {"2", "1", "2008", "9", "0"}, read));
    WriteSurgeryLines(dir + "Uctenky_damaged.bin", {"LEKARZURNAL1", "1"});
    WriteSurgeryLines(dir + "Zaloha_20080401.bin",
                      Head({"1", "2", "2008", "8", "0"}, {"2", "2", "2008", "9", "0"}, read));
    WriteSurgeryLines(dir + "Uctenky_20080401.txt",
                      Head({"1", "2", "2008", "8", "0"}, {"2", "2", "2008", "9", "0"}, read));
    const std::vector<TLekarSoubor> files = LekarFileList::Scan(dir);
    std::vector<std::pair<std::string, std::string>> got;
    for (const TLekarSoubor &f : files)
        got.emplace_back(f.Key, QFileInfo(QString::fromStdString(f.FileName)).fileName().toStdString());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"200801010800", "UCTENKY_20080201_100000.BIN"},
        {"200801010800", "uctenky_x.bin"},
        {"200803010800", "Uctenky_20080401_100000.bin"},
    };
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(LekarFileList::Scan(dir + "missing/").empty());
}

TEST_F(SurgeryFilesTest, GridRowsAlignTheDates)
{
    // An empty list still yields one empty grid row.
    EXPECT_EQ(LekarFileList::GridRows({}), std::vector<LekarFileList::GridRow>{LekarFileList::GridRow{}});
    TLekarSoubor a;
    a.PeriodStart = Day(2008, 3, 5, 9, 5);
    a.PeriodEnd = Day(2008, 3, 16, 18, 30);
    a.ReadTime = Day(2008, 3, 17, 14, 29, 7);
    TLekarSoubor b; // an impossible start: the epoch, a date alone
    b.ReadTime = Day(2008, 4, 1);
    // Rows are numbered from 1. Day, month and hour are padded with a space to width two. A value
    // with no time of day prints as a date alone. A start or end of 0 prints the epoch date
    // 30.12.1899.
    const std::vector<LekarFileList::GridRow> expected = {
        {"1", " 5. 3.2008  9:05:00", "16. 3.2008 18:30:00", "17. 3.2008 14:29:07"},
        {"2", "30.12.1899", "30.12.1899", " 1. 4.2008"},
    };
    EXPECT_EQ(LekarFileList::GridRows({a, b}), expected);
}

TEST_F(SurgeryFilesTest, PeriodFromTheReceiptStamps)
{
    auto set = NewSet("ECR 22T/24T", false);
    TSoubor &journal = *set->GetSoubor(87);
    // Journal 87 gets one row per record, in the form "n|record|1|".
    const auto fill = [&](const std::vector<std::string> &records) {
        journal.ClearRows();
        for (size_t i = 0; i < records.size(); ++i)
            journal.AddRow(-1, std::to_string(i + 1) + "|" + records[i] + "|1|");
    };
    using Stamp = LekarReceiptFile::Stamp;
    // Only records starting with "80" count as stamps, so rows starting with "40" or "05" give no
    // period.
    fill({"4000000000000001", "0500000000012345"});
    EXPECT_FALSE(LekarReceiptFile::PeriodOf(journal).has_value());
    // One stamp: start and end alike; the year is two digits after 2000.
    fill({"4000000000000001", "80080315001429", "4000000000000002"});
    ASSERT_TRUE(LekarReceiptFile::PeriodOf(journal).has_value());
    EXPECT_EQ(LekarReceiptFile::PeriodOf(journal)->Start, (Stamp{15, 3, 2008, 14, 29}));
    EXPECT_EQ(LekarReceiptFile::PeriodOf(journal)->End, (Stamp{15, 3, 2008, 14, 29}));
    // Start is the first stamp and End the last one in row order, not the earliest and latest.
    // Here the start falls in 2099 and the end in 2008.
    fill({"80991231002359", "4000000000000001", "80000101000000", "80080316001805"});
    EXPECT_EQ(LekarReceiptFile::PeriodOf(journal)->Start, (Stamp{31, 12, 2099, 23, 59}));
    EXPECT_EQ(LekarReceiptFile::PeriodOf(journal)->End, (Stamp{16, 3, 2008, 18, 5}));
    // A short or damaged stamp reads as zeros, never past its end.
    EXPECT_EQ(LekarReceiptFile::StampOf("8008"), (Stamp{0, 0, 2008, 0, 0}));
    // Non-digit fields read as 0: "XX" gives year 2000, while the month still reads 03. "0880"
    // lacks the "80" prefix and gives no stamp.
    EXPECT_EQ(LekarReceiptFile::StampOf("80XX03"), (Stamp{0, 3, 2000, 0, 0}));
    EXPECT_FALSE(LekarReceiptFile::StampOf("0880").has_value());
}

TEST_F(SurgeryFilesTest, NameNeverReplacesAnEarlierReading)
{
    const std::string dir = FreshSurgeryDir("lekar-names");
    const QDateTime moment(QDate(2008, 3, 5), QTime(4, 2, 9));
    // The name is Uctenky_yyyymmdd_hhmmss.bin. If that file exists, "_2", then "_3", is appended
    // before ".bin" until the name is free.
    EXPECT_EQ(LekarReceiptFile::NewFileName(dir, moment), dir + "Uctenky_20080305_040209.bin");
    testing_env::WriteFile(dir + "Uctenky_20080305_040209.bin", "x");
    EXPECT_EQ(LekarReceiptFile::NewFileName(dir, moment), dir + "Uctenky_20080305_040209_2.bin");
    testing_env::WriteFile(dir + "Uctenky_20080305_040209_2.bin", "x");
    EXPECT_EQ(LekarReceiptFile::NewFileName(dir, moment), dir + "Uctenky_20080305_040209_3.bin");
}

TEST_F(SurgeryFilesTest, InsurerFileReadRules)
{
    // The lines mix "\r\n" and "\n", and the last one has no line end. Skipped lines: the blank
    // one, the one without ";", code 0, a code that is not a number, and a bare ";". Only the
    // first ";" splits, so the name may hold more. Leading zeros drop ("0201" gives 201). Negative
    // codes, empty names and repeated codes are kept in file order, and name bytes stay as
    // written.
    const std::string bytes = "111;V\xDAZP\r\n"
                              "\r\n"
                              "bez stredniku\r\n"
                              "0;nula\r\n"
                              "x;neni cislo\r\n"
                              ";\r\n"
                              "0201;VoZP;Praha\r\n"
                              "-5;Z\xE1porn\xE1\n"
                              "211;\r\n"
                              "111;Druh\xE1";
    const std::vector<Insurer> expected = {
        {111, "V\xDAZP"}, {201, "VoZP;Praha"}, {-5, "Z\xE1porn\xE1"}, {211, ""}, {111, "Druh\xE1"}};
    EXPECT_EQ(InsurerList::Parse(bytes), expected);

    const std::string dir = FreshSurgeryDir("lekar-insurers");
    InsurerList list;
    std::string cause;
    // Loading a file that does not exist fails and fills in the cause.
    EXPECT_FALSE(list.Load(InsurerList::FilePath(dir), &cause));
    EXPECT_FALSE(cause.empty());
    testing_env::WriteFile(dir + "pojistovny.txt", bytes);
    ASSERT_TRUE(list.Load(InsurerList::FilePath(dir)));
    EXPECT_EQ(list.Items, expected);
    EXPECT_EQ(list.GetInsurerName(111), "V\xDAZP"); // the first of equal codes
    EXPECT_EQ(list.GetInsurerName(-5), "Z\xE1porn\xE1");
    EXPECT_EQ(list.GetInsurerName(999), "");
}

TEST_F(SurgeryFilesTest, InsurerInsertedInCodeOrder)
{
    const std::vector<Insurer> rows = {{111, "VZP"}, {201, "VoZP"}, {201, "VoZP 2"}, {211, "ZPMV"}};
    const struct {
        Insurer added;
        const char *text;
    } cases[] = {
        {{205, "Nov\xE1"}, "111;VZP\r\n201;VoZP\r\n201;VoZP 2\r\n205;Nov\xE1\r\n211;ZPMV\r\n"},
        {{201, "T\xF8\x65t\xED"}, "111;VZP\r\n201;VoZP\r\n201;VoZP 2\r\n201;T\xF8\x65t\xED\r\n211;ZPMV\r\n"},
        {{100, "Prvn\xED"}, "100;Prvn\xED\r\n111;VZP\r\n201;VoZP\r\n201;VoZP 2\r\n211;ZPMV\r\n"},
        {{300, "Posledn\xED"}, "111;VZP\r\n201;VoZP\r\n201;VoZP 2\r\n211;ZPMV\r\n300;Posledn\xED\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InsurerList::TextWithNew(rows, c.added), c.text) << c.added.Code;
    // The blank row of an empty list is written as ";", which readers skip.
    const std::string first = InsurerList::TextWithNew({}, {111, "VZP"});
    EXPECT_EQ(first, ";\r\n111;VZP\r\n");
    EXPECT_EQ(InsurerList::Parse(first), (std::vector<Insurer>{{111, "VZP"}}));
}

TEST_F(SurgeryFilesTest, FailedInsurerSaveKeepsTheOldFile)
{
    const std::string dir = FreshSurgeryDir("lekar-insurers-save");
    const std::string path = InsurerList::FilePath(dir);
    // Saving writes exactly the given text.
    ASSERT_TRUE(InsurerList::Save(path, "111;VZP\r\n"));
    EXPECT_EQ(testing_env::ReadFile(path), "111;VZP\r\n");
    std::string cause;
    // A path in a missing folder fails with a cause, and the earlier saved file keeps its text.
    EXPECT_FALSE(InsurerList::Save(dir + "missing/pojistovny.txt", "1;A\r\n", &cause));
    EXPECT_FALSE(cause.empty());
    // A folder in the file's place is refused and stays.
    QDir().mkpath(QString::fromStdString(dir + "sub/pojistovny.txt"));
    EXPECT_FALSE(InsurerList::Save(dir + "sub/pojistovny.txt", "1;A\r\n", &cause));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(dir + "sub/pojistovny.txt")).isDir());
    EXPECT_EQ(testing_env::ReadFile(path), "111;VZP\r\n");
}

} // namespace
