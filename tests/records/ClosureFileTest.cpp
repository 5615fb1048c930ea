// Closure files: the lines as written (golden files read back with the linestream tool), the
// version test, the loading of report sections with the faults it tolerates, the file name and
// the fixed-point amounts of the reports.

#include "link/TMoneyPokladna.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureFileReader.h"
#include "records/closures/ClosureReportWriter.h"
#include "support/Cp1250Text.h"
#include "support/EnvironmentScope.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;

// The closure from the examples: register 5 on 3 February 2009 at 07:04:09.
TMoneyUzaverka Closure(uint32_t number = 5)
{
    // The four trailing fields stay zero. Only the number and the date-time reach ClosureFileName,
    // which, by the name test below, writes the number with at least two digits and the moment as
    // yymmdd_hhmmss.
    return TMoneyUzaverka{number, closure_time::FromDateTime(QDate(2009, 2, 3), QTime(7, 4, 9)), 0, 0, 0, 0};
}

// A journal record that decodes to a single text.
constexpr const char *PluRecord = "0500000000125000000010000000000000012302";

// Builds a set shaped as the reports make theirs. It holds two rows of the financial file, one of
// its neighbour, pluRows PLU rows and one row of file 83, plus files 31 and 87 where the model's
// set has them.
std::unique_ptr<TSoubory> ClosureSet(const std::string &model, bool fiscal, bool period, int pluRows)
{
    auto set = NewSet(model, fiscal);
    // Periodic report rows go to the file numbered one above the daily one. A daily closure fills
    // 70, 72 and 74, and a periodic one fills 71, 73 and 75.
    const int offset = period ? 1 : 0;
    set->GetSoubor(70 + offset)->AddRow(-1, "3|4|1234567|");
    set->GetSoubor(70 + offset)->AddRow(-1, "1|2|500|");
    set->GetSoubor(72 + offset)->AddRow(-1, "1|12345|7|");
    // Each row gets its own amount (100, 101, ...), so a read-back that lost, doubled or reordered
    // rows fails the row-by-row comparison.
    for (int i = 0; i < pluRows; ++i)
        set->GetSoubor(74 + offset)->AddRow(-1, "1|x|" + std::to_string(100 + i) + "|");
    set->GetSoubor(83)->AddRow(-1, "8|0|1|");
    // GetSoubor gives null when the set has no file of that number. So files 31 and 87 are filled
    // only for the model and fiscal mode that carry them.
    if (TSoubor *file31 = set->GetSoubor(31)) {
        // The row holds a Czech letter, passed through Cp, so the golden file also checks how
        // non-ASCII text is written.
        file31->AddRow(-1, Cp("1|DIČ: CZ12345678|"));
        file31->AddRow(-1, "2|DKP: 0001|");
    }
    if (TSoubor *file87 = set->GetSoubor(87))
        file87->AddRow(-1, std::string("1|") + PluRecord + "|");
    return set;
}

// Register 5, the same number as the default Closure(), so the entry and the closure describe one
// register.
TMoneyPokladna Entry(const std::string &model, bool fiscal, bool period)
{
    TMoneyPokladna entry;
    entry.Number = 5;
    entry.Name = Cp("Pokladna u vchodu");
    entry.Type = model;
    entry.Fiskal = fiscal;
    entry.Period = period;
    return entry;
}

