// The unattended closure over a scripted register: the reset plan, the tries of a table read
// and of a reset, the PLU names of step 7 and the order of a whole run.

#include "records/closures/ClosureRunner.h"
#include "link/TMoneyPokladna.h"
#include "link/TNastaveni.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/FileLock.h"
#include "records/ClosureRunnerFakes.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/closures/InterruptedClosures.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/DbfTable.h"
#include "records/exchange/MoneyImportTemplate.h"
#include "records/exchange/MoneyImportWriter.h"
#include "support/FileBytes.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>

using namespace closure_test;

namespace {

// Turns a plan into its reset codes, negated where the reset is skipped because its report was not
// read, so each case can state the whole plan as one vector. For example, a reset 10 planned with
// UnreadFile 79 becomes -10.
std::vector<int> Codes(const std::vector<PlannedReset> &plan)
{
    std::vector<int> codes;
    for (const PlannedReset &reset : plan)
        codes.push_back(reset.UnreadFile ? -reset.Code : reset.Code);
    return codes;
}

} // namespace

// Each case gives the register's settings and the files left unread, and the reset codes the plan
// must hold in order. Read together, the cases show the mapping: a daily run resets 3, 5, 7, 10
// and 14, and a periodic run resets 4, 6, 8, 11 and 14. Journal reset 17 appears only on a model
// with a journal, and on a fiscal register only after the journal was read.
TEST(ClosureResetPlan, ResetsByRegisterSettingsAndUnreadReports)
{
    // The flags follow ResetPlanInput's fields in order: fiscal register, periodic run, financial
    // report reset, journal read, journal reset, and a model that has a journal. unread holds the
    // numbers of the report files that were not read.
    struct Case {
        const char *what;
        bool fiscal, period, resetFin, journale, resetJournale, journalModel;
        std::vector<int> unread;
        std::vector<int> expected; // negative: skipped for an unread report
    };
    // The unread cases tie each report to the reset it blocks: 79 blocks 10 (daily only), 80
    // blocks 11, 83 blocks 14 and 87 blocks 17. Files 77 and 79 in a periodic run block nothing.
    // Expected resets that are skipped still appear in the plan, negated, and keep their place.
    const std::vector<Case> cases = {
        {"daily, financial report reset", false, false, true, false, false, false, {}, {3, 5, 7, 10, 14}},
        {"periodic, financial report reset", false, true, true, false, false, false, {}, {4, 6, 8, 11, 14}},
        {"daily, financial report kept", false, false, false, false, false, false, {}, {5, 7, 10, 14}},
        {"fiscal daily: its Z1 is never reset", true, false, true, false, false, false, {}, {5, 7, 10, 14}},
        {"fiscal periodic", true, true, true, false, false, false, {}, {4, 6, 8, 11, 14}},
        {"fiscal periodic, financial report kept", true, true, false, false, false, false, {}, {6, 8, 11, 14}},
        {"fiscal journal read and reset", true, false, false, true, true, true, {}, {5, 7, 10, 14, 17}},
        {"fiscal journal not read: kept", true, false, false, false, true, true, {}, {5, 7, 10, 14}},
        {"non-fiscal journal reset without reading", false, false, false, false, true, true, {}, {5, 7, 10, 14, 17}},
        {"journal reset on a model without journal", false, false, false, true, true, false, {}, {5, 7, 10, 14}},
        {"journal kept", false, false, false, true, false, true, {}, {5, 7, 10, 14}},
        {"unread clerk report, file 83 and journal", false, false, false, true, true, true, {79, 83, 87},
         {5, 7, -10, -14, -17}},
        {"periodic: the daily clerk report does not count", false, true, false, false, false, false, {79},
         {6, 8, 11, 14}},
        {"periodic clerk report unread", false, true, false, false, false, false, {80}, {6, 8, -11, 14}},
        {"an unread link-PLU report resets all", false, false, true, false, false, false, {77}, {3, 5, 7, 10, 14}},
    };
    for (const Case &c : cases) {
        // Aggregate initialisation, so the order of the case's fields must match ResetPlanInput's
        // declaration order.
        ResetPlanInput input{c.fiscal, c.period, c.resetFin, c.journale, c.resetJournale, c.journalModel, c.unread};
        EXPECT_EQ(Codes(ResetPlan(input)), c.expected) << c.what;
    }
    // With every flag false the plan is the daily one with the financial report kept, {5, 7, 10,
    // 14}. plan[3] is therefore reset 14, and with file 83 unread it must carry 83 as its unread
    // file.
    ResetPlanInput input;
    input.UnreadFiles = {83};
    const std::vector<PlannedReset> plan = ResetPlan(input);
    EXPECT_EQ(plan[3], (PlannedReset{14, 83}));
}

namespace {

// Each test gets a fresh temporary folder holding Import, Export and the import template, a
// register set with a scripted link, and a register entry numbered 5 with IRC 7. State shared by
// several runs of one test lives only in that folder and in the fakes, since Runner builds a new
// ClosureRunner for each call.
class ClosureRunnerTest : public ::testing::Test {
protected:
    // The scope lives as long as the fixture, so every run a test starts stays inside it.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // A fixed time: the 070409 in the expected closure and table file names comes from the
        // 7:04:09 here. The fake clock moves only by waits, so a run with no retries and no modem
        // keeps this second.
        m_clock.Time = QDateTime(QDate(2009, 2, 3), QTime(7, 4, 9));
        // SetUp is also called again inside the loops of table-driven tests on the same fixture
        // object, so the recorded waits must be dropped here.
        m_clock.Waits.clear();
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder, so
        // each repeated SetUp starts from an empty folder.
        m_dir = std::make_unique<QTemporaryDir>();
        // The trailing slash lets paths be built by plain concatenation, such as m_folder +
        // "Uzaverky.bin".
        m_folder = m_dir->path().toStdString() + "/";
        QDir(m_dir->path()).mkdir(QStringLiteral("Import"));
        QDir(m_dir->path()).mkdir(QStringLiteral("Export"));
        std::string error;
        // The runner needs this template to write the import table; one case of the failure test
        // deletes it to make the run fail.
        ASSERT_TRUE(WriteMoneyImportTemplate(m_folder + "MoneyImp.bin", &error)) << error;
        // Non-fiscal by default; a test that needs a fiscal register calls MakeSet again before
        // building its runner.
        MakeSet("ECR 512T/512TF", false);
        m_entry.Number = 5;
        m_entry.Name = Cp("Bar U Lípy");
        // The link records each request's Irc, and the table read test expects this 7 there.
        m_entry.IRC = 7;
        m_entry.Import = platform::Path(m_folder + "Import");
        m_entry.Export = platform::Path(m_folder + "Export");
    }

    void MakeSet(const std::string &model, bool fiscal)
    {
        // The link must be rebuilt with the set, because ScriptedLink keeps a reference to the set
        // to recognise journal copies. The old set is destroyed by this assignment, so keeping the
        // old link would leave that reference dangling.
        m_set = NewSet(model, fiscal);
        m_entry.Type = model;
        m_entry.Fiskal = fiscal;
        m_link = std::make_unique<ScriptedLink>(*m_set);
    }

