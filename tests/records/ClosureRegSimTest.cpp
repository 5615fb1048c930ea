// Whole closures against the simulated register over TCP, on the closure's own clock: what the
// run leaves in the closure folder, the closure index, the register's reset log, the
// accounting package's import folder and the program log.

#include "link/ModemSession.h"
#include "link/ModemTestSupport.h"
#include "link/RegSim.h"
#include "link/RegSimReports.h"
#include "link/TModemLink.h"
#include "link/TMoneyPokladna.h"
#include "link/TNastaveni.h"
#include "link/TransferEngine.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/ClosureRunnerFakes.h"
#include "records/RegSimModel.h"
#include "records/closures/ClosureFileReader.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/ClosureRunner.h"
#include "records/closures/SilentClosureLink.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/DbfTable.h"
#include "records/exchange/GoodsTables.h"
#include "records/exchange/MoneyImportTemplate.h"
#include "records/exchange/PluUpdateAfterClosure.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace closure_test;
using namespace transfer_test;

namespace {

// Guard time in milliseconds, given to the simulator as --modem-guard-ms and to the test's modem
// session, so both ends of the modem line use the same value; the modem test's capped clock allows
// 20 ms more than it.
constexpr int kGuardMs = 60;
// COM port number the entry's modem is set on; UseModemOnPort ties that number to the simulator's
// link path, so dialling that port reaches the simulator.
constexpr int kComPort = 9;

// Writes each byte as two upper-case hex digits, e.g. the bytes 0x01 0xAB give "01AB"; taking each
// byte as unsigned char keeps a byte above 0x7F from printing as a sign-extended value.
std::string Hex(const std::string &bytes)
{
    std::string hex;
    // Two digits and the terminating null, which is exactly what snprintf writes for "%02X" of one
    // unsigned byte.
    char pair[3];
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        hex += pair;
    }
    return hex;
}

// The PLU update's window: its log lines join the closure's.
class PluHost : public IPluUpdateHost {
public:
    // Keeps a reference to the log, so the vector must outlive the host; the fixture passes its
    // own m_log, which lives as long as the test.
    explicit PluHost(std::vector<LogLine> &log) : m_log(log) {}
    // Text passes through Utf8 so the update's lines compare with the tests' UTF-8 literals, just
    // as the closure's own lines do through Ports.
    void Log(const std::string &tag, const std::string &text) override { m_log.push_back({tag, Utf8(text)}); }
    // Progress, sorting and the busy flag are ignored: the tests look only at the log, the saved
    // PLU list and the files left behind.
    void Progress(const std::string &, int, int) override {}
    void SortPluFile(TSoubor &) override {}
    void SetCommBusy(bool) override {}
    // Hands out the host's own list, so the pointer stays valid only while the host lives; every
    // host here lives until the run has ended.
    TMoneyPLUList *SentPlu() override { return &m_sent; }

private:
    std::vector<LogLine> &m_log;
    TMoneyPLUList m_sent;
};

// Each test calls Start to build a program folder and a simulator, then Run or Drive to make a
// closure, then reads back the closure file, index, import table, reset log and log lines through
// the helpers below.
class ClosureRegSimTest : public ::testing::Test {
protected:
    // Declared first, so its language is in force before the other members are built and it
    // outlives them.
    LanguageScope m_language{12000};