// Lines of a line-stream file as the linestream tool prints them (UTF-8).
Lines ClosureLinestreamDecode(const std::string &path)
{
    // Runs the linestream tool from the build's bin folder, so the written file is checked by an
    // independent decoder rather than by the reader under test.
    QProcess tool;
    tool.start(QStringLiteral(VITM_BINARY_DIR "/bin/linestream"),
               {QStringLiteral("decode"), QString::fromStdString(path)});
    // EXPECT rather than ASSERT, so a slow or failing tool still returns whatever it printed and
    // the golden comparison shows the difference.
    EXPECT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    Lines lines;
    for (const QByteArray &line : tool.readAllStandardOutput().split('\n'))
        lines.push_back(line.toStdString());
    // Splitting output that ends in '\n' leaves one empty element at the end; dropping it keeps
    // the count equal to the golden file's lines.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Splits the golden file on '\n' without adding an empty last line. For example, "a\nb\n" gives
// {"a", "b"}, and "a\nb" gives the same, because at npos the rest is taken and start jumps to the
// end.
Lines GoldenLines(const std::string &name)
{
    const std::string text =
        testing_env::ReadFile(testing_env::SourcePath("tests/records/data/closures/" + name));
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The mode goes to TDataStream unchanged. In the version test, mode 1 turns a MONEYUZAVERKA2
// header from version 2 into version 3.
void WriteClosureLines(const std::string &path, const Lines &lines, std::uint8_t mode)
{
    TDataStream stream(path, mode);
    stream.OpenWrite();
    for (const std::string &line : lines)
        stream.WriteLine(line);
    stream.Close();
}

class ClosureFileTest : public ::testing::Test {
protected:
    // Every test of the fixture runs under language base 12000, whose messages the expectations
    // spell in Czech.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // m_folder ends in '/', because ClosureFileName appends "Uzaverky/..." directly, as the
        // "/p/" cases show. The Uzaverky subfolder is made before each test because every closure
        // file goes inside it.
        m_folder = m_dir.path().toStdString() + "/";
        QDir().mkpath(QString::fromStdString(m_folder + "Uzaverky"));
    }
    std::string Path(const std::string &name) const { return m_folder + name; }

    QTemporaryDir m_dir;
    std::string m_folder;
};

} // namespace

TEST(ClosureFileName, RegisterDateAndTime)
{
    EXPECT_EQ(ClosureFileName(Closure(5), "/p/"), "/p/Uzaverky/P05_090203_070409.uzv");
    // A three-digit register number is written whole, not cut to two digits.
    EXPECT_EQ(ClosureFileName(Closure(123), "/p/"), "/p/Uzaverky/P123_090203_070409.uzv");
    TMoneyUzaverka late = Closure(7);
    // Adds 0.4 ms (0.4 / 86400000 of a day) to the last second of the year. The name still shows
    // 235959, so a fraction of a second never rounds the name into the next day.
    late.DateTime = closure_time::FromDateTime(QDate(2010, 12, 31), QTime(23, 59, 59)) + 0.4 / 86400000;
    EXPECT_EQ(ClosureFileName(late, "/p/"), "/p/Uzaverky/P07_101231_235959.uzv");
}