    ClosureRunner Runner()
    {
        // Log converts each text from code page 1250 to UTF-8 so tests compare it with plain
        // string literals. The other callbacks only record that they were called, and with what.
        ClosureRunnerPorts ports;
        ports.Clock = &m_clock;
        ports.Link = m_link.get();
        ports.Progress = &m_progress;
        ports.Log = [this](const std::string &tag, const std::string &text) { m_log.push_back({tag, Utf8(text)}); };
        ports.CommLog = [this](const std::string &text) { m_commLog.push_back(text); };
        ports.SetClosureRunning = [this](bool running) { m_running.push_back(running); };
        ports.UpdatePlu = [this] { ++m_pluUpdates; };
        // A new runner each time, so tests that run two closures one after the other share nothing
        // through the runner itself.
        return ClosureRunner(m_settings, m_entry, *m_set, platform::Path(m_folder), std::move(ports));
    }

    // Writes the list of sale codes the program has sent to the register. A code sold but missing
    // from this list is what the run reports as an unknown PLU.
    void SendPlu(const std::vector<std::string> &codes)
    {
        TMoneyPLUList list;
        for (const std::string &code : codes) {
            TMoneyPLU plu;
            plu.SaleCode = code;
            list.Add(plu);
        }
        list.SaveToFile(SentPluFileName(m_entry));
    }

    // The closure index read back from the folder; a read failure fails the test inside
    // ReadClosureIndex.
    std::vector<TMoneyUzaverka> Index() const { return ReadClosureIndex(m_folder); }

    // A sale of a sent PLU, with OZBOZI.DBF and a table kept in the closure's second already in
    // the import folder; returns that folder with '/'.
    QString SaleBesideTablesOfItsSecond(const QByteArray &kept)
    {
        // One PLU-report row, and its code 100 has been sent. The row reads
        // index|name|amount|code|quantity, with an amount of 1500 and a quantity of 1.000.
        SendPlu({"100"});
        m_link->Rows["F74"] = {"1||1500|100|1.000|"};
        const QString import = platform::PathToQ(m_entry.Import) + QLatin1Char('/');
        // A table already booked from an earlier closure, which the runner must keep under another
        // name before its own table can take OZBOZI.DBF.
        WriteBytes(import + QStringLiteral("OZBOZI.DBF"), "booked before");
        // The name a kept table would get for this closure's second, already taken, so keeping the
        // booked table needs the next free name.
        WriteBytes(import + QStringLiteral("OZBOZI_20090203070409.DBF"), kept);
        return import;
    }

    // The texts of the lines logged with the error tag "!!!", in order.
    std::vector<std::string> Errors() const { return ErrorTexts(m_log); }

    // Owned through pointers so that SetUp can replace the folder, the set and the link on every
    // call.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_folder;
    std::unique_ptr<TSoubory> m_set;
    std::unique_ptr<ScriptedLink> m_link;
    TNastaveni m_settings;
    TMoneyPokladna m_entry;
    // Starts with a null time; SetUp sets the real time before any run.
    FakeClock m_clock{QDateTime()};
    RecordingProgress m_progress;
    std::vector<LogLine> m_log;
    std::vector<std::string> m_commLog;
    // One entry per SetClosureRunning call, so a run that starts and ends cleanly leaves {true,
    // false}.
    std::vector<bool> m_running;
    int m_pluUpdates = 0;
};

} // namespace

// A read is tried at most three times with a 5000 ms wait between tries, never after the last. An
// essential table that never answers fails the read. An optional one lets the read succeed but
// sets status 4, the report-missing bit (6 in a later test is that bit together with reset-failed
// bit 2).
TEST_F(ClosureRunnerTest, ATableIsTriedThreeTimesFiveSecondsApart)
{
    // failures is the number of failing tries before one succeeds, with -1 meaning every try
    // fails. thrown, when set, makes each failing try throw that message instead of returning a
    // failure.
    struct Case {
        const char *what;
        int failures;
        bool essential;
        const char *thrown;
        bool result;
        std::vector<int> waits;
        int32_t status;
        std::vector<std::string> errors;
        const char *cause = "#04:pokladna bez odpovědi"; // what the link says of a failed try
    };
    // The error line ends with the link's cause and a full stop, and an empty cause drops the
    // colon part. A thrown message replaces the whole "does not communicate" text and carries no
    // full stop.
    const std::vector<Case> cases = {
        {"first try", 0, true, nullptr, true, {}, 0, {}},
        {"third try", 2, true, nullptr, true, {5000, 5000}, 0, {}},
        {"essential, silent", 3, true, nullptr, false, {5000, 5000}, 0,
         {"Pokladna nekomunikuje (tabulka \"Finanční zpráva - denní\"): #04:pokladna bez odpovědi."}},
        {"optional, silent", -1, false, nullptr, true, {5000, 5000}, 4,
         {"Pokladna nekomunikuje (tabulka \"Finanční zpráva - denní\"): #04:pokladna bez odpovědi."}},
        {"adapter gone", 3, true, nullptr, false, {5000, 5000}, 0,
         {"Pokladna nekomunikuje (tabulka \"Finanční zpráva - denní\"): #09:chyba při navazování spojení (port "
          "/dev/ttyUSB0 zmizel)."},
         "#09:chyba při navazování spojení (port /dev/ttyUSB0 zmizel)"},
        {"no cause known", 3, true, nullptr, false, {5000, 5000}, 0,
         {"Pokladna nekomunikuje (tabulka \"Finanční zpráva - denní\")."}, ""},
        {"essential, raising", 3, true, "Port COM1 nelze otevřít", false, {5000, 5000}, 0,
         {"Port COM1 nelze otevřít (tabulka \"Finanční zpráva - denní\")"}},
    };
    for (const Case &c : cases) {
        // SetUp rebuilds the folder, set and link for each case, but it leaves the log untouched,
        // so the case clears it at its end.
        SetUp();
        TSoubor *file = m_set->GetSoubor(70);
        // Renamed so the table name inside the expected error text does not depend on the set.
        file->Name = Cp("Finanční zpráva - denní");
        m_link->Cause = Cp(c.cause);
        // The scripted link counts this number down on each failing try; -1 is never counted down.
        m_link->Failures["F70"] = c.failures;
        if (c.thrown)
            m_link->Throws["F70"] = Cp(c.thrown);
        ClosureRunner runner = Runner();
        EXPECT_EQ(runner.ReadClosureTable(file, c.essential), c.result) << c.what;
        EXPECT_EQ(m_clock.Waits, c.waits) << c.what;
        EXPECT_EQ(runner.Record().Status, c.status) << c.what;
        EXPECT_EQ(Errors(), c.errors) << c.what;
        // Requests equal failures + 1 when a try succeeds within three (2 failures give 3
        // requests) and stay at 3 when none does.
        EXPECT_EQ(m_link->Requests.size(), static_cast<size_t>(c.failures < 0 || c.failures >= 3 ? 3 : c.failures + 1))
            << c.what;
        // The entry's IRC travels with every transfer request.
        EXPECT_EQ(m_link->Ircs.at(0), 7) << c.what;
        m_log.clear();
        m_clock.Waits.clear();
    }
}

