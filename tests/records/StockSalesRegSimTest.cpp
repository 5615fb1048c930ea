// The sales load against the simulated register over TCP: the daily or periodic PLU report
// read through the transfer engine feeds the cards; a register that falls silent changes no
// card and prints nothing.

#include "link/ModemSession.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "model/files/TSoubor.h"
#include "model/text/LangStrings.h"
#include "platform/SystemEnvironment.h"
#include "records/JournalFlowFakes.h"
#include "records/RegSimModel.h"
#include "records/StockReportRecord.h"
#include "records/journal/EngineJournalTransfer.h"
#include "records/stock/SalesLoadFlow.h"
#include "support/CzechDecimalComma.h"
#include "support/StockUnits.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>


namespace {

using namespace journal_test;
using namespace transfer_test;
using stock_test::ReportRecord;

class EnginePorts : public ISalesLoadPorts {
public:
    explicit EnginePorts(int port)
    {
        m_settings.TCPIP = true;
        m_settings.TCPIPAddr = "127.0.0.1";
        m_settings.TCPIPPort = port;
        m_settings.TimeOut[PortKindRegister] = 300;
    }
    // Runs the engine's journal transfer for just the given report file over TCP to the
    // simulator's port. The count handed back is the sum of the transfer errors and the data
    // errors, and the outcome's error text is passed on.
    Transfer ReadReport(TSoubory &set, TSoubor &report) override
    {
        SkippingClock clock;
        JournalTransferRequest request;
        request.Files = {&report};
        ModemSession noModem;
        const JournalTransferOutcome outcome = RunEngineJournalTransfer(m_settings, noModem, set, request, clock);
        return {true, outcome.ErrorCount + outcome.DataErrorCount, 0, outcome.ErrorText};
    }
    std::string ConnectionName() override { return "Pokladna"; }
    bool IrcNetwork() override { return false; }
    void ShowError(const std::string &text) override { Errors.push_back(text); }
    void PrintDocument(const PrintText &document) override { Documents.push_back(document); }

    // Every error and printed document the flow hands to the ports is kept here for the
    // assertions.
    std::vector<std::string> Errors;
    std::vector<PrintText> Documents;

private:
    TNastaveni m_settings;
};

class StockSalesRegSimTest : public CzechPrintTest {
protected:
    void Start(const std::string &name, const std::string &faults = {})
    {
        // Report file 74 (daily) holds three records: "100" at 1.500, "300" at 2.000 and "200" at
        // 0. File 75 (periodic) holds a single return, "100" at -4.000. ReportRecord takes
        // thousandths, so 1500 means 1.500. A faults JSON, when given, is passed to the simulator
        // with --faults.
        m_dir = MakeDataDir("stock-" + name);
        m_set = NewSet(kModel, false);
        WriteModels(m_dir + "/models.json", *m_set, 11, 12);
        testing_env::WriteFile(m_dir + "/74.hex", ReportRecord(1, "100", 1500) + "\n" +
                                                      ReportRecord(2, "300", 2000) + "\n" +
                                                      ReportRecord(3, "200", 0) + "\n");
        testing_env::WriteFile(m_dir + "/75.hex", ReportRecord(1, "100", -4000) + "\n");
        std::vector<std::string> args = {"--model", kModel, "--models", m_dir + "/models.json"};
        if (!faults.empty()) {
            testing_env::WriteFile(m_dir + "/faults.json", faults);
            args.insert(args.end(), {"--faults", m_dir + "/faults.json"});
        }
        m_sim = std::make_unique<RegSim>(m_dir, args);
        ASSERT_TRUE(m_sim->Ready()) << m_sim->StartError();
        m_ports = std::make_unique<EnginePorts>(m_sim->Port());
        // Both cards start at 10 sales. Mouka links "100" with coefficient 2, and Cukr links "200"
        // with coefficient 1.
        for (int number : {1, 2}) {
            auto card = std::make_unique<TSkladKarta>();
            card->Number = number;
            card->Name = number == 1 ? "Mouka" : "Cukr";
            card->Unit = "kg";
            card->Sales = Units(10);
            card->Links[0] = {number == 1 ? "100" : "200", Units(number == 1 ? 2.0 : 1.0)};
            m_set->SkladKarty.Add(std::move(card));
        }
    }
    SalesLoadFlow::Result Run(bool replace, bool periodic)
    {
        return SalesLoadFlow(m_services, *m_ports).Run(m_set.get(), replace, periodic);
    }

