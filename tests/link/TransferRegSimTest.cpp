// Transfers against the simulated register over real links: a whole programming sent and read
// back for models of both brands, fiscal and not, over TCP/IP (with and without doubled FFh)
// and a pseudo-terminal; and every fault the register can be told to make, each giving its
// error in bounded time and leaving the local table as it was.

#include "link/ModemTestSupport.h"
#include "link/PortTestSupport.h"
#include "link/PortTransferLink.h"
#include "link/RegSim.h"
#include "link/RegisterFileHex.h"
#include "link/RegisterSearch.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "link/TransferTestSupport.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnikSloupce.h"
#include "model/text/AppLog.h"
#include "platform/SerialDevices.h"
#include "support/FakeSerialDevices.h"
#include "support/FileSets.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include <signal.h>

using namespace transfer_test;

namespace {

// The serial cases map this COM number to the simulator's pseudo-terminal through the VITM_COM9
// environment variable.
constexpr int kRegSimComPort = 9;
// The register time-out for every link. The fault test bounds each run at six times this value
// plus 1000 ms.
constexpr int kRegSimTimeoutMs = 400;

bool IsProgrammingFile(const TSoubor &file)
{
    // Files with these numbers are left out even when editable. So are files whose interpreter is
    // not a TTlumocnikSloupce.
    static const std::set<int> online = {67, 69, 87, 88, 89, 90, 91, 92};
    return file.Editable && online.count(file.Number) == 0 &&
           dynamic_cast<const TTlumocnikSloupce *>(file.Interpreter.get()) != nullptr;
}

// A cell every column type carries, varied by row and column; hex cells start with FFh so
// that doubling is exercised, texts carry Czech letters.
std::string Cell(const TSloupec &column, int row, int col)
{
    // Width drives the size of each cell: 2*w BCD digits, up to w text characters capped at 40,
    // and "FF" followed by w-1 further hex pairs.
    const int w = column.Width;
    switch (column.Type) {
    case TSloupec::TypeBinary:
        // The first column gets 1, 2, 3…, so rows carry distinct non-zero numbers.
        if (col == 0)
            return std::to_string(row + 1);
        // A one-byte column stays below 200, a wider one below 60000. For example, row 2, column 3
        // gives (62 + 21) % 200 = 83.
        return std::to_string((row * 31 + col * 7) % (w == 1 ? 200 : 60000));
    case TSloupec::TypeBcd: {
        // For example, row 0, column 2 gives 1237 + 22 = 1259, which a width of 1 cuts to "12".
        std::string digits = std::to_string((row + 1) * 1237 + col * 11);
        return digits.substr(0, static_cast<size_t>(2 * w));
    }
    case TSloupec::TypeDecimal:
        // Odd rows are negative: row 1 gives "-2.250", row 2 gives "3.250".
        return (row % 2 ? "-" : "") + std::to_string(row + 1) + ".250";
    case TSloupec::TypeText: {
        std::string text = Cp("Žluťoučký kůň ") + std::to_string(row + 1);
        return text.substr(0, static_cast<size_t>(std::min(w, 40)));
    }
    case TSloupec::TypeHex: {
        std::string hex = "FF";
        for (int k = 1; k < w; ++k)
            hex += ByteToHexPair(static_cast<uint8_t>(row * 53 + col * 17 + k * 29));
        return hex;
    }
    default:
        // Column types not listed get an empty cell.
        return {};
    }
}

// Fills every programming file with a few rows; gives each file's rows as the register will
// give them back (the interpreter's own form).
std::map<int, std::vector<std::string>> FillProgramming(TSoubory &set, std::vector<TSoubor *> &files)
{
    // The map is keyed by file number, and each entry lists the file's row texts in the order they
    // were added.
    std::map<int, std::vector<std::string>> expected;
    for (TSoubor *file : set.Files()) {
        if (!IsProgrammingFile(*file))
            continue;
        files.push_back(file);
        file->ClearRows();
        // Writes 1 to 3 rows: never more than MaxRows when it is 1 or 2, and still 1 when MaxRows
        // is 0 or negative.
        const int rows = std::min(3, std::max(1, file->MaxRows));
        for (int r = 0; r < rows; ++r) {
            std::string text;
            for (int c = 0; c < file->ColumnCount(); ++c)
                text += Cell(*file->GetColumn(c), r, c) + "|";
            TRadek &row = file->AddRow(-1, text);
            // The expectation passes through RowToRecord and RecordToRow rather than using the
            // written text, because reading back rebuilds rows from the record image.
            const std::string image = file->Interpreter->RowToRecord(row);
            expected[file->Number].push_back(file->MakeRow(file->Interpreter->RecordToRow(image))->GetText());
        }
    }
    return expected;
}

// Only the model, its codes and the direction come from the set. Irc and every option keep the
// TransferJob defaults.
TransferJob JobFor(const TSoubory &set, bool send, const std::vector<TSoubor *> &files)
{
    TransferJob job;
    job.Files = files;
    job.SendMode = send;
    job.ModelName = set.ModelName;
    job.MeridanMode = set.Meridan;
    job.Fiscal = set.Fiscal;
    job.EnqCode = set.EnqCode();
    job.DrqCode = set.DrqCode();
    job.DtxCode = set.DtxCode();
    return job;
}

TNastaveni RegSimTcpSettings(int port)
{
    TNastaveni s;
    s.TCPIP = true;
    s.TCPIPAddr = "127.0.0.1";
    s.TCPIPPort = port;
    // Only the register port's time-out is set; the rest stays at TNastaveni defaults.
    s.TimeOut[PortKindRegister] = kRegSimTimeoutMs;
    return s;
}

TNastaveni RegSimSerialSettings(const std::string &linkPath)
{
    // The final argument 1 overwrites any earlier value. The variable is process-wide, so later
    // tests in the same run see it too.
    setenv(("VITM_COM" + std::to_string(kRegSimComPort)).c_str(), linkPath.c_str(), 1);
    return port_test::SerialSettings(PortKindRegister, kRegSimComPort, kRegSimTimeoutMs);
}

// Each call builds its own link and engine without a modem. The link is destroyed on return, so
// the port is closed before the next RunOver opens it again.
TransferResults RunOver(const TNastaveni &settings, const TransferJob &job)
{
    ModemSession noModem;
    PortTransferLink link(settings, noModem);
    SkippingClock clock;
    TransferEngine engine(link, clock);
    return engine.Run(job);
}

enum class RegSimWire { Tcp, TcpDoubledFF, Serial };

// A register of the model on the wire; an FFh-doubling TCP port is one of 14000-14009.
std::unique_ptr<RegSim> StartRegister(const std::string &dir, std::vector<std::string> args, RegSimWire wire)
{
    // Serial and plain TCP start a single simulator. For doubled FFh, ports 14000–14009 are tried
    // in turn and the first simulator reporting Ready is kept. When none is ready the result is
    // nullptr, which callers turn into a skip.
    if (wire == RegSimWire::Serial)
        return std::make_unique<RegSim>(dir, args, true);
    if (wire == RegSimWire::Tcp)
        return std::make_unique<RegSim>(dir, args);
    for (int port = 14000; port <= 14009; ++port) {
        auto sim = std::make_unique<RegSim>(dir, args, false, port);
        if (sim->Ready())
            return sim;
    }
    return nullptr;
}

// A serial link goes through the pseudo-terminal path; TCP uses the simulator's port.
TNastaveni SettingsFor(const RegSim &sim, RegSimWire wire)
{
    return wire == RegSimWire::Serial ? RegSimSerialSettings(sim.LinkPath()) : RegSimTcpSettings(sim.Port());
}

// ---- a whole programming ----------------------------------------------------------------------

struct RoundTrip {
    const char *Name;
    const char *Model;
    bool Fiscal;
    // Code and FiscalCode go into models.json. Receive then expects FiscalCode for a fiscal set
    // and Code otherwise.
    int Code;
    int FiscalCode;
    RegSimWire Link;
};

class WholeProgramming : public ::testing::TestWithParam<RoundTrip> {};

// Sends every programming file to the simulator, reads them all into a fresh set, and compares the
// row texts with what FillProgramming predicted.
TEST_P(WholeProgramming, SentAndReadBackEqual)
{
    const RoundTrip &c = GetParam();
    const std::string dir = MakeDataDir(std::string("roundtrip-") + c.Name);
    auto sent = NewSet(c.Model, c.Fiscal);
    std::vector<TSoubor *> files;
    const auto expected = FillProgramming(*sent, files);
    // Requiring more than 20 files keeps the test from passing trivially if IsProgrammingFile
    // filtered out nearly everything.
    ASSERT_GT(files.size(), 20u);
    WriteModels(dir + "/models.json", *sent, c.Code, c.FiscalCode);
    std::vector<std::string> args = {
        "--model", c.Model, "--models", dir + "/models.json", "--capture", dir + "/capture.jsonl"};
    if (c.Fiscal)
        args.push_back("--fiscal");
    auto sim = StartRegister(dir, args, c.Link);
    // Only the doubled-FFh wire may skip, when every port it tries is busy. The other wires must
    // start.
    if (!sim && c.Link == RegSimWire::TcpDoubledFF)
        GTEST_SKIP() << "ports 14000-14009 are all taken on this machine";
    ASSERT_TRUE(sim && sim->Ready()) << (sim ? sim->StartError() : "");
    const TNastaveni settings = SettingsFor(*sim, c.Link);

    const TransferResults send = RunOver(settings, JobFor(*sent, true, files));
    EXPECT_EQ(send.ErrorCount, 0) << send.ErrorText;
    EXPECT_TRUE(send.Finished);
    for (TSoubor *file : files)
        for (int r = 0; r < file->RowCount(); ++r)
            EXPECT_TRUE(file->Row(r).Sent) << "file " << file->Number << " row " << r;

    // A fresh set means the rows compared below can only have come from the register.
    auto read = NewSet(c.Model, c.Fiscal);
    std::vector<TSoubor *> readFiles;
    for (TSoubor *file : files)
        readFiles.push_back(read->GetSoubor(file->Number));
    const TransferResults receive = RunOver(settings, JobFor(*read, false, readFiles));
    EXPECT_EQ(receive.ErrorCount, 0) << receive.ErrorText;
    EXPECT_EQ(receive.DataErrorCount, 0) << receive.DataErrorText;
    EXPECT_EQ(receive.ModelCode, c.Fiscal ? c.FiscalCode : c.Code); // from the keyboard's enquiry
    for (TSoubor *file : readFiles)
        EXPECT_EQ(RowTexts(*file), expected.at(file->Number)) << "file " << file->Number;
    // Stop gives the simulator's exit status, and 0 is required.
    EXPECT_EQ(sim->Stop(), 0);
    // The register found every record the length its model gives.
    EXPECT_EQ(sim->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Registers, WholeProgramming,
    ::testing::Values(RoundTrip{"own_512T_tcp", "ECR 512T/512TF", false, 11, 12, RegSimWire::Tcp},
                      RoundTrip{"own_fiscal_707T_tcp_doubled_ff", "ECR 707T/707TF", true, 18, 19,
                                RegSimWire::TcpDoubledFF},
                      RoundTrip{"own_fiscal_514T_serial", "ECR 514T/514TF", true, 16, 17, RegSimWire::Serial},
                      RoundTrip{"meridan_2748F_serial", "KX-2748F", false, 1, 1, RegSimWire::Serial},
                      RoundTrip{"meridan_2736F_tcp", "KX-2736F", false, 2, 2, RegSimWire::Tcp}),
    [](const auto &info) { return std::string(info.param.Name); });

// ---- doubled FFh split between reads ------------------------------------------------------------

// The copy of every doubled FFh comes well after the engine's read slice has given up: the
// pair must still be known as one, or every image after it is a byte off (#16).
TEST(DoubledFF, CopiesArrivingAfterTheReadSliceAreStillDropped)
{
    // The copy of each FFh is delayed to four slices (80 ms), and records arrive in 7-byte pieces,
    // so images straddle several reads.
    constexpr int kSliceMs = 20;
    const std::string dir = MakeDataDir("ff-late-copy");
    auto set = NewSet("ECR 512T/512TF", false);
    TSoubor *plu = set->GetSoubor(3);
    ASSERT_NE(plu, nullptr);
    // The PLU number is binary (FFh 00h, FFh 01h, FFh 02h), the last column an FFh flag byte.
    std::vector<std::string> rows;
    for (int number : {0xFF, 0x1FF, 0x2FF})
        rows.push_back(std::to_string(number) + "|8590000000001|PLU|1250|0|1|1|0|0|0|0|0|0|0|0|" +
                       (number == 0x1FF ? "FF" : "00") + "|");
    for (const std::string &row : rows)
        ASSERT_NE(Image(*plu, row).find('\xFF'), std::string::npos) << row;
    testing_env::WriteFile(dir + "/03.hex", RecordsHex(*plu, rows));
    std::vector<std::string> expected;
    for (const std::string &row : rows)
        expected.push_back(plu->MakeRow(plu->Interpreter->RecordToRow(Image(*plu, row)))->GetText());
    WriteModels(dir + "/models.json", *set, 11, 12);
    auto sim = StartRegister(dir,
                             {"--model", "ECR 512T/512TF", "--models", dir + "/models.json",
                              "--ff-copy-delay", std::to_string(4 * kSliceMs), "--piece-bytes", "7"},
                             RegSimWire::TcpDoubledFF);
    if (!sim)
        GTEST_SKIP() << "ports 14000-14009 are all taken on this machine";
    ASSERT_TRUE(sim->Ready()) << sim->StartError();

    // Cleared only after the hex file and the expectations were built from the same rows.
    plu->ClearRows();
    ModemSession noModem;
    PortTransferLink link(RegSimTcpSettings(sim->Port()), noModem);
    SkippingClock clock;
    TransferEngine engine(link, clock);
    // Set before Run, so every read in this transfer uses the 20 ms slice.
    engine.SetSliceMs(kSliceMs);
    const TransferResults r = engine.Run(JobFor(*set, false, {plu}));
    EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
    EXPECT_EQ(RowTexts(*plu), expected);
    EXPECT_EQ(sim->Stop(), 0) << sim->Stderr();
}

// ---- the modem -------------------------------------------------------------------------------

TEST(ModemTransfer, BadRowAnswerTakesTheModemBackToDataMode)
{
    // The same guard time is given to the simulator and to the session.
    constexpr int kGuardMs = 60;
    const std::string dir = MakeDataDir("modem");
    auto set = NewSet("ECR 512T/512TF", false);
    TSoubor *file = set->GetSoubor(2);
    for (const char *row : {"1|Maso|", "2|Zelenina|", "3|Ovoce|"})
        file->AddRow(-1, row);
    WriteModels(dir + "/models.json", *set, 11, 12);
    // On sending file 2, record 2 is answered with status 0 instead of an acknowledgement.
    testing_env::WriteFile(dir + "/faults.json",
                           "{\"faults\": [{\"direction\": \"send\", \"file\": 2, \"record\": 2, "
                           "\"kind\": \"status\", \"status\": 0}]}");
    RegSim sim(dir,
               {"--model", "ECR 512T/512TF", "--models", dir + "/models.json", "--faults",
                dir + "/faults.json", "--modem", "--modem-guard-ms", std::to_string(kGuardMs), "--capture",
                dir + "/capture.jsonl"},
               true);
    ASSERT_TRUE(sim.Ready()) << sim.StartError();

    TNastaveni settings;
    UseModemOnPort(settings, kRegSimComPort, sim.LinkPath(), 150);
    QuietModemServices services;
    CappedClock clock(250);
    ModemSession session;
    // Waits in the modem link go through the capped clock.
    TModemLink modem(session, services, [&](int ms) { clock.Sleep(ms); });
    modem.SetAnswerGap(50);
    modem.DialModem(settings, false, true);
    ASSERT_EQ(session.State, ModemConnected);
    // Matches the --modem-guard-ms given to the simulator.
    session.GuardTime = kGuardMs;

    TransferJob job = JobFor(*set, true, {file});
    {
        // The link lives only inside this block, so it is gone before HangUpModem while the
        // session carries on.
        PortTransferLink link(settings, session);
        ASSERT_EQ(link.Kind(), LinkKind::Modem);
        TransferEngine engine(link, clock);
        const TransferResults r = engine.Run(job);
        // Back in data mode the row goes again; the register, which dropped the exchange
        // meanwhile, does not answer it.
        EXPECT_EQ(r.ErrorText, file->Name + ": " + KomErrorText(4) + "\r");
    }
    // The first row was taken. The second, the faulted record, was not, even after the retry in
    // data mode.
    EXPECT_TRUE(file->Row(0).Sent);
    EXPECT_FALSE(file->Row(1).Sent);
    EXPECT_EQ(session.State, ModemConnected); // the connection outlives the transfer
    modem.HangUpModem();
    EXPECT_EQ(sim.Stop(), 0);
    const std::string capture = testing_env::ReadFile(dir + "/capture.jsonl");
    // The capture shows the simulator saw an escape and a return online, meaning the engine left
    // data mode and came back.
    EXPECT_NE(capture.find("\"modem_escape\""), std::string::npos);
    EXPECT_NE(capture.find("\"modem_online\""), std::string::npos);
}

// ---- faults ---------------------------------------------------------------------------------

struct FaultCase {
    const char *Name;
    bool Send;
    std::string Fault; // one entry of the register's fault script
    RegSimWire Link;
    int Error;     // 0: the transfer succeeds
    // For example, read_early_end expects 1 row and read_bad_check_once expects all 3.
    int RowsAfter; // rows of the local table afterwards (receive) / rows taken (send)
    std::vector<std::string> Extra = {};
};

class RegisterFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RegisterFaults, GiveTheirErrorInTimeAndLeaveTheTable)
{
    const FaultCase &c = GetParam();
    LanguageScope language(12000);
    const std::string dir = MakeDataDir(std::string("fault-") + c.Name);
    auto set = NewSet("ECR 512T/512TF", false);
    // Send uses file 2 and receive uses file 1, matching the file numbers that SendFault and
    // ReadFault write.
    TSoubor *file = set->GetSoubor(c.Send ? 2 : 1);
    ASSERT_NE(file, nullptr);
    const std::vector<std::string> registerRows = {"1|Maso|", "2|Zelenina|", "3|Ovoce|"};
    if (!c.Send)
        testing_env::WriteFile(dir + "/01.hex", RecordsHex(*file, registerRows));
    file->ClearRows();
    if (c.Send) {
        for (const std::string &row : registerRows)
            file->AddRow(-1, row);
    } else {
        // The local table's single row differs from the register's rows, so a failed read that
        // leaves it untouched can be seen.
        file->AddRow(-1, "77|Moje|");
    }
    const std::vector<std::string> before = RowTexts(*file);
    testing_env::WriteFile(dir + "/faults.json", "{\"faults\": [" + c.Fault + "]}");
    WriteModels(dir + "/models.json", *set, 11, 12);
    std::vector<std::string> args = {"--model",  "ECR 512T/512TF",    "--models", dir + "/models.json",
                                     "--faults", dir + "/faults.json"};
    args.insert(args.end(), c.Extra.begin(), c.Extra.end());
    auto sim = StartRegister(dir, args, c.Link);
    ASSERT_TRUE(sim && sim->Ready()) << (sim ? sim->StartError() : "");