// Over a connected modem the runner waits 5000 ms before each read except its first, and before
// every reset. Over a direct line it waits for neither.
TEST_F(ClosureRunnerTest, AConnectedModemRestsBeforeEveryReadButTheFirstAndBeforeEveryReset)
{
    m_link->Modem = true;
    m_link->Connected = true;
    ClosureRunner runner = Runner();
    // First read of this runner: no wait yet.
    EXPECT_TRUE(runner.ReadClosureTable(m_set->GetSoubor(74), true));
    EXPECT_EQ(m_clock.Waits, std::vector<int>{});
    // The second read waits once.
    EXPECT_TRUE(runner.ReadClosureTable(m_set->GetSoubor(70), true));
    EXPECT_EQ(m_clock.Waits, std::vector<int>{5000});
    // A reset waits even though it follows a read, so the waits reach two.
    EXPECT_TRUE(runner.ResetClosureReport(5));
    EXPECT_EQ(m_clock.Waits, (std::vector<int>{5000, 5000}));

    // Over a direct line nothing waits.
    m_clock.Waits.clear();
    m_link->Modem = false;
    EXPECT_TRUE(runner.ReadClosureTable(m_set->GetSoubor(72), true));
    EXPECT_TRUE(runner.ResetClosureReport(7));
    EXPECT_EQ(m_clock.Waits, std::vector<int>{});
}

// A reset that fails all three tries returns false and sets status bit 2. Its error line names the
// reset command: the link's cause, or the thrown message, followed by two carriage returns and the
// "cannot perform reset" sentence.
TEST_F(ClosureRunnerTest, AFailedResetIsLoggedWithItsNameAndSetsBitTwo)
{
    TSoubor *reset = m_set->ResetCommand(10);
    // Named here so the first expected error text is fixed; reset 14 keeps the set's name, read
    // below.
    reset->Name = "Z1 obsluha";
    m_link->Failures["R10"] = 3;
    m_link->Failures["R14"] = 3;
    // With both maps set for R14, every failing try throws instead of returning the cause.
    m_link->Throws["R14"] = "Chyba linky";
    ClosureRunner runner = Runner();
    EXPECT_FALSE(runner.ResetClosureReport(10));
    EXPECT_EQ(runner.Record().Status, 2);
    EXPECT_FALSE(runner.ResetClosureReport(14));
    // A reset without scripted failures succeeds and adds no error line or wait.
    EXPECT_TRUE(runner.ResetClosureReport(5));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Pokladna nekomunikuje: #04:pokladna bez odpovědi.\r\rNelze "
                                                  "provést reset \"Z1 obsluha\".",
                                                  "Chyba linky\r\rNelze provést reset \"" +
                                                      Utf8(m_set->ResetCommand(14)->Name) + "\"."}));
    // Two waits for each of the two failed resets, between their three tries; the successful reset
    // waits none.
    EXPECT_EQ(m_clock.Waits, (std::vector<int>{5000, 5000, 5000, 5000}));
}

// NamePluReport names each PLU report row from the PLU table. When a code appears more than once,
// the last PLU row wins. The rows of the second table for that code are appended in order. A code
// with no PLU row is named "PLU". Any code not sent sets StatusUnknownPLU and logs an error.
TEST(ClosurePluNames, TheLastPluRowNamesASaleLongNamesAreAppendedUnknownCodesAreFlagged)
{
    TSoubor report;
    TSoubor plu;
    TSoubor longNames;
    // Five text columns, one for each field of the rows below.
    for (int c = 0; c < 5; ++c) {
        report.AddColumn(TSloupec::TypeText, 24);
        plu.AddColumn(TSloupec::TypeText, 24);
        longNames.AddColumn(TSloupec::TypeText, 24);
    }
    // Rows read index|name|amount|code|quantity, with the name column empty-ish (x) until the call
    // fills it.
    report.AddRow(-1, "1|x|100|123|1.000|");
    report.AddRow(-1, "2|x|200|456|1.000|");
    report.AddRow(-1, "3|x|300|789|1.000|");
    plu.AddRow(-1, "1|123|Rohlik|");
    plu.AddRow(-1, "2|456|Chleba|");
    // A second row for code 123: the expected name is this last one, not "Rohlik".
    plu.AddRow(-1, "3|123|Rohlik tukovy|");
    longNames.AddRow(-1, "1|456| kvaskovy|");
    // Code 999 is in no report row, so it is never appended.
    longNames.AddRow(-1, "2|999|nic|");
    longNames.AddRow(-1, "3|456| 1 kg|");
    TMoneyPLUList sent;
    for (const char *code : {"123", "456"}) {
        TMoneyPLU p;
        p.SaleCode = code;
        sent.Add(p);
    }
    int32_t status = 0;
    std::vector<LogLine> log;
    int pumps = 0;
    ClosureRunner::NamePluReport(
        report, &plu, &longNames, sent, &status,
        [&log](const std::string &tag, const std::string &text) { log.push_back({tag, Utf8(text)}); },
        [&pumps] { ++pumps; });
    EXPECT_EQ(report.Row(0).GetCell(1), "Rohlik tukovy");
    EXPECT_EQ(report.Row(1).GetCell(1), "Chleba kvaskovy 1 kg");
    EXPECT_EQ(report.Row(2).GetCell(1), "PLU");
    EXPECT_EQ(status, TMoneyUzaverka::StatusUnknownPLU);
    EXPECT_EQ(log, (std::vector<LogLine>{
                       {"!!!", "V pokladně je PLU s prodejním kódem/EAN \"789\", které nebylo zavedeno do programu."}}));
    // One pump per report row here, three in all.
    EXPECT_EQ(pumps, 3);

    // Without the second names and with every code sent: names only, no flag.
    TMoneyPLU p;
    p.SaleCode = "789";
    sent.Add(p);
    status = 0;
    log.clear();
    ClosureRunner::NamePluReport(report, &plu, nullptr, sent, &status,
                                 [&log](const std::string &tag, const std::string &text) {
                                     log.push_back({tag, Utf8(text)});
                                 });
    // The row is named afresh, not appended to the name the first call gave it.
    EXPECT_EQ(report.Row(1).GetCell(1), "Chleba");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(log.empty());
}