    // The register with its day: PLU 100 sold for 15.00 and PLU 200 (never sent) for 7.00, a
    // gross total of 1234.56, the PLU file naming 100, the financial report.
    void Start(const std::string &name, bool fiscal, const std::string &faults = {}, bool running = true,
               bool modem = false)
    {
        m_set = NewSet(kModel, fiscal);

        // The trailing slash lets the rest of the fixture append names directly, as in m_folder +
        // "Uzaverky/..." and m_folder + m_money + "Import".
        m_folder = MakeDataDir("closure-" + name + "-program") + "/";
        // m_money is empty unless a test sets it before Start, so by default the accounting
        // folders are the program folder's Import and Export.
        QDir().mkpath(QString::fromStdString(m_folder + m_money + "Import"));
        QDir().mkpath(QString::fromStdString(m_folder + m_money + "Export"));
        std::string error;
        // An ASSERT inside this helper ends only Start; the calling test goes on.
        ASSERT_TRUE(WriteMoneyImportTemplate(m_folder + "MoneyImp.bin", &error)) << error;

        // Number 5 and the fake clock's 2009-02-03 07:04:09 give the closure file name
        // P05_090203_070409.uzv that ClosureFile expects.
        m_entry.Number = 5;
        // The name shows up in the run's log lines, e.g. the end line and the PLU update's success
        // line.
        m_entry.Name = Cp("Pokladna u vchodu");
        m_entry.Type = kModel;
        m_entry.Fiskal = fiscal;
        // Matches the simulator's "--irc 7" below.
        m_entry.IRC = 7;
        m_entry.Import = platform::Path(m_folder + m_money + "Import");
        m_entry.Export = platform::Path(m_folder + m_money + "Export");
        // The program's list of PLUs already sent to the register holds only code 100, so the
        // register's PLU 200 is unknown: the closure gets StatusUnknownPLU and logs the error
        // naming "200".
        TMoneyPLUList sent;
        TMoneyPLU plu;
        plu.SaleCode = "100";
        plu.GoodsName = "Rohlik";
        plu.Unit = "ks";
        sent.Add(plu);
        sent.SaveToFile(SentPluFileName(m_entry));

        m_dir = MakeDataDir("closure-" + name + "-register");
        WriteModels(m_dir + "/models.json", *m_set, 11, 12);
        // The reports as the program shows their rows.
        const std::vector<std::vector<std::string>> sales = {{"1", "", "1500", "100", "1.000", "", ""},
                                                             {"2", "", "700", "200", "2.000", "", ""}};
        // 123456 in the fourth cell is the gross total 1234.56 the index keeps; the same row
        // serves the daily (70) and periodic (71) financial report, as the sales rows serve 74 and
        // 75.
        const std::vector<std::vector<std::string>> finance = {{"3", "4", "", "123456", "", ""}};
        testing_env::WriteFile(m_dir + "/reports.json",
                               ReportRowsJson({{70, finance},
                                               {71, finance},
                                               {74, sales},
                                               {75, sales},
                                               {79, {{"1", "1", "", "2200", "3", ""}}}}));
        // The PLU file: the default new PLU row named "Rohlik" under code 100.
        TSoubor *pluFile = m_set->GetSoubor(3);
        // The new row starts from the text of the set's new-PLU copy, so every cell not set below
        // keeps that default.
        TRadek &row = pluFile->AddRow(-1, m_set->NamedCopy(TSoubory::CopyNewPlu)->Row(0).GetText(0));
        row.SetCell(0, "1");
        row.SetCell(1, "100");
        row.SetCell(2, "Rohlik");
        // The row is turned into the register's record and then removed, so the program's own PLU
        // file starts without it; the register holds it through 03.hex.
        const std::string record = pluFile->Interpreter->RowToRecord(row);
        pluFile->ClearRows();
        // The record goes to the simulator as hex without its last two bytes, one record per line.
        testing_env::WriteFile(m_dir + "/03.hex", Hex(record.substr(0, record.size() - 2)) + "\n");

        // Resets later reads resets.log from this same folder; the failing cases expect it absent
        // or empty.
        std::vector<std::string> args = {"--model",       kModel, "--models", m_dir + "/models.json", "--reports",
                                         m_dir + "/reports.json", "--apply-resets", "--irc", "7"};
        if (fiscal)
            args.push_back("--fiscal");
        if (!faults.empty()) {
            testing_env::WriteFile(m_dir + "/faults.json", faults);
            args.insert(args.end(), {"--faults", m_dir + "/faults.json"});
        }
        // The capture file receives the events the modem test searches for "modem_dial" and
        // "modem_hangup".
        if (modem)
            args.insert(args.end(), {"--modem", "--modem-guard-ms", std::to_string(kGuardMs), "--capture",
                                     m_dir + "/capture.jsonl"});
        m_sim = std::make_unique<RegSim>(m_dir, args, modem);
        // StartError tells why a simulator did not come up.
        ASSERT_TRUE(m_sim->Ready()) << m_sim->StartError();
        m_settings.IRC = true; // as the closure queue sets it
        // A modem run returns here: TCPIP stays off and the running flag is not applied, so the
        // simulator always runs for a modem test.
        if (modem) {
            // The entry's modem, on the COM port the simulator's terminal stands for.
            UseModemOnPort(m_settings, kComPort, m_sim->LinkPath(), 300);
            return;
        }
        m_settings.TCPIP = true;
        m_settings.TCPIPAddr = "127.0.0.1";
        m_settings.TCPIPPort = m_sim->Port();
        m_settings.TimeOut[PortKindRegister] = 300;
        // Stopping the ready simulator leaves nothing listening on its port, so the run fails at
        // connecting; the "register down" case expects error #09 naming Open TCPIP on 127.0.0.1.
        if (!running) {
            EXPECT_EQ(m_sim->Stop(), 0);
        }
    }