    TransferJob job = JobFor(*set, c.Send, {file});
    // Irc 3 is the number that KomErrorText(c.Error, "3") names in the expected error.
    job.Irc = 3;
    const auto start = std::chrono::steady_clock::now();
    const TransferResults r = RunOver(SettingsFor(*sim, c.Link), job);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();

    EXPECT_LT(took, 6 * kRegSimTimeoutMs + 1000); // no wait beyond the repeats' time-outs
    if (c.Error == 0) {
        EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
    } else {
        std::string expected = KomErrorText(c.Error, "3");
        EXPECT_EQ(r.ErrorText, file->Name + ": " + expected + "\r");
    }
    if (c.Send) {
        int taken = 0;
        for (int i = 0; i < file->RowCount(); ++i)
            taken += file->Row(i).Sent ? 1 : 0;
        EXPECT_EQ(taken, c.RowsAfter);
    } else if (c.Error != 0) {
        EXPECT_EQ(RowTexts(*file), before);
    } else {
        EXPECT_EQ(file->RowCount(), c.RowsAfter);
    }
    EXPECT_EQ(sim->Stop(), 0) << sim->Stderr();
}

std::string ReadFault(const std::string &record, const std::string &kind, const std::string &more = {})
{
    // Record may be a number or a quoted word such as "request" or "any". The extra text must
    // begin with ", " to continue the object.
    return "{\"direction\": \"read\", \"file\": 1, \"record\": " + record + ", \"kind\": \"" + kind + "\"" +
           more + "}";
}

std::string SendFault(const std::string &record, const std::string &kind, const std::string &more = {})
{
    return "{\"direction\": \"send\", \"file\": 2, \"record\": " + record + ", \"kind\": \"" + kind + "\"" +
           more + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Register, RegisterFaults,
    ::testing::Values(
        FaultCase{"read_bad_check_once", false, ReadFault("2", "bad_check"), RegSimWire::Tcp, 0, 3},
        FaultCase{"read_bad_check_always", false, ReadFault("2", "bad_check", ", \"times\": \"always\""),
                  RegSimWire::Tcp, 16, 1},
        FaultCase{"read_short_record", false, ReadFault("2", "short"), RegSimWire::Tcp, 5, 1},
        FaultCase{"read_silence", false, ReadFault("2", "silence"), RegSimWire::Tcp, 5, 1},
        FaultCase{"read_status_in_place_of_a_record", false,
                  ReadFault("2", "status", ", \"status\": \"not_ready\""), RegSimWire::Tcp, 5, 1},
        FaultCase{"read_early_end", false, ReadFault("2", "eof"), RegSimWire::Tcp, 0, 1},
        FaultCase{"request_irc_busy", false, ReadFault("\"request\"", "status", ", \"status\": \"busy_irc\""),
                  RegSimWire::Tcp, 29, 1},
        FaultCase{"request_irc_not_started", false,
                  ReadFault("\"request\"", "status", ", \"status\": \"irc_not_started\""), RegSimWire::Tcp,
                  30, 1},
        FaultCase{"request_irc_no_answer", false,
                  ReadFault("\"request\"", "status", ", \"status\": \"irc_no_answer\""), RegSimWire::Tcp, 31,
                  1},
        FaultCase{"request_service_error", false,
                  ReadFault("\"request\"", "status", ", \"status\": \"service_error\""), RegSimWire::Tcp, 28,
                  1},
        FaultCase{"request_not_ready", false,
                  ReadFault("\"request\"", "status", ", \"status\": \"not_ready\""), RegSimWire::Tcp, 17, 1},
        FaultCase{"request_bad_check", false, ReadFault("\"request\"", "bad_check"), RegSimWire::Tcp, 16, 1},
        FaultCase{"request_short", false, ReadFault("\"request\"", "short"), RegSimWire::Tcp, 5, 1},
        FaultCase{"request_silence", false, ReadFault("\"request\"", "silence"), RegSimWire::Tcp, 5, 1},
        FaultCase{"send_memory_full", true, SendFault("2", "status", ", \"status\": \"memory_full\""),
                  RegSimWire::Tcp, 26, 1},
        FaultCase{"send_sort_not_allowed", true,
                  SendFault("2", "status", ", \"status\": \"sort_not_allowed\""), RegSimWire::Tcp, 56, 1},
        FaultCase{"send_spoiled_acknowledge", true,
                  SendFault("\"any\"", "bad_check", ", \"times\": \"always\""), RegSimWire::Tcp, 16, 0},
        FaultCase{"send_silence", true, SendFault("2", "silence"), RegSimWire::Tcp, 5, 1},
        FaultCase{"send_request_irc_busy", true,
                  SendFault("\"request\"", "status", ", \"status\": \"busy_irc\""), RegSimWire::Tcp, 29, 0},
        FaultCase{"serial_read_silence", false, ReadFault("2", "silence"), RegSimWire::Serial, 4, 1},
        FaultCase{"serial_read_short_record", false, ReadFault("2", "short"), RegSimWire::Serial, 4, 1},
        FaultCase{"serial_read_bad_check_once", false, ReadFault("2", "bad_check"), RegSimWire::Serial, 0, 3},
        FaultCase{"serial_send_silence", true, SendFault("2", "silence"), RegSimWire::Serial, 4, 1},
        // No fault of its own: the register of another number in the net does not answer.
        FaultCase{"other_register_in_the_irc_net",
                  false,
                  "{\"direction\": \"read\", \"file\": 99, \"kind\": \"eof\"}",
                  RegSimWire::Tcp,
                  31,
                  1,
                  {"--irc", "5"}}),
    [](const auto &info) { return std::string(info.param.Name); });

// --- A USB serial adapter under its stable name ----------------------------------------------

// The register behind a USB adapter as Linux names it: a folder standing in for
// /dev/serial/by-id with the adapter's name linked to the simulator's pseudo-terminal, the COM
// number's device stored in the settings, no VITM_COM in the environment.
class UsbAdapter : public ::testing::Test {
protected:
    // COM9 is unset from the environment in SetUp, so the device can only come from the stored
    // mapping.
    static constexpr int kCom = 9;
    static constexpr const char *kName = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