// A whole daily run with the financial report reset. Seven tables are read first (PLU report 74,
// journal copy 3, then 70, 72, 77, 79 and 83), and then the resets 3, 5, 7, 10 and 14 in plan
// order. The runner marks itself running and then not, and asks for one PLU update.
TEST_F(ClosureRunnerTest, AWholeRunReadsKeepsIndexesResetsAndShowsItsSteps)
{
    SendPlu({"100"});
    // Code 200 sells but is not in the sent list, which gives the unknown-PLU status and error.
    m_link->Rows["F74"] = {"1||1500|100|1.000|", "2||700|200|2.000|"};
    m_link->Rows["J3"] = {"1|100|Rohlik|"};
    // The fourth field, 123456, becomes the gross total 1234.56.
    m_link->Rows["F70"] = {"3|4||123456|"};
    m_settings.ResetFinReport = true;

    const ClosureRunner::Result result = Runner().RunClosure();
    EXPECT_TRUE(result.Completed);
    EXPECT_FALSE(result.Dialled);
    EXPECT_TRUE(result.IndexWritten);
    EXPECT_EQ(m_link->Requests, (std::vector<std::string>{"F74", "J3", "F70", "F72", "F77", "F79", "F83", "R3", "R5",
                                                          "R7", "R10", "R14"}));
    // Busy and idle bracket steps 2 and 4. Step 6 never shows in this run, and stop comes twice
    // before the window is hidden.
    EXPECT_EQ(m_progress.Calls,
              (std::vector<std::string>{"start", "name Bar U Lípy", "caption 1 2. Načítám zprávu \"PLU denní\"",
                                        "step 0", "show", "step 1", "step 2", "busy", "idle", "step 3", "step 4",
                                        "busy", "idle", "step 5", "step 7", "step 8", "stop", "stop", "hide"}));
    EXPECT_EQ(m_running, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_pluUpdates, 1);

    ASSERT_EQ(Index().size(), 1u);
    const TMoneyUzaverka record = Index()[0];
    EXPECT_EQ(record.Number, 5u);
    // StatusUnknownPLU is the 1 printed in the final log line below.
    EXPECT_EQ(record.Status, TMoneyUzaverka::StatusUnknownPLU);
    EXPECT_DOUBLE_EQ(record.GrossTotal, 1234.56);
    EXPECT_DOUBLE_EQ(record.GrossPLU, 15.00); // code 200 was never sent
    EXPECT_EQ(record.Periodic, 0);
    // The closure file is named from register number 5, written with two digits, and the closure's
    // date and time.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(m_folder + "Uzaverky/P05_090203_070409.uzv")));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(m_folder + "Import/OZBOZI.DBF")));

    ASSERT_GE(m_log.size(), 4u);
    // A separator of 87 dashes under the blank tag "   " opens the run's log.
    EXPECT_EQ(m_log[0], (LogLine{"   ", std::string(87, '-')}));
    // rfind with position 0 is a prefix test: the line carries a start time that the test does not
    // fix.
    EXPECT_EQ(m_log[1].Text.rfind("Spuštění automatické uzávěrky pokladny \"Bar U Lípy\" čas: \"", 0), 0u);
    EXPECT_EQ(m_log[2], (LogLine{"!!!", "V pokladně je PLU s prodejním kódem/EAN \"200\", které nebylo zavedeno do programu."}));
    EXPECT_EQ(m_log.back().Tag, "   ");
    EXPECT_EQ(m_log.back().Text.rfind("Konec uzávěrky pokladny \"Bar U Lípy\". Status: 1  čas: \"", 0), 0u)
        << m_log.back().Text;
}

// A fiscal periodic run with the journal read and reset reads the periodic tables (75, 25, 71, 73,
// 78, 80) and the journal copies. It resets 6, 8, 11, 14 and 17 without 4, since the financial
// report reset is off. Only reset 17 goes out with AllowReset17.
TEST_F(ClosureRunnerTest, TheFiscalJournalIsReadThenClearedWithTheResetAllowed)
{
    MakeSet("ECR 512T/512TF", true);
    m_settings.Journale = true;
    m_settings.ResetJournale = true;
    m_entry.Period = true;
    m_entry.LongNames = true;
    const ClosureRunner::Result result = Runner().RunClosure();
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(m_link->Requests,
              (std::vector<std::string>{"F75", "J3", "J25", "F71", "F73", "F78", "F80", "F83", "J1", "J4", "J6", "J8",
                                        "J16", "J30", "F31", "F87", "R6", "R8", "R11", "R14", "R17"}));
    EXPECT_EQ(m_link->Allowed17, std::vector<std::string>{"R17"});
    // The step caption follows the periodic mode, naming the periodic PLU report.
    EXPECT_EQ(m_progress.Calls.at(2), "caption 1 2. Načítám zprávu \"PLU periodická\"");
    // The record keeps whether the closure was periodic.
    EXPECT_EQ(Index().at(0).Periodic, 1);
}

// Reports 79 and 87 never answer but are optional, so the run completes. Their resets 10 and 17
// are skipped. The record gets report-missing (4) plus reset-failed (2), which is 6, although
// every reset actually sent went through.
TEST_F(ClosureRunnerTest, AnUnreadReportKeepsItsFiguresInTheRegister)
{
    m_settings.Journale = true;
    m_settings.ResetJournale = true;
    // -1: every try fails, so each table costs three requests.
    m_link->Failures["F79"] = -1;
    m_link->Failures["F87"] = -1;
    const ClosureRunner::Result result = Runner().RunClosure();
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(result.Record.Status, TMoneyUzaverka::StatusReportMissing | TMoneyUzaverka::StatusResetFailed);
    EXPECT_EQ(Index().at(0).Status, 6);
    std::vector<std::string> resets;
    for (const std::string &r : m_link->Requests)
        if (r[0] == 'R')
            resets.push_back(r);
    // Reset 14 is still sent, because its report, 83, was read.
    EXPECT_EQ(resets, (std::vector<std::string>{"R5", "R7", "R14"}));
    const std::vector<std::string> errors = Errors();
    // Two errors for the unread tables and two for the skipped resets, the latter naming both the
    // report and the reset.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[2], "Zpráva \"" + Utf8(m_set->GetSoubor(79)->Name) + "\" nebyla načtena, reset \"" +
                             Utf8(m_set->ResetCommand(10)->Name) + "\" se neprovede.");
    EXPECT_EQ(errors[3], "Zpráva \"" + Utf8(m_set->GetSoubor(87)->Name) + "\" nebyla načtena, reset \"" +
                             Utf8(m_set->ResetCommand(17)->Name) + "\" se neprovede.");
}

// Three runs on one fixture: a modem that does not connect, one the run dials itself, and one
// already connected. The link's counters and logs carry over between runs, so the test clears the
// ones it checks.
TEST_F(ClosureRunnerTest, TheModemIsDialledAndHungUpOrEndsTheRun)
{
    // Not connecting: its state is logged and nothing is read or kept.
    m_link->Modem = true;
    // Dialling leaves the link disconnected, and the run ends before any transfer.
    m_link->DialConnects = false;
    ClosureRunner::Result result = Runner().RunClosure();
    EXPECT_FALSE(result.Completed);
    EXPECT_FALSE(result.Dialled);
    EXPECT_TRUE(m_link->Requests.empty());
    // The modem's status text becomes the one error line.
    EXPECT_EQ(Errors(), std::vector<std::string>{"Modem: obsazeno"});
    EXPECT_EQ(m_link->HangUps, 0);
    EXPECT_TRUE(m_commLog.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_folder + "Uzaverky.bin")));
    EXPECT_EQ(m_pluUpdates, 0);
    // The running flag is still raised and lowered around a run that ends early.
    EXPECT_EQ(m_running, (std::vector<bool>{true, false}));

    // Dialled by the run: hung up at its end, after the PLU update.
    m_link->DialConnects = true;
    m_log.clear();
    result = Runner().RunClosure();
    EXPECT_TRUE(result.Completed);
    EXPECT_TRUE(result.Dialled);
    EXPECT_EQ(m_link->HangUps, 1);
    // Hanging up logs the modem's state afterwards; the fake reports 1 when disconnected.
    EXPECT_EQ(m_commLog, (std::vector<std::string>{"Zavesuji modem", "Stav modemu 1"}));
    // Seven reads with the first at once give 6 waits, and four resets (5, 7, 10, 14, no financial
    // reset) give 4 more, all 5000 ms.
    EXPECT_EQ(m_clock.Waits, std::vector<int>(6 + 4, 5000)); // 7 reads, the first at once; 4 resets

    // Connected before: used as it is and left connected.
    m_link->Connected = true;
    m_link->Dials = 0;
    m_link->HangUps = 0;
    m_commLog.clear();
    result = Runner().RunClosure();
    EXPECT_TRUE(result.Completed);
    EXPECT_FALSE(result.Dialled);
    EXPECT_EQ(m_link->Dials, 0);
    EXPECT_EQ(m_link->HangUps, 0);
    EXPECT_TRUE(m_commLog.empty());
}

