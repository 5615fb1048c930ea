// Report fixtures written as rows: the simulated register packs the rows of a fixture into
// report records (regsim --reports), the program reads them over TCP with its own report
// interpreters and must get back the same cells. This keeps the packing honest, so
// end-to-end tests can state the register's reports as the program shows them.

#include "link/ModemSession.h"
#include "link/RegSim.h"
#include "link/RegSimReports.h"
#include "link/TNastaveni.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "records/JournalFlowFakes.h"
#include "records/journal/EngineJournalTransfer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace transfer_test;
using Rows = std::vector<std::vector<std::string>>;

// The rows as the program keeps them, the name cell (filled from the description) left out.
Rows Read(const TSoubor &file, size_t nameCell)
{
    Rows rows;
    for (int r = 0; r < file.RowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < file.ColumnCount(); ++c)
            cells.push_back(static_cast<size_t>(c) == nameCell ? std::string() : file.Row(r).GetCell(c));
        rows.push_back(cells);
    }
    return rows;
}

TEST(RegSimReportRows, TheProgramReadsBackTheCellsTheFixtureGave)
{
    // Every value field of every report kind, signs, three-decimal quantities, the wide
    // first amount of the financial records 2-x and the fields a record number switches off.
    const ReportRows reports = {
        {70,
         {{"2", "1", "", "-1234567890123456", "", ""},
          {"3", "4", "", "1250075", "", ""},
          {"3", "7", "", "4400", "12", "-300"},
          {"4", "5", "", "", "", "77"},
          {"4", "40", "", "990", "3", ""}}},
        {72, {{"1", "0", "", "15000", "4", "2.500", "1"}, {"2", "0", "", "-200", "1", "-1.000", "0"}}},
        {74,
         {{"1", "", "3000", "100", "1.500", "1", "0.000"},
          {"2", "", "-450", "8594000000017", "-0.250", "2", "12.125"},
          {"300", "", "0", "99999999999999", "0.000", "0", "0.000"}}},
        {77, {{"1", "0", "", "500", "2.000", "1", "0.000"}}},
        {79,
         {{"1", "1", "", "7000", "5", ""}, {"1", "7", "", "", "2", ""}, {"1", "9", "", "100", "1", "-50"}}},
        {83, {{"1", "13", "Hodina \"13\"", "2500", "4"}, {"1", "14", "", "0", "0"}}},
    };
    const std::string model = "ECR 512T/512TF";
    const std::string dir = MakeDataDir("report-rows");
    auto set = NewSet(model, false);
    WriteModels(dir + "/models.json", *set, 11, 12);
    testing_env::WriteFile(dir + "/rows.json", ReportRowsJson(reports));
    RegSim sim(dir, {"--model", model, "--models", dir + "/models.json", "--reports", dir + "/rows.json"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();

    TNastaveni settings;
    settings.TCPIP = true;
    settings.TCPIPAddr = "127.0.0.1";
    settings.TCPIPPort = sim.Port();
    settings.TimeOut[PortKindRegister] = 300;
    JournalTransferRequest request;
    for (const auto &entry : reports) {
        TSoubor *file = set->GetSoubor(entry.first);
        ASSERT_NE(file, nullptr) << entry.first;
        request.Files.push_back(file);
    }
    SkippingClock clock;
    ModemSession noModem;
    const JournalTransferOutcome outcome = RunEngineJournalTransfer(settings, noModem, *set, request, clock);
    ASSERT_TRUE(outcome.Finished);
    EXPECT_EQ(outcome.ErrorCount + outcome.DataErrorCount, 0) << outcome.ErrorText;

    for (const auto &[number, rows] : reports) {
        SCOPED_TRACE(number);
        const size_t nameCell = number == 74 ? 1 : 2;
        Rows expected = rows;
        for (auto &cells : expected)
            cells[nameCell].clear(); // the register sends no names
        EXPECT_EQ(Read(*set->GetSoubor(number), nameCell), expected);
    }
    EXPECT_EQ(sim.Stop(), 0) << sim.Stderr();
}

} // namespace