    void SetUp() override
    {
        unsetenv(("VITM_COM" + std::to_string(kCom)).c_str());
        const char *test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_dir = MakeDataDir(std::string("usb-") + test);
        m_fake.emplace(m_dir + "/fake");
        m_link = m_fake->ByIdFolder() + "/" + kName;
        // Maps COM9 to the stable name, not to the pseudo-terminal. TearDown stores an empty path
        // so later tests do not inherit the mapping.
        platform::SerialDevices::StoreDevice(kCom, platform::Path(m_link));
        m_set = NewSet("ECR 512T/512TF", false);
        m_file = m_set->GetSoubor(1);
        ASSERT_NE(m_file, nullptr);
        WriteModels(m_dir + "/models.json", *m_set, 11, 12);
    }
    void TearDown() override { platform::SerialDevices::StoreDevice(kCom, {}); }

    // The adapter plugged in: a register on a new pseudo-terminal behind the stable name.
    std::unique_ptr<RegSim> PlugIn(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--model", "ECR 512T/512TF", "--models", m_dir + "/models.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto sim = std::make_unique<RegSim>(m_dir, args, true);
        // The stable name is linked only when the simulator is ready. canonical resolves the
        // simulator's link path to the real pseudo-terminal, and each PlugIn re-points the same
        // name at a new one.
        if (sim->Ready())
            m_fake->Link(kName, std::filesystem::canonical(sim->LinkPath()).string());
        return sim;
    }