// Any of these failures ends the run before the index is written and before any reset is sent, and
// asks for no PLU update. The import folder stays empty, the last log line is an error, and the
// last window call hides it.
TEST_F(ClosureRunnerTest, AnEssentialReadOrAFailedFileEndsTheRunWithoutIndexOrResets)
{
    // arrange breaks one thing after SetUp; lastError, when not empty, is the exact last error
    // text.
    struct Case {
        const char *what;
        std::function<void()> arrange;
        std::string lastError;
    };
    const std::vector<Case> cases = {
        {"PLU report silent", [this] { m_link->Failures["F74"] = -1; },
         "Pokladna nekomunikuje (tabulka \"" + Utf8(m_set->GetSoubor(74)->Name) + "\"): #04:pokladna bez odpovědi."},
        {"department report silent", [this] { m_link->Failures["F72"] = -1; },
         "Pokladna nekomunikuje (tabulka \"" + Utf8(m_set->GetSoubor(72)->Name) + "\"): #04:pokladna bez odpovědi."},
        {"closure file unwritable",
         [this] { QDir().mkpath(QString::fromStdString(m_folder + "Uzaverky/P05_090203_070409.uzv")); }, ""},
        {"no template", [this] { QFile::remove(QString::fromStdString(m_folder + "MoneyImp.bin")); }, ""},
        {"damaged sent-PLU file",
         [this] {
             // The sent-PLU list becomes unreadable, so the run fails before it names the report.
             QFile f(QString::fromStdString(SentPluFileName(m_entry)));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("garbage\r\n");
         },
         ""},
    };
    for (const Case &c : cases) {
        SetUp();
        // Called after SetUp, so each lambda works on the set, link and folder of this case.
        c.arrange();
        const ClosureRunner::Result result = Runner().RunClosure();
        EXPECT_FALSE(result.Completed) << c.what;
        EXPECT_FALSE(result.IndexWritten) << c.what;
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_folder + "Uzaverky.bin"))) << c.what;
        // No request starting with 'R': the run stopped before its resets.
        for (const std::string &r : m_link->Requests)
            EXPECT_NE(r[0], 'R') << c.what;
        EXPECT_EQ(m_pluUpdates, 0) << c.what;
        ASSERT_FALSE(Errors().empty()) << c.what;
        if (!c.lastError.empty()) {
            EXPECT_EQ(Errors().back(), c.lastError) << c.what;
        }
        // Not even OZBOZI.DBF is written when the run fails.
        EXPECT_TRUE(QDir(platform::PathToQ(m_entry.Import)).entryList(QDir::Files).isEmpty()) << c.what;
        EXPECT_EQ(m_log.back().Tag, "!!!") << c.what;
        EXPECT_EQ(m_progress.Calls.back(), "hide") << c.what;
        // SetUp resets neither the log, the progress calls nor the PLU update count, so they are
        // cleared here.
        m_log.clear();
        m_progress.Calls.clear();
        m_pluUpdates = 0;
    }
}

// The goods movements reach the accounting package only once the register's PLU report is
// zeroed: with that reset failed the next closure reads the same sales again, so the table is
// set aside with a log line and OZBOZI.DBF stays what it was. A reset of another report does
// not hold the table back.
TEST_F(ClosureRunnerTest, TheSalesGoToTheAccountingPackageOnlyAfterThePluResetWentThrough)
{
    struct Case {
        const char *failing;
        bool handedOver;
    };
    // R7 and R10 fail all three tries in turn. Both leave reset-failed status, but only R7's
    // failure holds the table back, since R7 is the reset that zeroes the PLU report here.
    for (const Case &c : {Case{"R7", false}, Case{"R10", true}}) {
        SCOPED_TRACE(c.failing);
        SetUp();
        SendPlu({"100"});
        m_link->Rows["F74"] = {"1||1500|100|1.000|"};
        m_link->Failures[c.failing] = 3;
        const ClosureRunner::Result result = Runner().RunClosure();
        EXPECT_TRUE(result.Completed);
        ASSERT_EQ(Index().size(), 1u);
        EXPECT_EQ(Index()[0].Status, TMoneyUzaverka::StatusResetFailed);
        const QStringList imported = QDir(platform::PathToQ(m_entry.Import)).entryList(QDir::Files);
        const QString aside =
            QString::fromStdString(m_folder + "Uzaverky/Odlozene/~OZBOZI_P05_090203_070409.dbf");
        if (c.handedOver) {
            EXPECT_EQ(imported, QStringList{QStringLiteral("OZBOZI.DBF")});
            EXPECT_FALSE(QFileInfo::exists(aside));
        } else {
            // The joined names are printed only when the expectation fails.
            EXPECT_TRUE(imported.isEmpty()) << imported.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(QFileInfo::exists(aside));
            // The set-aside error line must exist; its text is matched by prefix.
            EXPECT_NE(std::find_if(m_log.begin(), m_log.end(),
                                   [](const LogLine &l) {
                                       return l.Tag == "!!!" &&
                                              l.Text.rfind("Zpráva PLU nebyla vynulována", 0) == 0;
                                   }),
                      m_log.end());
        }
        m_log.clear();
    }
}

// A closure of the same register already running in another program keeps this one out
// before it touches anything.
TEST_F(ClosureRunnerTest, OneClosureOfARegisterAtATime)
{
    // The lock file's folder must exist before the child can take the lock.
    QDir().mkpath(QString::fromStdString(m_folder + "Uzaverky"));
    // The child takes the run lock of register 5 and holds it while paused until the parent kills
    // it. _exit leaves without running the test framework's exit handlers in the copied process.
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        const auto lock =
            platform::FileLock::TakeShort(InterruptedClosures::RunLockPath(m_folder, 5), 1000, &error);
        pause();
        _exit(0);
    }
    // Polls up to 200 times every 10 ms, two seconds in all, for the lock file to appear, then
    // waits 50 ms more so the child has taken the lock and not only created the file.
    for (int i = 0;
         i < 200 && !QFileInfo::exists(QString::fromStdString(InterruptedClosures::RunLockPath(m_folder, 5)));
         ++i)
        usleep(10000);
    usleep(50000);
    const ClosureRunner::Result result = Runner().RunClosure();
    // The child is killed and reaped only after the run, so the lock is held throughout it.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(result.Completed);
    // No request: the lock is checked before the register is touched.
    EXPECT_TRUE(m_link->Requests.empty());
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log.back(),
              (LogLine{"!!!",
                       "Uzávěrka pokladny \"Bar U Lípy\" již probíhá v jiném programu; tato se neprovede."}));
}