// Each kind of closure file, line for line against its golden file, and its sections read
// back into a set made as the reports make theirs.
TEST_F(ClosureFileTest, WrittenLinesAndReadBack)
{
    struct Case {
        const char *golden;
        const char *model;
        bool fiscal;
        bool period;
        // Passed to SaveClosureReports as its journal flag.
        bool journale;
        int pluRows;
        int version;
    };
    // Only the fiscal closure is expected to produce a version 3 file; the others are version 2.
    const Case cases[] = {
        {"daily.txt", "ECR 707T/707TF", false, false, true, 0, 2},
        {"periodic.txt", "ECR 707T/707TF", false, true, false, 2, 2},
        {"fiscal.txt", "ECR 707T/707TF", true, false, true, 1, 3},
        {"no-journal-model.txt", "ECR 815", false, false, true, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        const auto set = ClosureSet(c.model, c.fiscal, c.period, c.pluRows);
        const TMoneyPokladna entry = Entry(c.model, c.fiscal, c.period);
        int pumped = 0;
        // The callback counts how often the writer calls back while it writes rows.
        ASSERT_TRUE(SaveClosureReports(*set, entry, Closure(), c.journale, m_folder, [&] { ++pumped; }));
        const std::string path = ClosureFileName(Closure(), m_folder);
        const Lines lines = ClosureLinestreamDecode(path);
        // With VITM_WRITE_GOLDEN set, the golden file is overwritten with the tool's output first,
        // so the comparison below then passes by construction.
        if (qEnvironmentVariableIsSet("VITM_WRITE_GOLDEN")) {
            QFile out(
                QString::fromStdString(testing_env::SourcePath("tests/records/data/closures/") + c.golden));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            for (const std::string &line : lines)
                out.write((line + "\n").c_str());
        }
        EXPECT_EQ(lines, GoldenLines(c.golden));
        // This is only a lower bound. The periodic case with two PLU rows, for example, needs at
        // least five calls.
        EXPECT_GE(pumped, 3 + c.pluRows) << "the window breathes before every row";
        EXPECT_EQ(ClosureFileReader::DetectFileVersion(path), c.version);

        TSoubory reportSet;
        // The reading set starts from the descriptions alone, not from ClosureSet, so every row
        // compared below came from the file.
        reportSet.LoadDescriptions();
        const ClosureFileReader::Result result = ClosureFileReader::LoadClosureFile(path, reportSet);
        EXPECT_TRUE(result.Ok()) << result.Error;
        EXPECT_EQ(result.Version, c.version);
        // Every case expects exactly six sections. Each section's rows are compared by their first
        // text with the set the writer took them from, which must hold the same file number.
        ASSERT_EQ(result.Sections.size(), 6u);
        for (const ClosureFileReader::Section &section : result.Sections) {
            SCOPED_TRACE(section.FileNumber);
            const TSoubor &written = *set->GetSoubor(section.FileNumber);
            const TSoubor &read = *reportSet.GetSoubor(section.FileNumber);
            ASSERT_EQ(read.RowCount(), written.RowCount());
            for (int i = 0; i < read.RowCount(); ++i)
                EXPECT_EQ(read.Row(i).GetText(0), written.Row(i).GetText(0));
        }
    }
}

TEST_F(ClosureFileTest, VersionOfAFile)
{
    struct Case {
        const char *name;
        Lines lines;
        int mode;
        int version;
    };
    const Case cases[] = {
        {"v3", {"MONEYUZAVERKA2", "t"}, 1, 3},
        {"v2", {"MONEYUZAVERKA2", "t"}, 0, 2},
        {"v1", {"MONEYUZAVERKA", "t"}, 0, 1},
        {"v1 enciphered is no closure file", {"MONEYUZAVERKA", "t"}, 1, 0},
        {"journal file", {"ZURNALZEFAMANAGERSOUBOR2"}, 0, 0},
        {"sent-PLU file", {"MONEYPLUFILE", "LASTPLU"}, 0, 0},
        {"missing", {}, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".uzv");
        // Mode -1 writes nothing, so the "missing" case probes a path that does not exist.
        if (c.mode >= 0)
            WriteClosureLines(path, c.lines, static_cast<std::uint8_t>(c.mode));
        EXPECT_EQ(ClosureFileReader::DetectFileVersion(path), c.version);
    }
    // The right header written as plain CRLF text, not through TDataStream, is still version 0.
    // Detection depends on how the stream stores the line, not just on its text.
    testing_env::WriteFile(Path("text.uzv"), "MONEYUZAVERKA2\r\n");
    EXPECT_EQ(ClosureFileReader::DetectFileVersion(Path("text.uzv")), 0);

    TSoubory set;
    const ClosureFileReader::Result result = ClosureFileReader::LoadClosureFile(Path("text.uzv"), set);
    EXPECT_EQ(result.Version, 0);
    // A version 0 load has its message built from the not-in-format text around the path.
    EXPECT_EQ(ClosureFileReader::Message(result),
              Cp("Soubor \"") + Path("text.uzv") + Cp("\" není ve správném formátu."));
}

// Where loading stops, and what an error keeps.
TEST_F(ClosureFileTest, LoadingStopsAndKeepsEarlierRows)
{
    // Finds the lowest file number the default set lacks. If files 1 to k exist, lacking ends at k
    // + 1.
    TSoubory probe;
    int lacking = 1;
    while (probe.GetSoubor(lacking))
        ++lacking;
    const std::string missingFile = "~FILE" + std::to_string(lacking);

    // A section is its ~FILE mark, a name, a column count followed by that many lines, a row count
    // and the rows. Section 70 has two column lines and one row; section 72 has none and two rows.
    const Lines section70 = {"~FILE70", "Fin", "2", "a", "b", "1", "3|4|100|"};
    const Lines section72 = {"~FILE72", "Odd", "0", "2", "1|2|3|", "4|5|6|"};
    auto file = [&](std::vector<Lines> parts) {
        // Header and title written in mode 0, so each file is version 2.
        Lines lines = {"MONEYUZAVERKA2", "title"};
        for (const Lines &part : parts)
            lines.insert(lines.end(), part.begin(), part.end());
        return lines;
    };
    struct Case {
        const char *name;
        Lines lines;
        int rows70;
        int rows72;
        bool error;
    };
    const Case cases[] = {
        {"both sections", file({section70, section72, {"~FILE0"}}), 1, 2, false},
        {"end mark first", file({{"~FILE0"}, section70}), 0, 0, false},
        {"journal ends the walk", file({section70, {"~ZURNAL", "KONECZURNALU"}, section72, {"~FILE0"}}), 1, 0,
         false},
        {"obliged subject ends it", file({section70, {"~POVSUBJEKT", "x", "1", "", "0"}, section72}), 1, 0,
         false},
        {"a file the set lacks", file({section70, {missingFile, "X", "0", "0"}, section72, {"~FILE0"}}), 1, 0,
         false},
        {"~FILE with no number", file({{"~FILEx"}, section70}), 0, 0, false},
        {"cut inside the rows", file({section70, {"~FILE72", "Odd", "0", "3", "1|2|3|"}}), 1, 1, true},
        {"no end mark", file({section70}), 1, 0, true},
        {"negative count", file({section70, {"~FILE72", "Odd", "0", "-1", "1|2|3|"}}), 1, 0, true},
        {"count not whole", file({section70, {"~FILE72", "Odd", "0", "2.5", "1|2|3|"}}), 1, 0, true},
        {"huge count", file({section70, {"~FILE72", "Odd", "0", "2147483647", "1|2|3|"}}), 1, 1, true},
        {"column count not a number", file({{"~FILE70", "Fin", "x"}}), 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("load.uzv");
        WriteClosureLines(path, c.lines, 0);
        TSoubory set;
        const ClosureFileReader::Result result = ClosureFileReader::LoadClosureFile(path, set);
        // Rows read before the stop stay in the set even when the result is an error.
        EXPECT_EQ(set.GetSoubor(70)->RowCount(), c.rows70);
        EXPECT_EQ(set.GetSoubor(72)->RowCount(), c.rows72);
        EXPECT_EQ(!result.Ok(), c.error) << result.Error;
        if (c.error) {
            // An rfind at position 0 that returns 0 checks that the message starts with the Czech
            // error prefix.
            EXPECT_EQ(ClosureFileReader::Message(result).rfind(
                          Cp("Při načítání finančních zpráv došlo k chybě: "), 0),
                      0u);
        }
    }
}

// The reading errors a window shows, in English and German.
TEST_F(ClosureFileTest, ReadingErrorsSpeakTheUsersLanguage)
{
    // Puts the path in place of the first "%s" of the translated template.
    const auto Filled = [](const char *text, const std::string &path) {
        std::string filled = Cp(text);
        return filled.replace(filled.find("%s"), 2, path);
    };
    const struct {
        int base;
        const char *format, *count;
    } cases[] = {
        {27000, "The file \"%s\" is not in the right format.",
         "Loading the financial reports failed: \"2.5\" is not a valid number of rows (file \"%s\")."},
        {51000, "Die Datei \"%s\" hat nicht das richtige Format.",
         "Beim Laden der Finanzberichte ist ein Fehler aufgetreten: \"2.5\" ist keine gültige Zeilenzahl (Datei "
         "\"%s\")."},
    };
    testing_env::WriteFile(Path("text.uzv"), "MONEYUZAVERKA2\r\n");
    // "2.5" as a row count is the error whose message is checked in each language.
    WriteClosureLines(Path("count.uzv"), {"MONEYUZAVERKA2", "title", "~FILE72", "Odd", "0", "2.5", "1|2|3|"}, 0);
    for (const auto &c : cases) {
        // Bases 27000 and 51000 give the English and German texts of the cases.
        LanguageScope language(c.base);
        TSoubory set;
        const auto notClosure = ClosureFileReader::LoadClosureFile(Path("text.uzv"), set);
        EXPECT_EQ(ClosureFileReader::Message(notClosure),
                  Filled(c.format, Path("text.uzv")));
        // The same set is reused after the first load failed. The second message still names only
        // its own file.
        const auto badCount = ClosureFileReader::LoadClosureFile(Path("count.uzv"), set);
        EXPECT_EQ(ClosureFileReader::Message(badCount),
                  Filled(c.count, Path("count.uzv")));
    }
}

// A write that fails at any point leaves no closure file and logs why.
TEST_F(ClosureFileTest, FailedWriteLeavesNoFile)
{
    QTemporaryDir programDir;
    EnvironmentScope programFolder("VITM_PROGRAM_DIR", programDir.path().toUtf8());
    // Three PLU rows make sure the write is still running when the callback throws on its fourth
    // call.
    const auto set = ClosureSet("ECR 707T/707TF", false, false, 3);
    const TMoneyPokladna entry = Entry("ECR 707T/707TF", false, false);

    int rows = 0;
    // The exception from the callback must not escape. SaveClosureReports reports it by returning
    // false.
    EXPECT_FALSE(SaveClosureReports(*set, entry, Closure(), true, m_folder, [&] {
        if (++rows == 4)
            throw std::runtime_error("disk gone");
    }));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ClosureFileName(Closure(), m_folder))));
    // Not only the final name but any temporary file must be gone, so the whole folder is checked
    // for emptiness.
    EXPECT_TRUE(QDir(QString::fromStdString(m_folder + "Uzaverky")).isEmpty()) << "no temporary file is left";

    // A base folder that does not exist, with no Uzaverky inside, makes the save fail without any
    // throwing callback.
    const std::string noFolder = m_folder + "elsewhere/";
    EXPECT_FALSE(SaveClosureReports(*set, entry, Closure(), true, noFolder));

    const std::string log = testing_env::ReadFile(AppLogFileName());
    const std::string line = Cp("!!! Při ukládání souboru z aktuálními finančními zprávami došlo k chybě: ");
    EXPECT_NE(log.find(line + "disk gone"), std::string::npos) << log;
    // Different first and last positions of the log line prove it was written at least twice, once
    // for each failed save.
    EXPECT_NE(log.rfind(line), log.find(line)) << "both failures logged";
}

TEST(FormatFixed, DecimalsAndSeparator)
{
    LanguageScope czech(12000);
    struct Case {
        int decimals;
        double value;
        const char *text;
    };
    const Case cases[] = {
        {2, 1234.5, "1234,50"},
        {2, 0, "0,00"},
        {2, 1.005, "1,01"},
        {2, -12.345, "-12,35"},
        {3, -0.0004, "0,000"},
        {0, 2.5, "3"},
        {0, -2.5, "-3"},
        {2, 0.995, "1,00"},
        {2, 99999.999, "100000,00"},
        {3, 1e-7, "0,000"},
        {2, 123456789012.345, "123456789012,35"},
        {2, 1e15, "1000000000000000,00"},
        {1, 0.05, "0,1"},
        {2, 0.004999, "0,00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFixed(c.decimals, c.value), c.text) << c.decimals << " " << c.value;
    // The UI language's separator, whatever the system's locale.
    const struct {
        int base;
        const char *text;
    } languages[] = {{27000, "3.14"}, {39000, "3,14"}, {51000, "3,14"}};
    for (const auto &l : languages) {
        LanguageScope language(l.base);
        EXPECT_EQ(FormatFixed(2, 3.14159), l.text) << l.base;
    }
}