    // The run's ports over the closure's link; the log and the communication log are the test's.
    ClosureRunnerPorts Ports(SilentClosureLink &link, PluHost &host)
    {
        ClosureRunnerPorts ports;
        // The closure's own fake clock, whose Waits record each pause the runner makes; transfers
        // use a separate clock set on the link.
        ports.Clock = &m_clock;
        ports.Link = &link;
        ports.Log = [this](const std::string &tag, const std::string &text) { m_log.push_back({tag, Utf8(text)}); };
        // The lambda keeps references to link and host, so the ports must not outlive them; Run
        // and the driven tests keep all three alive until the run ends.
        ports.UpdatePlu = [this, &link, &host] {
            UpdatePLUAfterAutoClosure(m_entry, m_settings, *m_set, link.Silent(), host);
        };
        // Kept apart from the log so the modem test can compare the hang-up messages on their own.
        ports.CommLog = [this](const std::string &text) { m_commLog.push_back(text); };
        return ports;
    }

    ClosureRunner::Result Run(TModemLink *modem = nullptr, ITransferClock *transferClock = nullptr)
    {
        // Without a modem the link gets this local session, which must live as long as the link.
        ModemSession noModem;
        SilentClosureLink link(m_settings, *m_set, modem ? modem->Session() : noModem, modem);
        // By default transfers use the skipping clock; the modem test passes its capped clock
        // instead.
        link.Silent().SetClock(transferClock ? transferClock : &m_transferClock);
        PluHost host(m_log);
        ClosureRunner runner(m_settings, m_entry, *m_set, platform::Path(m_folder), Ports(link, host));
        // RunClosure runs the whole closure, including the PLU update through UpdatePlu, before it
        // returns.
        return runner.RunClosure();
    }