namespace {

// True when some line has this tag and its text starts with start; rfind at position 0 is a prefix
// test.
bool Logged(const std::vector<LogLine> &log, const std::string &tag, const std::string &start)
{
    return std::any_of(log.begin(), log.end(),
                       [&](const LogLine &l) { return l.Tag == tag && l.Text.rfind(start, 0) == 0; });
}

} // namespace

// Tables kept from earlier closures of the same second (another register on the import folder,
// a clock set back) stay as they are: the previous table takes the next free name and the
// closure's own table reaches the package.
TEST_F(ClosureRunnerTest, APreviousTableOfTheSameSecondKeepsItsNameAndTheSalesGoIn)
{
    // The import folder holds OZBOZI.DBF ("booked before") and a kept table already named for this
    // second ("kept before").
    const QString import = SaleBesideTablesOfItsSecond("kept before");

    const ClosureRunner::Result result = Runner().RunClosure();
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(result.Record.Status, 0);
    ASSERT_EQ(Index().size(), 1u);
    EXPECT_EQ(Index()[0].Status, 0);
    // The kept table stays under its name, the booked one moves to the next free name with _2, and
    // the run's own table takes OZBOZI.DBF.
    EXPECT_EQ(QDir(import).entryList(QDir::Files),
              (QStringList{QStringLiteral("OZBOZI.DBF"), QStringLiteral("OZBOZI_20090203070409.DBF"),
                           QStringLiteral("OZBOZI_20090203070409_2.DBF")}));
    EXPECT_EQ(FileBytes(import + QStringLiteral("OZBOZI_20090203070409.DBF")), "kept before");
    EXPECT_EQ(FileBytes(import + QStringLiteral("OZBOZI_20090203070409_2.DBF")), "booked before");
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A table that cannot be handed over after the PLU report was zeroed is an error of its closure,
// and the next closure of the register hands it over and clears the mark.
TEST_F(ClosureRunnerTest, AFailedHandOverMarksTheClosureAndTheNextOneHandsTheTableOver)
{
    // The base name for this second is already taken by the helper's "kept" table.
    const QString import = SaleBesideTablesOfItsSecond("kept");
    // Every name the previous table could be kept under is taken.
    for (int n = 2; n <= MoneyImportWriter::MaxKeptNames; ++n)
        WriteBytes(import + QStringLiteral("OZBOZI_20090203070409_%1.DBF").arg(n), "kept");

    ClosureRunner::Result result = Runner().RunClosure();
    EXPECT_TRUE(result.Completed);
    // StatusNotHandedOver is the 8 in the final log line checked below.
    EXPECT_EQ(result.Record.Status, TMoneyUzaverka::StatusNotHandedOver);
    ASSERT_EQ(Index().size(), 1u);
    EXPECT_EQ(Index()[0].Status, TMoneyUzaverka::StatusNotHandedOver);
    EXPECT_EQ(Errors().at(0), "Nepodařilo se přejmenovat předchozí importní soubor \"" +
                                  (import + QStringLiteral("OZBOZI.DBF")).toStdString() + "\".");
    EXPECT_TRUE(Logged(m_log, "!!!", "Přehled prodejů pro Money zůstal v souboru"));
    EXPECT_TRUE(
        Logged(m_log, "!!!", "Přehled prodejů se předá při příští uzávěrce pokladny \"Bar U Lípy\"."));
    EXPECT_EQ(m_log.back().Text.rfind("Konec uzávěrky pokladny \"Bar U Lípy\". Status: 8", 0), 0u)
        << m_log.back().Text;
    // The waiting table stays in the import folder under a ~ name carrying register 5 and the
    // closure's date and time.
    const QString pending = import + QStringLiteral("~OZBOZI_P05_090203_070409.dbf");
    ASSERT_TRUE(QFileInfo::exists(pending));
    const QByteArray table = FileBytes(pending);

    // The next day the names are free again: the waiting table goes in first.
    for (int n = 2; n <= MoneyImportWriter::MaxKeptNames; ++n)
        QFile::remove(import + QStringLiteral("OZBOZI_20090203070409_%1.DBF").arg(n));
    m_clock.Time = m_clock.Time.addDays(1);
    m_log.clear();
    result = Runner().RunClosure();
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(result.Record.Status, 0);
    ASSERT_EQ(Index().size(), 2u);
    // Index()[0] is the first closure's record, so its not-handed-over mark was cleared by this
    // run.
    EXPECT_EQ(Index()[0].Status, 0);
    EXPECT_TRUE(
        Logged(m_log, "   ", "Přehled prodejů pro Money \"" + pending.toStdString() + "\" uzávěrky z"));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_FALSE(QFileInfo::exists(pending));
    // A handed-over table is never set aside, so the set-aside folder is not even created.
    EXPECT_FALSE(QDir(QString::fromStdString(m_folder + "Uzaverky/Odlozene")).exists());
    // The first closure's table, kept when the second closure's own went in.
    EXPECT_EQ(FileBytes(import + QStringLiteral("OZBOZI_20090204070409.DBF")), "booked before");
    EXPECT_EQ(FileBytes(import + QStringLiteral("OZBOZI_20090204070409_2.DBF")), table);
    EXPECT_TRUE(QFileInfo::exists(import + QStringLiteral("OZBOZI.DBF")));
}

// A closure in a second that a closure of the register already has (the clock was set back)
// takes the next free second: no closure file is replaced and every record names its own file.
TEST_F(ClosureRunnerTest, ASecondClosureOfTheSameSecondGetsItsOwnFile)
{
    // Two closures in the same fake second, one after the other. The second one takes the next
    // second, 070410. Whether the first closure's file still exists or only its record does, the
    // record is enough to claim the second.
    struct Case {
        const char *what;
        bool removeFirstFile; // the first closure's file was deleted, its record stays
    };
    for (const Case &c : {Case{"file and record", false}, Case{"record only", true}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The first closure's gross total comes from this fourth field.
        m_link->Rows["F70"] = {"3|4||100|"};
        ASSERT_TRUE(Runner().RunClosure().Completed);
        const QString first = QString::fromStdString(m_folder + "Uzaverky/P05_090203_070409.uzv");
        if (c.removeFirstFile) {
            ASSERT_TRUE(QFile::remove(first));
        }
        // Read before the second run so the test can show the first file is left byte for byte, or
        // left absent.
        const QByteArray firstBytes = FileBytes(first);

        // A different figure, 2.00, so the second record shows it came from the second read.
        m_link->Rows["F70"] = {"3|4||200|"};
        m_log.clear();
        const ClosureRunner::Result result = Runner().RunClosure();
        EXPECT_TRUE(result.Completed);
        const std::vector<TMoneyUzaverka> index = Index();
        ASSERT_EQ(index.size(), 2u);
        EXPECT_EQ(ClosureFileName(index[0], m_folder), m_folder + "Uzaverky/P05_090203_070409.uzv");
        EXPECT_EQ(ClosureFileName(index[1], m_folder), m_folder + "Uzaverky/P05_090203_070410.uzv");
        EXPECT_DOUBLE_EQ(index[1].GrossTotal, 2.00);
        EXPECT_EQ(FileBytes(first), firstBytes);
        EXPECT_EQ(QFileInfo::exists(first), !c.removeFirstFile);
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(m_folder + "Uzaverky/P05_090203_070410.uzv")));
        // Nothing went wrong: no error line, and the status says so too.
        EXPECT_EQ(index[1].Status, 0);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        // Taking the next second is reported under the blank tag, not as an error.
        EXPECT_TRUE(Logged(m_log, "   ",
                           "Soubor uzávěrky \"" + first.toStdString() +
                               "\" již patří jiné uzávěrce této pokladny; tato uzávěrka bude uložena s časem "
                               "\"3.2.2009 7:04:10\"."));
    }
}