    TNastaveni Settings() const
    {
        return port_test::SerialSettings(PortKindRegister, kCom, kRegSimTimeoutMs);
    }

    std::string m_dir;
    std::optional<testing_env::FakeSerialDevices> m_fake;
    std::string m_link;
    std::unique_ptr<TSoubory> m_set;
    TSoubor *m_file = nullptr;
};

TEST_F(UsbAdapter, MappedComNumberReceivesSendsAndIsFoundBySearch)
{
    LanguageScope language(12000);
    ASSERT_EQ(std::getenv("VITM_COM9"), nullptr);
    const std::vector<std::string> registerRows = {"1|Maso|", "2|Zelenina|", "3|Ovoce|"};
    testing_env::WriteFile(m_dir + "/01.hex", RecordsHex(*m_file, registerRows));
    auto sim = PlugIn();
    ASSERT_TRUE(sim->Ready()) << sim->StartError();
    // DeviceOfCom returns the stable name, not the pseudo-terminal behind it.
    EXPECT_EQ(platform::SerialDevices::DeviceOfCom(kCom).Native(), m_link);

    m_file->ClearRows();
    const TransferResults read = RunOver(Settings(), JobFor(*m_set, false, {m_file}));
    EXPECT_EQ(read.ErrorCount, 0) << read.ErrorText;
    ASSERT_EQ(m_file->RowCount(), 3);
    EXPECT_EQ(m_file->Row(1).GetCell(1), "Zelenina");

    // After one cell changes, the whole table is sent and every row must be marked Sent.
    m_file->Row(1).SetCell(1, Cp("Pečivo"));
    const TransferResults sent = RunOver(Settings(), JobFor(*m_set, true, {m_file}));
    EXPECT_EQ(sent.ErrorCount, 0) << sent.ErrorText;
    for (int i = 0; i < m_file->RowCount(); ++i)
        EXPECT_TRUE(m_file->Row(i).Sent) << i;

    // The search tries the mapped device (and nothing else here) and says which device found it.
    RegisterSearch search;
    search.Start(Settings(), 0, true, RegisterSearch::PresentTargets());
    // Two steps for this single mapped device. ForgetTargets afterwards keeps the present targets
    // from reaching later searches.
    EXPECT_EQ(search.MaxSteps(), 2);
    while (!search.Finished())
        search.Step(&RegisterSearch::ProbePort);
    RegisterSearch::ForgetTargets();
    ASSERT_EQ(search.Items().size(), 1u);
    EXPECT_EQ(search.Items()[0].Port, kCom);
    EXPECT_EQ(search.Items()[0].Device.Native(), m_link);
    const std::string &text = search.Items()[0].Text;
    // rfind at position 0 checks the text's prefix. The next check requires it to end with " - "
    // and the device name.
    EXPECT_EQ(text.rfind("Na COM9 nalezena pokladna ECR", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - m_link.size() - 3), " - " + m_link) << text;
    EXPECT_EQ(sim->Stop(), 0) << sim->Stderr();
}

TEST_F(UsbAdapter, UnpluggedMidTransferEndsWithTheLinkErrorAndPluggedBackWorksAgain)
{
    LanguageScope language(12000);
    std::vector<std::string> registerRows;
    // Forty rows in 4-byte pieces 15 ms apart keep records coming past the 600 ms at which the
    // adapter is removed.
    for (int i = 1; i <= 40; ++i)
        registerRows.push_back(std::to_string(i) + "|Oddeleni " + std::to_string(i) + "|");
    testing_env::WriteFile(m_dir + "/01.hex", RecordsHex(*m_file, registerRows));
    m_file->ClearRows();
    m_file->AddRow(-1, "77|Moje|");
    const std::vector<std::string> before = RowTexts(*m_file);

    // Slow enough that the adapter goes while records still come.
    auto sim = PlugIn({"--piece-bytes", "4", "--piece-delay", "15"});
    ASSERT_TRUE(sim->Ready()) << sim->StartError();
    const qint64 pid = sim->ProcessId();
    // The thread removes the stable name first and then kills the simulator, so both the name and
    // the port are gone mid-read.
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        m_fake->Unlink(kName);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    });
    const auto start = std::chrono::steady_clock::now();
    const TransferResults r = RunOver(Settings(), JobFor(*m_set, false, {m_file}));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    unplug.join();
    // Called after the kill; its exit status is not checked.
    sim->Stop();

    EXPECT_LT(took, 6000); // no hang
    EXPECT_EQ(r.ErrorCount, 1);
    // The link error of a vanished port, naming the device, and the table as it was.
    const std::string gone = Cp("Zařízení ") + m_link + Cp(" (COM9) přestalo odpovídat");
    EXPECT_NE(r.ErrorText.find(gone), std::string::npos) << r.ErrorText;
    EXPECT_EQ(RowTexts(*m_file), before);

    // Plugged in again (a new pseudo-terminal behind the same name): the next transfer works.
    auto again = PlugIn();
    ASSERT_TRUE(again->Ready()) << again->StartError();
    const TransferResults next = RunOver(Settings(), JobFor(*m_set, false, {m_file}));
    EXPECT_EQ(next.ErrorCount, 0) << next.ErrorText;
    EXPECT_EQ(m_file->RowCount(), 40);
    EXPECT_EQ(again->Stop(), 0) << again->Stderr();
}

} // namespace