    // Starts the run from the event loop and turns the loop until the run ends (30 s at most),
    // a timer of the program calling tick every millisecond meanwhile. Start itself only starts.
    std::optional<ClosureRunner::Result> Drive(ClosureRunner &runner, const std::function<void()> &tick)
    {
        // The 1 ms timer fires only while the event loop turns, so its ticks show whether the run
        // lets the loop turn.
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, tick);
        timer.start();
        QEventLoop loop;
        std::optional<ClosureRunner::Result> result;
        // The callback stores the result and quits the loop; its reference captures stay valid
        // because Drive does not return before the loop ends.
        runner.Start([&](const ClosureRunner::Result &r) {
            result = r;
            loop.quit();
        });
        // A result already set here means Start ran the whole closure synchronously.
        EXPECT_FALSE(result.has_value()) << "the run went through inside Start";
        EXPECT_TRUE(runner.Running());
        // If the run never ends, this timer quits the loop and Drive returns an empty optional.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        // A quit called before exec would not stop a later exec, so the loop is entered only while
        // the result is still missing.
        if (!result)
            loop.exec();
        return result;
    }

    std::vector<std::string> Resets()
    {
        // Stops the simulator before reading, so call Resets only after the run.
        if (m_sim)
            m_sim->Stop();
        const QString path = QString::fromStdString(m_dir + "/resets.log");
        // No log file means no reset, given as an empty list.
        if (!QFileInfo::exists(path))
            return {};
        std::vector<std::string> lines;
        // Empty lines are skipped and each line trimmed, so the list holds only entries like
        // "reset 5".
        for (const QString &line : QString::fromStdString(testing_env::ReadFile(path.toStdString()))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines.push_back(line.trimmed().toStdString());
        return lines;
    }

    // Reads the index from disk on every call, so it shows what the run wrote.
    std::vector<TMoneyUzaverka> Index() const { return ReadClosureIndex(m_folder); }

    std::string ClosureFile() const { return m_folder + "Uzaverky/P05_090203_070409.uzv"; }

    // Sections of the closure file as "~FILE<n> <rows>".
    std::vector<std::string> Sections(TSoubory &into) const
    {
        // Loading fills the given set, so callers can read rows of the loaded reports afterwards;
        // a failed load fails the test with the reader's error.
        const ClosureFileReader::Result result = ClosureFileReader::LoadClosureFile(ClosureFile(), into);
        EXPECT_TRUE(result.Ok()) << Utf8(result.Error);
        std::vector<std::string> sections;
        for (const ClosureFileReader::Section &section : result.Sections)
            sections.push_back("~FILE" + std::to_string(section.FileNumber) + " " + std::to_string(section.RowsAdded));
        return sections;
    }

    // What the daily closure of the simulated register leaves: the closure file with its
    // sections and PLU names, one index entry, the movement and the resets.
    void ExpectTheDailyClosureKept()
    {
        // A fresh set for the model, apart from the one the run used, so what is read comes from
        // the closure file alone.
        TSoubory kept;
        kept.ModelName = kModel;
        kept.ApplyModel();
        kept.LoadDescriptions();
        // The daily report files with their row counts: one financial row, the two sales rows (PLU
        // 100 and 200), one clerk row; reports.json gives no rows for the others.
        EXPECT_EQ(Sections(kept), (std::vector<std::string>{"~FILE70 1", "~FILE72 0", "~FILE74 2", "~FILE77 0",
                                                            "~FILE79 1", "~FILE83 0"}));
        // Code 100 takes its name from the sent list; code 200, not in it, keeps "PLU".
        EXPECT_EQ(kept.GetSoubor(74)->Row(0).GetCell(1), "Rohlik");
        EXPECT_EQ(kept.GetSoubor(74)->Row(1).GetCell(1), "PLU");
        ASSERT_EQ(Index().size(), 1u);
        EXPECT_EQ(Index()[0].Status, TMoneyUzaverka::StatusUnknownPLU);
        EXPECT_DOUBLE_EQ(Index()[0].GrossTotal, 1234.56);
        // Only the known PLU 100 is written as a movement.
        EXPECT_EQ(Movements(), std::vector<std::string>{"100"});
        // The resets of a daily run with ResetFinReport set; runs without it have no reset 3.
        EXPECT_EQ(Resets(), (std::vector<std::string>{"reset 3", "reset 5", "reset 7", "reset 10", "reset 14"}));
    }

    // The codes written to OZBOZI.DBF.
    std::vector<std::string> Movements() const
    {
        std::string error;
        // A missing table gives "none: " and the reason, so the failed expectation shows why
        // rather than an empty list.
        const std::unique_ptr<DbfTable> table = DbfTable::Open(m_entry.Import.Native() + "/OZBOZI.DBF", false, &error);
        if (!table)
            return {"none: " + error};
        std::vector<std::string> codes;
        for (int r = 0; r < table->RecordCount(); ++r)
            codes.push_back(table->Text(r, table->FieldIndex("NUMKOD")));
        return codes;
    }

    std::vector<std::string> Errors() const { return ErrorTexts(m_log); }

    std::unique_ptr<TSoubory> m_set;
    std::string m_folder;
    // Empty by default; a non-empty value must end with "/" and be set before Start.
    std::string m_money; // where the accounting folders are, below the program folder
    std::string m_dir;
    std::unique_ptr<RegSim> m_sim;
    TNastaveni m_settings;
    TMoneyPokladna m_entry;
    // 2009-02-03 07:04:09 is the closure time in the file name of ClosureFile.
    FakeClock m_clock{QDateTime(QDate(2009, 2, 3), QTime(7, 4, 9))};
    SkippingClock m_transferClock;
    std::vector<LogLine> m_log;
    std::vector<std::string> m_commLog;
};

} // namespace