// A closure killed after each of its steps, and the next one: every sale reaches the package
// exactly once. Killed after the PLU report's reset was recorded, the next run hands the table
// over; killed before the register was asked, it sets the table aside, since the register still
// holds those sales; killed between the two, the register's PLU report tells which.
TEST_F(ClosureRunnerTest, AClosureKilledAfterAnyStepLeavesEverySaleHandedOverOnce)
{
    // The child runs a closure and kills itself with SIGKILL when StepDone reports the named step.
    // The next run, a day later, must then leave exactly one unit of sales across all OZBOZI
    // tables. handedOverByNext and setAside state what that next run does with the killed
    // closure's waiting table.
    struct Case {
        const char *step;
        bool handedOverByNext; // the killed closure's table reaches the package at the next run
        bool setAside;
    };
    // Before the closure file step nothing is on disk, so the next run reads the sales again. From
    // import to plu-reset-asked the register still holds the sales, so the waiting table is set
    // aside. After the PLU reset's answer the next run hands it over. From hand-over on, the table
    // is already in.
    const std::vector<Case> cases = {
        {"closure-file", false, false}, {"import", false, true},    {"index", false, true},
        {"reset-5", false, true},       {"plu-reset-asked", false, true},
        {"plu-reset-answered", true, false},                        {"reset-7", true, false},
        {"hand-over", false, false},
        {"reset-10", false, false},     {"reset-14", false, false}, {"final", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        SetUp();
        SendPlu({"100"});
        m_link->Rows["F74"] = {"1||1500|100|1.000|"};
        const pid_t child = fork();
        // fork copies the fixture, so the child's clock and link changes never reach the parent;
        // only the files in the folder carry over. The child has no progress port and drops its
        // log.
        if (child == 0) {
            ClosureRunnerPorts ports;
            ports.Clock = &m_clock;
            ports.Link = m_link.get();
            ports.Log = [](const std::string &, const std::string &) {};
            ports.StepDone = [&c](const std::string &done) {
                if (done == c.step)
                    std::raise(SIGKILL);
            };
            ClosureRunner(m_settings, m_entry, *m_set, platform::Path(m_folder), std::move(ports))
                .RunClosure();
            // Reached only if the step never came; the parent then fails on WIFSIGNALED.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // What the register keeps after the kill: the sales, unless the PLU report was zeroed.
        const bool pluZeroed = c.handedOverByNext || std::string(c.step) == "hand-over" ||
                               std::string(c.step) == "reset-10" || std::string(c.step) == "reset-14" ||
                               std::string(c.step) == "final";
        // When the report was not zeroed, the rows are assigned to themselves and the next run
        // reads the same sale again.
        m_link->Rows["F74"] = pluZeroed ? std::vector<std::string>{} : m_link->Rows["F74"];
        // A day later, so the next closure's second and names differ from the killed one's.
        m_clock.Time = m_clock.Time.addDays(1);
        const ClosureRunner::Result result = Runner().RunClosure();
        EXPECT_TRUE(result.Completed);

        const QString import = platform::PathToQ(m_entry.Import) + QLatin1Char('/');
        // Every OZBOZI table in the import folder is summed, so a sale handed over twice, or not
        // at all, misses 1.0.
        const QStringList tables = QDir(import).entryList({QStringLiteral("OZBOZI*")}, QDir::Files);
        double sold = 0;
        for (const QString &name : tables) {
            std::string error;
            const std::unique_ptr<DbfTable> table =
                DbfTable::Open((import + name).toStdString(), false, &error);
            ASSERT_TRUE(table) << error;
            for (int r = 0; r < table->RecordCount(); ++r)
                sold += table->Number(r, table->FieldIndex("JEDNOTEK"));
        }
        EXPECT_DOUBLE_EQ(sold, 1.0) << tables.join(QLatin1Char(' ')).toStdString();
        // No ~ table is left waiting in the import folder after the next run.
        EXPECT_TRUE(QDir(import).entryList({QStringLiteral("~*")}, QDir::Files).isEmpty());
        const QString aside =
            QString::fromStdString(m_folder + "Uzaverky/Odlozene/~OZBOZI_P05_090203_070409.dbf");
        EXPECT_EQ(QFileInfo::exists(aside), c.setAside);
        EXPECT_EQ(Logged(m_log, "   ",
                         "Přehled prodejů pro Money \"" + (import.toStdString()) +
                             "~OZBOZI_P05_090203_070409.dbf\" uzávěrky z"),
                  c.handedOverByNext);
        // Only cases past the index step have a record, and a handed-over table clears its mark
        // there.
        if (c.handedOverByNext) {
            ASSERT_GE(Index().size(), 1u);
            EXPECT_EQ(Index()[0].Status & TMoneyUzaverka::StatusNotHandedOver, 0);
        }
        m_log.clear();
    }
}

// What the next closure does with a table an earlier closure of its register left waiting, by
// that closure's record: hands it over when the record shows the PLU report zeroed, else sets it
// aside saying why.
TEST_F(ClosureRunnerTest, AWaitingTableIsHandedOverOrSetAsideByItsClosuresRecord)
{
    using U = TMoneyUzaverka;
    // status is the earlier closure's record status, and none means it has no record. reason is
    // the set-aside line's text after the path, and nullptr means the table is left undecided.
    // statusAfter is what the record holds afterwards.
    struct Case {
        const char *what;
        std::optional<int32_t> status; // the record's; none: no record
        bool handedOver;
        const char *reason; // the set-aside line's words after the table's path
        int32_t statusAfter;
    };
    // Without the open or not-asked marks, a record carrying no bits or carrying the
    // not-handed-over mark gets its table handed over, and that mark is cleared. Reset-failed
    // alone, or both open marks, sets the table aside and leaves the record as it was. Open
    // without not-asked leaves the table for the PLU report to judge.
    const std::vector<Case> cases = {
        {"finished, all resets through", 0, true, "", 0},
        {"finished, hand-over failed", U::StatusNotHandedOver | U::StatusUnknownPLU, true, "",
         U::StatusUnknownPLU},
        {"killed after the PLU reset was recorded", U::StatusResetFailed | U::StatusNotHandedOver, true, "",
         U::StatusResetFailed},
        {"killed before the register was asked to zero the PLU report",
         U::StatusResetFailed | U::StatusNotHandedOver | U::StatusPluResetOpen | U::StatusPluResetNotAsked, false,
         " patří uzávěrce, která byla přerušena dříve, než požádala pokladnu o vynulování zprávy PLU;",
         U::StatusResetFailed | U::StatusNotHandedOver | U::StatusPluResetOpen | U::StatusPluResetNotAsked},
        // Asked, the answer not recorded: the PLU report this closure reads tells (below).
        {"killed between asking the register and recording its answer",
         U::StatusResetFailed | U::StatusNotHandedOver | U::StatusPluResetOpen, false, nullptr,
         U::StatusResetFailed | U::StatusNotHandedOver | U::StatusPluResetOpen},
        {"a reset failed or killed, without marks", U::StatusResetFailed, false,
         " patří uzávěrce, u níž se vynulování zpráv nepotvrdilo", U::StatusResetFailed},
        {"no record", std::nullopt, false, " patří uzávěrce, která byla přerušena před nulováním zpráv;", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        TMoneyUzaverka record;
        record.Number = 5;
        // A day before the fixture's time, which is the date and time in the waiting table's name
        // below.
        record.DateTime = closure_time::FromDateTime(QDateTime(QDate(2009, 2, 2), QTime(7, 4, 9)));
        std::string error;
        if (c.status) {
            record.Status = *c.status;
            ASSERT_TRUE(ClosureIndex(m_folder + ClosureIndex::FileName).Append(record, &error)) << error;
        }
        const QString import = platform::PathToQ(m_entry.Import) + QLatin1Char('/');
        const QString pending = import + QStringLiteral("~OZBOZI_P05_090202_070409.dbf");
        WriteBytes(pending, "the table");
        // A half-written copy beside the table, which every case expects removed and logged.
        WriteBytes(pending + QStringLiteral(".part"), "half of one");
        // A waiting table of register 6, which this register's pass must leave alone.
        WriteBytes(import + QStringLiteral("~OZBOZI_P06_090202_070409.dbf"), "another register's");
        WriteBytes(import + QStringLiteral("OZBOZI.DBF"), "booked before");

        std::vector<LogLine> log;
        std::vector<std::string> undecided;
        InterruptedClosures::SetAside(
            m_folder, m_entry, m_clock.Time,
            [&log](const std::string &tag, const std::string &text) { log.push_back({tag, Utf8(text)}); },
            &undecided);
        // Only an undecided table is listed, by file name, for the PLU report read later to judge.
        EXPECT_EQ(undecided, c.reason ? std::vector<std::string>{}
                                      : std::vector<std::string>{"~OZBOZI_P05_090202_070409.dbf"});
        EXPECT_EQ(QFileInfo::exists(pending), !c.reason);
        EXPECT_FALSE(QFileInfo::exists(pending + QStringLiteral(".part")));
        EXPECT_TRUE(Logged(log, "   ", "Odstraněn dočasný soubor \"" + pending.toStdString() + ".part\""));
        EXPECT_TRUE(QFileInfo::exists(import + QStringLiteral("~OZBOZI_P06_090202_070409.dbf")));
        const QString aside =
            QString::fromStdString(m_folder + "Uzaverky/Odlozene/~OZBOZI_P05_090202_070409.dbf");
        if (!c.reason) {
            EXPECT_EQ(FileBytes(import + QStringLiteral("OZBOZI.DBF")), "booked before");
            EXPECT_FALSE(QFileInfo::exists(aside));
        } else if (c.handedOver) {
            EXPECT_EQ(FileBytes(import + QStringLiteral("OZBOZI.DBF")), "the table");
            // The booked table is kept under the current clock's second, not the earlier
            // closure's.
            EXPECT_EQ(FileBytes(import + QStringLiteral("OZBOZI_20090203070409.DBF")), "booked before");
            EXPECT_TRUE(Logged(log, "   ",
                               "Přehled prodejů pro Money \"" + pending.toStdString() + "\" uzávěrky z \""))
                << (log.empty() ? "" : log[0].Text);
            EXPECT_FALSE(QFileInfo::exists(aside));
        } else {
            EXPECT_EQ(FileBytes(import + QStringLiteral("OZBOZI.DBF")), "booked before");
            EXPECT_EQ(FileBytes(aside), "the table");
            EXPECT_TRUE(
                Logged(log, "!!!", "Přehled prodejů pro Money \"" + pending.toStdString() + "\"" + c.reason))
                << (ErrorTexts(log).empty() ? "" : ErrorTexts(log)[0]);
        }
        // Without a record there is no index to read back.
        if (c.status) {
            ASSERT_EQ(Index().size(), 1u);
            EXPECT_EQ(Index()[0].Status, c.statusAfter);
        }
    }
}

// A closure killed after it asked the register to zero the PLU report, before it recorded the
// answer: the PLU report the next closure reads says whether the reset was done.
TEST(InterruptedClosuresPluReport, TheReportReadNextTellsADoneResetFromOneNotDone)
{
    using State = InterruptedClosures::PluReportState;
    // Quantities are in thousandths: 1500 is 1.500 units of code 100, and -2000 is a return of
    // 2.000 of code 200.
    const std::map<std::string, int64_t> table = {{"100", 1500}, {"200", -2000}}; // a return of 2.000
    // Per case: the report rows the next closure read, the quantities of the waiting table, and
    // the verdict. The cases show rows of one code are summed, extra codes ignored, and quantities
    // compared code by code. Below the table means zeroed, equal throughout means not zeroed, and
    // above it or unreadable means unknown.
    const struct {
        const char *what;
        std::vector<std::string> report; // rows: code|quantity
        std::map<std::string, int64_t> table;
        State expected;
    } cases[] = {
        {"zeroed, nothing sold since", {}, table, State::Zeroed},
        {"zeroed, less sold since", {"100|1.000", "200|-2.000"}, table, State::Zeroed},
        {"zeroed, another PLU sold since", {"300|5.000"}, table, State::Zeroed},
        {"zeroed, a return no longer there", {"100|1.500"}, table, State::Zeroed},
        {"not zeroed, nothing sold since", {"100|1.500", "200|-2.000", "400|0.000"}, table, State::NotZeroed},
        {"not zeroed, a row per sale", {"100|1.000", "100|0.500", "200|-2.000"}, table, State::NotZeroed},
        {"more sold since: either", {"100|2.500", "200|-2.000"}, table, State::Unknown},
        {"an unreadable quantity", {"100|1.5x0", "200|-2.000"}, table, State::Unknown},
        {"an empty table books nothing twice", {"100|1.500"}, {}, State::Zeroed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TSoubor report;
        // Five text columns, the same layout as the PLU report rows of the runner tests.
        for (int column = 0; column < 5; ++column)
            report.AddColumn(TSloupec::TypeText, 24);
        for (const std::string &row : c.report) {
            // Each "code|quantity" is split at its bar and placed in the code and quantity
            // columns, as in "1|PLU|0|100|1.500|".
            const size_t bar = row.find('|');
            report.AddRow(-1, std::to_string(report.RowCount() + 1) + "|PLU|0|" + row.substr(0, bar) + "|" +
                                  row.substr(bar + 1) + "|");
        }
        EXPECT_EQ(InterruptedClosures::JudgePluReset(c.table, report), c.expected);
    }
}