    std::string m_dir;
    std::unique_ptr<TSoubory> m_set;
    std::unique_ptr<RegSim> m_sim;
    std::unique_ptr<EnginePorts> m_ports;
    FakeServices m_services;
};

TEST_F(StockSalesRegSimTest, TheDailyReportIsAddedAndThePeriodicOneReplaces)
{
    Start("load");
    // The daily report in add mode: Mouka gains 1.5 x 2 = 3. Cukr's only row is zero and is
    // skipped, so "[200]" never appears. "300" matches no card and prints as a flagged block. The
    // flow suspends and resumes the services exactly once each and leaves CommBusy cleared.
    ASSERT_EQ(Run(false, false), SalesLoadFlow::Result::Loaded);
    EXPECT_EQ(m_set->SkladKarty.Card(0).Sales, Units(13)); // 10 + 1.5 x 2
    EXPECT_EQ(m_set->SkladKarty.Card(1).Sales, Units(10)); // "0.000": skipped
    ASSERT_EQ(m_ports->Documents.size(), 1u);
    const std::string document = m_ports->Documents[0].Joined();
    EXPECT_NE(document.find("[[~+02BALC~Pokladna]]"), std::string::npos);
    EXPECT_NE(document.find("[][100][][1.500][     ][1][Mouka][3,000][kg]"), std::string::npos) << document;
    EXPECT_NE(document.find("[~B~!!!][300][][2.000][     ][][][][]"), std::string::npos) << document;
    EXPECT_EQ(document.find("[200]"), std::string::npos);
    EXPECT_TRUE(m_set->Modified);
    EXPECT_EQ(m_services.Suspends, 1);
    EXPECT_EQ(m_services.Resumes, 1);
    EXPECT_FALSE(m_services.CommBusy);

    // The periodic report holds a return; replacing gives the unsold card 0.
    ASSERT_EQ(Run(true, true), SalesLoadFlow::Result::Loaded);
    // The periodic report in replace mode gives Mouka -4 x 2 = -8. Cukr gets no row, so replacing
    // leaves it at 0.
    EXPECT_EQ(m_set->SkladKarty.Card(0).Sales, Units(-8));
    EXPECT_EQ(m_set->SkladKarty.Card(1).Sales, Units(0));
}

// In English the sales document dates itself and writes the card quantities as English does;
// the report's own figures stay as the register sent them.
TEST_F(StockSalesRegSimTest, TheDocumentFollowsTheUsersLanguage)
{
    Start("english");
    LanguageScope english(27000);
    // The clock is fixed for the date line and reset right after Run, so other tests see the real
    // clock again. The card quantity then prints "3.000" with a point, and the report's "1.500" is
    // unchanged.
    platform::SystemEnvironment::SetClockForTesting([] { return QDateTime(QDate(2026, 12, 3), QTime(8, 5, 9)); });
    const SalesLoadFlow::Result result = Run(false, false);
    platform::SystemEnvironment::SetClockForTesting({});
    ASSERT_EQ(result, SalesLoadFlow::Result::Loaded);
    ASSERT_EQ(m_ports->Documents.size(), 1u);
    const std::string document = m_ports->Documents[0].Joined();
    EXPECT_NE(document.find("[[~+02BALC~3/12/2026 8:05:09]]"), std::string::npos) << document;
    EXPECT_NE(document.find("[][100][][1.500][     ][1][Mouka][3.000][kg]"), std::string::npos) << document;
}

TEST_F(StockSalesRegSimTest, ASilentRegisterChangesNoCard)
{
    // Record 2 of file 74 is never answered, so the read cannot complete.
    Start("silent", R"({"faults": [{"direction": "read", "file": 74, "record": 2, "kind": "silence", "times": "always"}]})");
    TSoubor *report = m_set->GetSoubor(74);
    // A row put in before the read stands for an earlier good read. It must survive the failed
    // read unchanged.
    report->AddRow(-1, "1|PLU|1|777|5.000|0|0|0|");
    const std::string before = report->Row(0).GetCell(3);
    EXPECT_EQ(Run(true, false), SalesLoadFlow::Result::NotRead);
    // The report keeps the rows of its last good read.
    ASSERT_EQ(report->RowCount(), 1);
    EXPECT_EQ(report->Row(0).GetCell(3), before);
    EXPECT_EQ(m_set->SkladKarty.Card(0).Sales, Units(10));
    EXPECT_EQ(m_set->SkladKarty.Card(1).Sales, Units(10));
    EXPECT_TRUE(m_ports->Documents.empty());
    EXPECT_FALSE(m_set->Modified);
    // Even on a failed read the services are resumed, and the set is not marked modified.
    EXPECT_EQ(m_services.Resumes, 1);
}

} // namespace