TEST_F(ClosureRegSimTest, ADailyClosureKeepsTheDayAndResetsTheRegister)
{
    Start("daily", false);
    m_settings.ResetFinReport = true;
    const ClosureRunner::Result result = Run();
    EXPECT_TRUE(result.Completed);

    ASSERT_NO_FATAL_FAILURE(ExpectTheDailyClosureKept());
    EXPECT_DOUBLE_EQ(Index()[0].GrossPLU, 15.0);
    EXPECT_EQ(Index()[0].Periodic, 0);
    // The only error is the unknown PLU 200; the run still completes.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "V pokladně je PLU s prodejním kódem/EAN \"200\", které nebylo zavedeno do programu."}));
    // The end, then the PLU update, which found no goods list of the accounting package.
    ASSERT_GE(m_log.size(), 2u);
    // rfind(..., 0) == 0 is a starts-with test: the end line with status 1, then its time.
    const LogLine &end = m_log[m_log.size() - 2];
    EXPECT_EQ(end.Text.rfind("Konec uzávěrky pokladny \"Pokladna u vchodu\". Status: 1  čas: \"", 0), 0u) << end;
    // No goods tables were written to the export folder, so the update's last line names the
    // missing IZBOZI.DBF.
    EXPECT_NE(m_log.back().Text.find("IZBOZI.DBF"), std::string::npos) << m_log.back();
    // No pause on the closure's clock in this TCP run; the modem run records ten.
    EXPECT_TRUE(m_clock.Waits.empty());
}

// The run as the program makes it, driven from the event loop: Start returns before the first
// transfer has ended, a timer of the program keeps firing while the closure's transfers are
// under way, and the run leaves what the whole run above leaves.
TEST_F(ClosureRegSimTest, ADrivenClosureLeavesTheEventLoopTurningAndEndsLikeAWholeOne)
{
    Start("driven", false);
    m_settings.ResetFinReport = true;
    ModemSession noModem;
    // The same link and runner that Run builds, kept here so Start can be called instead of
    // RunClosure.
    SilentClosureLink link(m_settings, *m_set, noModem);
    link.Silent().SetClock(&m_transferClock);
    PluHost host(m_log);
    ClosureRunner runner(m_settings, m_entry, *m_set, platform::Path(m_folder), Ports(link, host));

    int ticks = 0;
    int ticksInTransfer = 0;
    // ticksInTransfer counts only ticks that come while the link's transfer runs, so a value above
    // 0 means the loop turned during a transfer.
    const std::optional<ClosureRunner::Result> result = Drive(runner, [&] {
        ++ticks;
        if (link.Silent().Running())
            ++ticksInTransfer;
    });
    ASSERT_TRUE(result.has_value()) << "the run did not end";
    EXPECT_FALSE(runner.Running());
    EXPECT_TRUE(result->Completed);
    EXPECT_GT(ticksInTransfer, 0) << "no timer fired while a transfer ran (" << ticks << " ticks in all)";

    ASSERT_NO_FATAL_FAILURE(ExpectTheDailyClosureKept());
    ASSERT_FALSE(m_log.empty());
    EXPECT_NE(m_log.back().Text.find("IZBOZI.DBF"), std::string::npos) << m_log.back();
}

// The PLU update after a driven closure is driven as well: a timer of the program fires while
// the register gets the new PLU, and the update ends as a whole one does (the register's list
// saved, the goods tables gone) before the run reports its end.
TEST_F(ClosureRegSimTest, ThePluUpdateAfterADrivenClosureLeavesTheEventLoopTurning)
{
    // Without ResetFinReport, so the reset list at the end has no reset 3.
    Start("driven-plu", false);
    // Enough goods that the send takes many turns of the event loop.
    std::vector<std::string> codes;
    // Codes 300 to 329: thirty new goods beside the known 100.
    for (int i = 0; i < 30; ++i)
        codes.push_back(std::to_string(300 + i));
    std::vector<goods_test::Goods> goods = {{"100", "Rohlik", 3.5, 120}};
    for (const std::string &code : codes)
        goods.push_back({code.c_str(), "Chleba", 32.5, 12});
    // The PLU update reads these tables from the export folder and removes them when done.
    goods_test::WriteGoodsTables(m_entry.Export.Native(), goods);
    ModemSession noModem;
    SilentClosureLink link(m_settings, *m_set, noModem);
    link.Silent().SetClock(&m_transferClock);
    PluHost host(m_log);
    ClosureRunnerPorts ports = Ports(link, host);
    bool updating = false;
    bool updateEnded = false;
    // The asynchronous update replaces the synchronous UpdatePlu; the wrapper clears updating
    // before calling done, so ticks are counted only while the update's own transfer runs.
    ports.StartUpdatePlu = [&](std::function<void()> done) {
        updating = true;
        // updating and updateEnded are captured by reference and live until the test ends, after
        // the update has called back.
        StartUpdatePLUAfterAutoClosure(m_entry, m_settings, *m_set, link.Silent(), host, [&updating, &updateEnded,
                                                                                          done] {
            updating = false;
            updateEnded = true;
            done();
        });
    };
    ClosureRunner runner(m_settings, m_entry, *m_set, platform::Path(m_folder), std::move(ports));

    int ticks = 0;
    int ticksInUpdate = 0;
    const std::optional<ClosureRunner::Result> result = Drive(runner, [&] {
        ++ticks;
        if (updating && link.Silent().Running())
            ++ticksInUpdate;
    });
    ASSERT_TRUE(result.has_value()) << "the run did not end";
    EXPECT_TRUE(result->Completed);
    EXPECT_TRUE(updateEnded);
    EXPECT_GT(ticksInUpdate, 0) << "no timer fired while the PLU update's transfer ran (" << ticks
                                << " ticks in all)";

    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log.back().Text, "Seznam PLU na pokladně \"Pokladna u vchodu\" byl úspěšně aktualizován")
        << m_log.back();
    TMoneyPLUList saved;
    saved.LoadFromFile(SentPluFileName(m_entry));
    // 31: code 100 plus the 30 new codes, the last being 329.
    EXPECT_EQ(saved.Count(), 31);
    EXPECT_NE(saved.FindPLU("329"), nullptr);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_entry.Export.Native() + "/IZBOZI.DBF")));
    EXPECT_EQ(Resets(), (std::vector<std::string>{"reset 5", "reset 7", "reset 10", "reset 14"}));
}

TEST_F(ClosureRegSimTest, AccountingFoldersWithCzechLettersGetTheirTables)
{
    // Set before Start, which creates the Import and Export folders under it; the trailing slash
    // lets Start append "Import".
    m_money = "Účetnictví/Žluťoučký kůň/";
    Start("czech-folders", false);
    const ClosureRunner::Result result = Run();
    EXPECT_TRUE(result.Completed);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(m_folder + "Účetnictví/Žluťoučký kůň/Import/OZBOZI.DBF")));
    EXPECT_EQ(Movements(), std::vector<std::string>{"100"});
    // The goods update looked in the export folder, which the log names letter for letter.
    ASSERT_FALSE(m_log.empty());
    // The log holds the path with every Czech letter kept.
    EXPECT_NE(m_log.back().Text.find(m_folder + "Účetnictví/Žluťoučký kůň/Export/IZBOZI.DBF"), std::string::npos)
        << m_log.back();
}

TEST_F(ClosureRegSimTest, APeriodicClosureUsesThePeriodicReportsAndResets)
{
    Start("periodic", false);
    // Set between Start and Run, so the closure this run makes is periodic.
    m_entry.Period = true;
    m_settings.ResetFinReport = true;
    EXPECT_TRUE(Run().Completed);
    TSoubory kept;
    kept.ModelName = kModel;
    kept.ApplyModel();
    // The periodic report files 71, 75 and 80 in place of 70, 74 and 79; reports.json gives no
    // rows for 80.
    EXPECT_EQ(Sections(kept),
              (std::vector<std::string>{"~FILE71 1", "~FILE73 0", "~FILE75 2", "~FILE78 0", "~FILE80 0", "~FILE83 0"}));
    ASSERT_EQ(Index().size(), 1u);
    EXPECT_EQ(Index()[0].Periodic, 1);
    EXPECT_DOUBLE_EQ(Index()[0].GrossTotal, 1234.56);
    EXPECT_EQ(Resets(), (std::vector<std::string>{"reset 4", "reset 6", "reset 8", "reset 11", "reset 14"}));
}

TEST_F(ClosureRegSimTest, AFiscalClosureKeepsTheJournalAndMayClearIt)
{
    Start("fiscal", true);
    m_settings.ResetFinReport = true; // the daily Z1 of a fiscal register stays
    // With ResetJournale the fiscal run adds reset 17 at the end of the list.
    m_settings.Journale = true;
    m_settings.ResetJournale = true;
    EXPECT_TRUE(Run().Completed);
    TSoubory kept;
    kept.ModelName = kModel;
    // Set before ApplyModel, as the run's set was built fiscal by NewSet.
    kept.Fiscal = true;
    kept.ApplyModel();
    EXPECT_EQ(Sections(kept),
              (std::vector<std::string>{"~FILE70 1", "~FILE72 0", "~FILE74 2", "~FILE77 0", "~FILE79 1", "~FILE83 0"}));
    EXPECT_EQ(Resets(), (std::vector<std::string>{"reset 5", "reset 7", "reset 10", "reset 14", "reset 17"}));
    EXPECT_EQ(Index().at(0).Status, TMoneyUzaverka::StatusUnknownPLU);
}

TEST_F(ClosureRegSimTest, ASilentOptionalReportIsLoggedAndItsResetLeftOut)
{
    // Every read of file 79 meets silence.
    Start("optional", false,
          R"({"faults": [{"direction": "read", "file": 79, "kind": "silence", "times": "always"}]})");
    const ClosureRunner::Result result = Run();
    EXPECT_TRUE(result.Completed);
    // The missing report is optional, so the run completes, with three status flags: the unknown
    // PLU, the report missing and the reset left out.
    const int32_t status = TMoneyUzaverka::StatusUnknownPLU | TMoneyUzaverka::StatusReportMissing |
                           TMoneyUzaverka::StatusResetFailed;
    ASSERT_EQ(Index().size(), 1u);
    EXPECT_EQ(Index()[0].Status, status);
    // Against the daily list: no reset 3 (ResetFinReport off) and no reset 10, whose command
    // ResetCommand(10) the third error names.
    EXPECT_EQ(Resets(), (std::vector<std::string>{"reset 5", "reset 7", "reset 14"}));
    const std::string clerks = Utf8(m_set->GetSoubor(79)->Name);
    const std::vector<std::string> errors = Errors();
    // Three errors; the first is not compared here.
    ASSERT_EQ(errors.size(), 3u);
    // The register fell silent in the middle of the closure: the link's cause is logged with it.
    EXPECT_EQ(errors[1], "Pokladna nekomunikuje (tabulka \"" + clerks + "\"): #05:chyba při přenostu dat po lince.");
    EXPECT_EQ(errors[2], "Zpráva \"" + clerks + "\" nebyla načtena, reset \"" + Utf8(m_set->ResetCommand(10)->Name) +
                             "\" se neprovede.");
    // The closure's clock records two pauses of 5000 in this run; the daily run records none.
    EXPECT_EQ(m_clock.Waits, (std::vector<int>{5000, 5000}));
    // The closure file and the movement are written even without the optional report.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(ClosureFile())));
    EXPECT_EQ(Movements(), std::vector<std::string>{"100"});
}

TEST_F(ClosureRegSimTest, WhatEndsARunLeavesNoIndexNoMovementsAndNoReset)
{
    // One way a run can fail before it keeps anything.
    struct Case {
        const char *what;
        bool fiscal;
        const char *faults;
        bool running;
        std::string error; // the start of the run's last error, UTF-8; empty: not compared
    };
    const std::vector<Case> cases = {
        {"register down", false, "", false,
         "Pokladna nekomunikuje (tabulka \"PLU - denní (74)\"): #09:chyba při navazování spojení (Open TCPIP: "
         "127.0.0.1:"},
        {"fiscal journal unread", true,
         R"({"faults": [{"direction": "read", "file": 87, "kind": "silence", "times": "always"}]})", true, ""},
        {"closure file unwritable", false, "", true, ""},
    };
    // Each case gets its own folders, named "ends-0" to "ends-2" from the case's index, but shares
    // the fixture, so log and clock are reset first.
    for (const Case &c : cases) {
        m_log.clear();
        // A new FakeClock drops the previous case's Waits and keeps the same closure time, so
        // ClosureFile names the same file in each case.
        m_clock = FakeClock(QDateTime(QDate(2009, 2, 3), QTime(7, 4, 9)));
        Start(std::string("ends-") + std::to_string(&c - cases.data()), c.fiscal, c.faults, c.running);
        m_settings.Journale = true;
        m_settings.ResetJournale = true;
        // A directory made at the closure file's path keeps the file from being written there.
        if (std::string(c.what) == "closure file unwritable")
            QDir().mkpath(QString::fromStdString(ClosureFile()));
        const ClosureRunner::Result result = Run();
        EXPECT_FALSE(result.Completed) << c.what;
        // No index, no closure file, no movement and no reset: a failed run leaves none of them.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_folder + "Uzaverky.bin"))) << c.what;
        // isFile rather than exists, since the unwritable case leaves a directory under that name.
        EXPECT_FALSE(QFileInfo(QString::fromStdString(ClosureFile())).isFile()) << c.what;
        EXPECT_TRUE(QDir(platform::PathToQ(m_entry.Import)).entryList(QDir::Files).isEmpty()) << c.what;
        EXPECT_EQ(Resets(), std::vector<std::string>{}) << c.what;
        ASSERT_FALSE(Errors().empty()) << c.what;
        if (!c.error.empty()) {
            // Starts-with check; the register-down text stops before the port number.
            EXPECT_EQ(Errors().back().rfind(c.error, 0), 0u) << c.what << ": " << Errors().back();
        }
        EXPECT_EQ(m_log.back().Tag, "!!!") << c.what;
        // Destroys this case's simulator before the next Start makes another.
        m_sim.reset();
    }
}

TEST_F(ClosureRegSimTest, AModemRegisterIsDialledForTheRunAndHungUpAfterIt)
{
    Start("modem", false, {}, true, true);
    QuietModemServices services;
    // The capped clock drives both the modem's sleeps and the link's transfers.
    CappedClock clock(kGuardMs + 20);
    ModemSession session;
    TModemLink modem(session, services, [&](int ms) { clock.Sleep(ms); });
    modem.SetAnswerGap(50);
    // Same guard time as the simulator's --modem-guard-ms.
    session.GuardTime = kGuardMs;
    const ClosureRunner::Result result = Run(&modem, &clock);
    EXPECT_TRUE(result.Completed);
    EXPECT_TRUE(result.Dialled);
    EXPECT_EQ(session.State, ModemTerminated);
    // The hang-up message and the final state come through CommLog, not the log.
    EXPECT_EQ(m_commLog, (std::vector<std::string>{"Zavesuji modem", "Stav modemu " + std::to_string(ModemTerminated)}));
    // Seven reads, the first at once, and four resets, each after a rest on the line.
    EXPECT_EQ(m_clock.Waits, std::vector<int>(6 + 4, 5000));
    ASSERT_EQ(Index().size(), 1u);
    EXPECT_DOUBLE_EQ(Index()[0].GrossTotal, 1234.56);
    // No reset 3 without ResetFinReport.
    EXPECT_EQ(Resets(), (std::vector<std::string>{"reset 5", "reset 7", "reset 10", "reset 14"}));
    const std::string capture = testing_env::ReadFile(m_dir + "/capture.jsonl");
    // The capture shows the simulator saw both the dial and the hang-up.
    EXPECT_NE(capture.find("\"modem_dial\""), std::string::npos);
    EXPECT_NE(capture.find("\"modem_hangup\""), std::string::npos);
}
