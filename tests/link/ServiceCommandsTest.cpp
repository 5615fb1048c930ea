// The register's service commands: the firmware file and its frames, the upload against the
// simulated register's service link over a pseudo-terminal and TCP with every answer it can
// give, the memory dump and the raw file send.

#include "link/FirmwareFile.h"
#include "link/FirmwareUpload.h"
#include "link/MemoryDump.h"
#include "link/RawFileSend.h"
#include "link/RegSim.h"
#include "link/ServiceLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "model/text/AppLog.h"
#include "model/text/EKomError.h"
#include "model/text/RegisterData.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>

using namespace transfer_test;

namespace {

// Tests the register's service commands. FirmwareFile parses a header line and S-record lines into
// per-line frames, and FirmwareUpload sends check, data and date frames while reporting status,
// progress and times to an IFirmwareView. MemoryDump reads memory in blocks, and RawFileSend
// writes a file in chunks. The end-to-end tests start RegSim, open a TPort through
// ServiceLink::Open with settings from StartService, run the command and stop the simulator, then
// read what it saved in its data folder. Over the serial wire the COM number here is mapped to the
// simulator's link through an environment variable.
constexpr int kServiceComPort = 11;
// A header that the parser accepts: Parse takes Version 3.005 and the language name of code 1A
// from it.
const std::string kHeader = "ZF-1A-707T3005";

// Named apart from the hex-to-bytes helper of the transfer tests, which share its unity batch.
std::string BytesAsHex(const std::string &bytes)
{
    // Upper-case hex pairs separated by single spaces, for example "08 01"; empty input gives an
    // empty string.
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += ByteToHexPair(c);
    }
    return text;
}

// An S2 line of the bytes (count, address, data) with its count and record checksum.
std::string S2Line(unsigned address, const std::string &data)
{
    std::string body;
    // The count covers the three address bytes, the data and the checksum byte, hence the size
    // plus 4.
    body += static_cast<char>(data.size() + 4);
    // Only the low 24 bits of the address are written, high byte first; each char cast keeps the
    // low byte of its shift.
    body += static_cast<char>(address >> 16);
    body += static_cast<char>(address >> 8);
    body += static_cast<char>(address);
    body += data;
    // The sum of the count, address and data bytes; the low byte of its complement is the
    // checksum. For S208012345AABBCCDD80 the bytes sum to 0x37F, whose low byte 7F complements to
    // 80.
    unsigned sum = 0;
    for (unsigned char c : body)
        sum += c;
    return "S2" + BytesToHex(body) + ByteToHexPair(static_cast<uint8_t>(~sum));
}

// A firmware text of the header, an S0 line, lines S2 lines of 16 bytes and an S8 line.
std::string FirmwareText(int lines, const std::string &header = kHeader)
{
    // Lines end in CR LF; the S0 and S8 lines are fixed strings.
    std::string text = header + "\r\nS00600004844521B\r\n";
    for (int i = 0; i < lines; ++i) {
        std::string data;
        for (int k = 0; k < 16; ++k)
            data += static_cast<char>((i * 16 + k) * 7 + (k == 3 ? 0xFF : 0));
        // Each line carries 16 bytes, so the addresses rise by 16 from 0x010000.
        text += S2Line(0x010000 + static_cast<unsigned>(i) * 16, data) + "\r\n";
    }
    return text + "S804000000FB\r\n";
}

TEST(FirmwareFileTest, LanguageTableByExactCode)
{
    // Codes are matched exactly. The Czech name is split into two literals because a hex escape
    // would also swallow the following e, which is a hex digit.
    const std::vector<std::pair<std::string, std::string>> rows = {{"1A", "\xC8"
                                                                          "esky"},
                                                                   {"2C", "Deutsch"},
                                                                   {"4F", "Slovensky"},
                                                                   {"5E", "Holland"},
                                                                   {"3B", "Swedish"},
                                                                   {"6D", "English"},
                                                                   {"7A", "Spain"},
                                                                   {"8B", "Italy"},
                                                                   {"9A", "France"},
                                                                   {"D1", "Norway"},
                                                                   {"A1", "Finland"},
                                                                   {"B1", "Denmark"},
                                                                   {"C1", "Belgium"},
                                                                   {"F1", "Portugal"},
                                                                   {"E1", "Island"}};
    for (const auto &[code, name] : rows)
        EXPECT_EQ(FirmwareFile::LanguageNameOf(code), name) << code;
    // Lower-case codes, unknown codes, an empty code and a trailing blank all give an empty name.
    for (const std::string code : {"ZZ", "1a", "d1", "", "1A "})
        EXPECT_EQ(FirmwareFile::LanguageNameOf(code), "") << code;
}

TEST(FirmwareFileTest, HeaderGivesVersionAndLanguageOrIsRefused)
{
    const std::optional<FirmwareFile> good = FirmwareFile::Parse(FirmwareText(2));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Header, kHeader);
    EXPECT_EQ(good->Version, "3.005");
    EXPECT_EQ(good->LanguageName, "\xC8"
                                  "esky");
    for (const std::string header : {"ZF-1A-707T300", "ZF-1A-707T30055", "ZF-ZZ-707T3005", ""}) {
        int line = -1;
        EXPECT_FALSE(FirmwareFile::Parse(FirmwareText(2, header), &line)) << header;
        EXPECT_EQ(line, 1) << header;
    }
}

TEST(FirmwareFileTest, OtherLinesAreCountedButCarryNoFrame)
{
    const std::optional<FirmwareFile> file =
        FirmwareFile::Parse(kHeader + "\nS00600004844521B\nS208012345AABBCCDD80\n\nS804000000FB\n");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->LineCount(), 4);
    // Frames is indexed by line after the header: the S0, blank and S8 lines get an empty frame,
    // the S2 line its bytes without the record checksum.
    EXPECT_EQ(file->Frames[0], "");
    EXPECT_EQ(BytesAsHex(file->Frames[1]), "08 01 23 45 AA BB CC DD");
    EXPECT_EQ(file->Frames[2], "");
    EXPECT_EQ(file->Frames[3], "");
    // A file holding only the header has no lines.
    EXPECT_EQ(FirmwareFile::Parse(kHeader + "\r\n")->LineCount(), 0);
}

TEST(FirmwareFileTest, DamagedS2LinesRefuseTheWholeFile)
{
    struct Case {
        const char *name;
        std::string line;
        bool good;
    };
    // Each damaged line changes one thing in the good one; for counts 09 and 07 the checksum is
    // adjusted to match, so only the count is wrong. S20100FE has a correct checksum but a count
    // too small to hold an address.
    const std::vector<Case> cases = {
        {"good", "S208012345AABBCCDD80", true},
        {"lower-case hex", "S208012345aabbccdd80", true},
        {"record checksum wrong", "S208012345AABBCCDD81", false},
        {"count above length", "S209012345AABBCCDD7F", false},
        {"count below length", "S207012345AABBCCDD81", false},
        {"odd length", "S208012345AABBCCDD8", false},
        {"not hex", "S208012345AABBCCDG80", false},
        {"blank inside", "S208012345AABB CCDD80", false},
        {"no address", "S20100FE", false},
        {"nothing after S2", "S2", false},
    };
    for (const Case &c : cases) {
        int line = 0;
        const std::optional<FirmwareFile> file =
            FirmwareFile::Parse(kHeader + "\nS00600004844521B\n" + c.line + "\nS804000000FB\n", &line);
        EXPECT_EQ(file.has_value(), c.good) << c.name;
        if (!c.good) {
            EXPECT_EQ(line, 3) << c.name;
        }
    }
}

TEST(FirmwareUploadTest, Frames)
{
    // A check frame is E9 03, then the header's bytes, then two trailing bytes; a data frame is
    // the S2 bytes without the record checksum, followed by two bytes of its own.
    EXPECT_EQ(BytesAsHex(FirmwareUpload::CheckFrame("ZF-1A-707T3005")),
              "E9 03 5A 46 2D 31 41 2D 37 30 37 54 33 30 30 35 E4 EE");
    EXPECT_EQ(BytesAsHex(FirmwareUpload::DataFrame(*FirmwareFile::S2FrameBytes("S208012345AABBCCDD80"))),
              "08 01 23 45 AA BB CC DD 6F 81");
    // The date frame holds the day, month, two-digit year, hour, minute and second, each written
    // as two decimal digits in one byte, such as 31 12 26 for the last day of 2026.
    EXPECT_EQ(BytesAsHex(FirmwareUpload::DateFrame(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)))),
              "54 31 12 26 23 59 58 73 6F");
    // Only the first seven bytes are compared, since 7 pairs and 6 spaces make 20 characters;
    // single-digit fields are padded with a zero.
    EXPECT_EQ(BytesAsHex(FirmwareUpload::DateFrame(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)))).substr(0, 20),
              "54 02 01 27 03 04 05");
    EXPECT_EQ(BytesAsHex(MemoryDump::RequestFrame()), "D9 00 59 80 CE");
}

TEST(FirmwareUploadTest, ProgressAndRemainingTime)
{
    // The expectations round halves to the even neighbour: 12.5 gives 12, 37.5 gives 38, 62.5
    // gives 62 and 87.5 gives 88.
    const std::vector<std::pair<int, int>> eighths = {{1, 12}, {2, 25}, {3, 38}, {4, 50},
                                                      {5, 62}, {6, 75}, {7, 88}, {8, 100}};
    for (const auto &[done, percent] : eighths)
        EXPECT_EQ(FirmwareUpload::Percent(done, 8), percent) << done;
    EXPECT_EQ(FirmwareUpload::Percent(1, 3), 33);
    EXPECT_EQ(FirmwareUpload::Percent(2, 3), 67);
    // Zero done of zero counts as complete.
    EXPECT_EQ(FirmwareUpload::Percent(0, 0), 100);
    // Remaining time scales the elapsed time by the part still to do: 30000 ms at 25 % makes
    // 120000 ms in all and 90000 left; at 0 % it is unknown, -1.
    EXPECT_EQ(FirmwareUpload::RemainingMs(30000, 25), 90000);
    EXPECT_EQ(FirmwareUpload::RemainingMs(30000, 100), 0);
    EXPECT_EQ(FirmwareUpload::RemainingMs(30000, 0), -1);
    // Only these model names have a success text id; any other name gives 0.
    EXPECT_EQ(FirmwareUpload::SuccessStringId("ECR 707T/707TF"), 992);
    EXPECT_EQ(FirmwareUpload::SuccessStringId("KX-2748F"), 1009);
    EXPECT_EQ(FirmwareUpload::SuccessStringId("ECR 600"), 0);
}

TEST(ServiceLinkTest, PortChoice)
{
    using Command = ServiceLink::Command;
    struct Case {
        Command command;
        bool tcpip;
        std::string model;
        int kind;
        int baud; // of kind 4, when chosen
    };
    // Firmware goes over the register link only for the 707T, 708T and 702T over TCP; every other
    // case takes the service kind at 38400. A raw send over TCP stays on the register link and
    // over serial takes the service kind at 115200. A memory dump uses the register link in both
    // cases.
    const std::vector<Case> cases = {
        {Command::Firmware, true, "ECR 707T/707TF", PortKindRegister, 0},
        {Command::Firmware, true, "ECR 708T/708TF", PortKindRegister, 0},
        {Command::Firmware, true, "ECR 702T/702TF", PortKindRegister, 0},
        {Command::Firmware, true, "ECR 512T/512TF", PortKindService, 38400},
        {Command::Firmware, false, "ECR 707T/707TF", PortKindService, 38400},
        {Command::Firmware, false, "ECR 512T/512TF", PortKindService, 38400},
        {Command::RawSend, true, "ECR 512T/512TF", PortKindRegister, 0},
        {Command::RawSend, false, "ECR 707T/707TF", PortKindService, 115200},
        {Command::MemoryDump, false, "ECR 512T/512TF", PortKindRegister, 0},
        {Command::MemoryDump, true, "ECR 512T/512TF", PortKindRegister, 0},
    };
    for (const Case &c : cases) {
        TNastaveni settings;
        settings.TCPIP = c.tcpip;
        // A service baud of 1200 marks the starting state: it must be replaced when that kind is
        // chosen and stay 1200 otherwise.
        settings.Port[PortKindRegister] = 3;
        settings.Baud[PortKindService] = 1200;
        EXPECT_EQ(ServiceLink::ChooseKind(settings, c.command, c.model), c.kind) << c.model;
        if (c.kind == PortKindService) {
            // The service kind takes the register's COM number with 8 data bits, no parity, one
            // stop bit and a 6000 ms time-out.
            EXPECT_EQ(settings.Port[PortKindService], 3);
            EXPECT_EQ(settings.Baud[PortKindService], c.baud);
            EXPECT_EQ(settings.DatBit[PortKindService], 8);
            EXPECT_EQ(settings.Parity[PortKindService], 'N');
            EXPECT_EQ(settings.StopBit[PortKindService], 1);
            EXPECT_EQ(settings.TimeOut[PortKindService], 6000);
        } else {
            EXPECT_EQ(settings.Baud[PortKindService], 1200) << "kind 4 left alone";
        }
    }
}

// What the upload showed, in order.
class RecordingView : public IFirmwareView {
public:
    void SetStatus(int stringId) override { Statuses.push_back(stringId); }
    void SetProgress(int percent) override { Progress.push_back(percent); }
    void SetTimes(std::int64_t elapsedMs, std::int64_t remainingMs) override
    {
        Times.emplace_back(elapsedMs, remainingMs);
    }
    std::vector<int> Statuses;
    std::vector<int> Progress;
    std::vector<std::pair<std::int64_t, std::int64_t>> Times;
};

enum class ServiceWire { Serial, Tcp };

// What StartService returns: the data folder, the simulator object held by unique_ptr, and
// settings whose link reaches it.
struct ServiceRun {
    std::string Dir;
    std::unique_ptr<RegSim> Sim;
    TNastaveni Settings;
};

// A register in the given mode, and settings whose link leads to it. Over TCP the model is
// one that takes firmware there.
ServiceRun StartService(const std::string &name, ServiceWire wire, std::vector<std::string> args,
                        const std::string &faults = {})
{
    ServiceRun run;
    run.Dir = MakeDataDir(name);
    // Faults are written as JSON into the data folder and passed with --faults; an empty string
    // passes none.
    if (!faults.empty()) {
        testing_env::WriteFile(run.Dir + "/faults.json", faults);
        args.push_back("--faults");
        args.push_back(run.Dir + "/faults.json");
    }
    // The third argument asks for a serial link, whose path LinkPath gives, rather than only the
    // TCP port that Port gives.
    run.Sim = std::make_unique<RegSim>(run.Dir, args, wire == ServiceWire::Serial);
    if (wire == ServiceWire::Serial) {
        // The variable for COM11 points at the simulator's link, so port 11 opens it; the last
        // argument 1 overwrites any value left by an earlier test.
        setenv(("VITM_COM" + std::to_string(kServiceComPort)).c_str(), run.Sim->LinkPath().c_str(), 1);
        run.Settings.Port[PortKindRegister] = static_cast<uint8_t>(kServiceComPort);
        run.Settings.Baud[PortKindRegister] = 115200;
        run.Settings.DatBit[PortKindRegister] = 8;
        run.Settings.Parity[PortKindRegister] = 'N';
        run.Settings.StopBit[PortKindRegister] = 1;
        // A 400 ms time-out on the register kind; the service kind that serial firmware and raw
        // sends take gets its own 6000 ms.
        run.Settings.TimeOut[PortKindRegister] = 400;
    } else {
        run.Settings.TCPIP = true;
        run.Settings.TCPIPAddr = "127.0.0.1";
        // The settings reach the simulator's listening port on localhost.
        run.Settings.TCPIPPort = run.Sim->Port();
        run.Settings.TimeOut[PortKindRegister] = 400;
    }
    return run;
}

QJsonObject Received(const std::string &dir)
{
    QFile file(QString::fromStdString(dir + "/firmware-received.json"));
    // A missing file gives an empty object, so the later field checks see defaults: false, empty
    // strings and no records.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

struct UploadResult {
    std::optional<FirmwareOutcome> Outcome;
    // The code of the EKomError that ended the upload, or 0 when none was thrown.
    int ErrorCode = 0;
    // From opening the port to the end of the upload (the register's start not counted).
    std::chrono::steady_clock::duration Took{};
    RecordingView View;
    QJsonObject Received;
};

UploadResult Upload(ServiceWire wire, const std::string &name, const std::vector<std::string> &args,
                    const std::string &faults = {}, int lines = 8)
{
    UploadResult result;
    // The register starts before the timing below, so Took leaves its start out.
    ServiceRun run = StartService(name, wire, args, faults);
    EXPECT_TRUE(run.Sim->Ready()) << run.Sim->StartError();
    const std::optional<FirmwareFile> file = FirmwareFile::Parse(FirmwareText(lines));
    // Over TCP, a model that takes firmware on the register link; over serial, one that goes to
    // the service link at 38400.
    const std::string model = wire == ServiceWire::Tcp ? "ECR 707T/707TF" : "ECR 512T/512TF";
    TPort port;
    SkippingClock clock;
    const auto start = std::chrono::steady_clock::now();
    try {
        ServiceLink::Open(port, run.Settings, ServiceLink::Command::Firmware, model);
        FirmwareUpload upload(port, clock, result.View);
        // The date callback gives a fixed time, so the date frame and the received date are known
        // in advance.
        result.Outcome = upload.Run(*file, [] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)); });
    } catch (const EKomError &e) {
        result.ErrorCode = e.Code();
    }
    result.Took = std::chrono::steady_clock::now() - start;
    // The port is closed and the simulator stopped after an error as well, so Received reads
    // whatever the register saved; Stop must return 0.
    port.Close();
    EXPECT_EQ(run.Sim->Stop(), 0) << run.Sim->Stderr();
    result.Received = Received(run.Dir);
    return result;
}

class FirmwareRegSimTest : public ::testing::TestWithParam<ServiceWire> {};

TEST_P(FirmwareRegSimTest, WholeUploadArrives)
{
    UploadResult r = Upload(GetParam(), "fw-whole", {"--mode", "service"});
    // Well under two seconds on a quiet machine; the bound leaves room for a loaded one.
    EXPECT_LT(r.Took, std::chrono::seconds(4));
    // The error code is printed when the outcome is not Done.
    ASSERT_EQ(r.Outcome, FirmwareOutcome::Done) << r.ErrorCode;
    EXPECT_EQ(r.View.Statuses, (std::vector<int>{558, 562, 563, 568}));
    EXPECT_EQ(r.Received.value(QStringLiteral("header")).toString().toStdString(), kHeader);
    EXPECT_EQ(r.Received.value(QStringLiteral("date")).toString().toStdString(), "2026-12-31T23:59:58");
    EXPECT_TRUE(r.Received.value(QStringLiteral("complete")).toBool());
    EXPECT_FALSE(r.Received.value(QStringLiteral("failed")).toBool());
    // The register rebuilt each S2 line with its own checksum: the file's lines come back.
    std::vector<std::string> sent;
    std::istringstream in(FirmwareText(8));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("S2", 0) == 0)
            sent.push_back(line.substr(0, line.size() - 1));
    std::vector<std::string> got;
    for (const QJsonValue &v : r.Received.value(QStringLiteral("records")).toArray())
        got.push_back(v.toString().toStdString());
    EXPECT_EQ(got, sent);
    // The erase empties the picture from full; the load fills it again to full.
    ASSERT_FALSE(r.View.Progress.empty());
    // Progress starts at 100 and falls without rising until it reaches 0.
    EXPECT_EQ(r.View.Progress.front(), 100);
    const auto zero = std::find(r.View.Progress.begin(), r.View.Progress.end(), 0);
    ASSERT_NE(zero, r.View.Progress.end());
    EXPECT_TRUE(std::is_sorted(r.View.Progress.begin(), zero, std::greater<>()));
    // 10 lines after the header: every one changes the picture.
    EXPECT_EQ(std::vector<int>(zero + 1, r.View.Progress.end()),
              (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}));
}

TEST(FirmwareAnswersTest, EveryAnswerOfTheRegister)
{
    // Over TCP: the answers do not depend on the wire, and each case starts a register.
    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string faults;
        std::optional<FirmwareOutcome> outcome;
        int error;
        int s2Lines; // S2 lines the register took
    };
    // Each fault targets a record by number or the check or date frame. Two NAKs on one record
    // still let the upload finish, while a third ends it with error 14 after two S2 lines. A
    // failure status on a load record still lets all eight lines arrive, with the outcome Failed.
    const std::vector<Case> cases = {
        {"language refused", {"--fw-language", "2C"}, "", FirmwareOutcome::Refused, 0, 0},
        {"two NAKs go on",
         {},
         R"([{"direction":"firmware","record":3,"kind":"status","status":"nak","times":2}])",
         FirmwareOutcome::Done,
         0,
         8},
        {"three NAKs",
         {},
         R"([{"direction":"firmware","record":3,"kind":"status","status":"nak","times":3}])",
         std::nullopt,
         14,
         2},
        {"refused during the load",
         {},
         R"([{"direction":"firmware","record":2,"kind":"status","status":"upload_failed"}])",
         FirmwareOutcome::Failed,
         0,
         8},
        {"refused date",
         {},
         R"([{"direction":"firmware","record":"date","kind":"status","status":"upload_failed"}])",
         FirmwareOutcome::Failed,
         0,
         8},
        {"other code",
         {},
         R"([{"direction":"firmware","record":"check","kind":"status","status":7}])",
         std::nullopt,
         11,
         0},
        {"bad check bytes",
         {},
         R"([{"direction":"firmware","record":5,"kind":"bad_check"}])",
         std::nullopt,
         16,
         5},
        {"short answer",
         {},
         R"([{"direction":"firmware","record":"date","kind":"short"}])",
         std::nullopt,
         5,
         8},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"--mode", "service"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Each case starts its own register through Upload with the mode arguments first.
        UploadResult r = Upload(ServiceWire::Tcp, "fw-answers", args, c.faults);
        EXPECT_EQ(r.Outcome, c.outcome) << c.name;
        EXPECT_EQ(r.ErrorCode, c.error) << c.name;
        EXPECT_EQ(r.Received.value(QStringLiteral("records")).toArray().size(), c.s2Lines) << c.name;
        // A Failed outcome must leave status 569 as the last one shown.
        if (c.outcome == FirmwareOutcome::Failed) {
            EXPECT_EQ(r.View.Statuses.back(), 569) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, FirmwareRegSimTest, ::testing::Values(ServiceWire::Serial, ServiceWire::Tcp),
                         [](const auto &info) {
                             // Gives the instances the names Serial and Tcp.
                             return info.param == ServiceWire::Serial ? "Serial" : "Tcp";
                         });

TEST(FirmwareSilenceTest, NoAnswerEndsInBoundedTime)
{
    // Over TCP with the link's short time-out; the serial service link waits its fixed 6 s.
    UploadResult r = Upload(ServiceWire::Tcp, "fw-silence", {"--mode", "service"},
                            R"([{"direction":"firmware","record":2,"kind":"silence"}])");
    // The silence at record 2 ends in error 5 after the 400 ms TCP time-out that StartService
    // sets.
    EXPECT_EQ(r.ErrorCode, 5);
    EXPECT_LT(r.Took, std::chrono::seconds(4));
}

class DumpRegSimTest : public ::testing::TestWithParam<ServiceWire> {};

TEST_P(DumpRegSimTest, MemoryComesInBlocksUnchanged)
{
    // The simulator holds 3000 bytes of memory to dump.
    ServiceRun run = StartService("dump", GetParam(), {"--dump-size", "3000"});
    ASSERT_TRUE(run.Sim->Ready()) << run.Sim->StartError();
    TPort port;
    ServiceLink::Open(port, run.Settings, ServiceLink::Command::MemoryDump, "ECR 512T/512TF");
    std::vector<int> progress;
    // The callback receives the number of blocks read so far.
    MemoryDump dump(port, [&](int blocks) { progress.push_back(blocks); });
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> blocks = dump.Read();
    const auto took = std::chrono::steady_clock::now() - start;
    port.Close();
    EXPECT_LT(took, std::chrono::milliseconds(3000));
    EXPECT_GE(took, std::chrono::milliseconds(450)) << "the end is 500 ms without a byte";
    // 3000 bytes arrive as two blocks of 1024 and one of 952; the callback is expected twice, with
    // 1 and then 2.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 1024u);
    EXPECT_EQ(blocks[1].size(), 1024u);
    EXPECT_EQ(blocks[2].size(), 952u);
    EXPECT_EQ(progress, (std::vector<int>{1, 2}));
    const std::string out = run.Dir + "/ram.hex";
    std::string error;
    // WriteFile joins the blocks into one file, and byte i must equal i modulo 256.
    ASSERT_TRUE(MemoryDump::WriteFile(out, blocks, error)) << error;
    const std::string bytes = testing_env::ReadFile(out);
    ASSERT_EQ(bytes.size(), 3000u);
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(bytes[i]), i % 256) << i;
    EXPECT_EQ(run.Sim->Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Wires, DumpRegSimTest, ::testing::Values(ServiceWire::Serial, ServiceWire::Tcp),
                         [](const auto &info) {
                             return info.param == ServiceWire::Serial ? "Serial" : "Tcp";
                         });

class RawSendRegSimTest : public ::testing::TestWithParam<ServiceWire> {};

TEST_P(RawSendRegSimTest, FileArrivesUnchangedInWritesOf512)
{
    ServiceRun run = StartService("rawsend", GetParam(), {"--mode", "raw"});
    ASSERT_TRUE(run.Sim->Ready()) << run.Sim->StartError();
    std::string content;
    // 1025 bytes, so writes of 512 need three, the last of one byte; i * 13 % 256 gives the bytes
    // varied values.
    for (int i = 0; i < 1025; ++i)
        content += static_cast<char>(i * 13 % 256);
    const std::string path = run.Dir + "/send.bin";
    testing_env::WriteFile(path, content);
    const std::string log = run.Dir + "/comm.log";
    // The writes are counted below from the write: entries in this log.
    CommLog commLog(log);
    const CommLog::Use inCommLog(commLog);
    TPort port;
    ServiceLink::Open(port, run.Settings, ServiceLink::Command::RawSend, "ECR 512T/512TF");
    RawFileSend::Send(port, path);
    port.Close();
    commLog.SetFileName({});
    // The register may still be reading when the port closes.
    const std::string received = run.Dir + "/raw-received.bin";
    // Polls every 20 ms for up to 5 s until the received file is as long as the content.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (testing_env::ReadFile(received).size() < content.size() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(run.Sim->Stop(), 0);
    EXPECT_EQ(testing_env::ReadFile(received), content);
    // 512, 512 and 1 byte: three writes.
    const std::string written = testing_env::ReadFile(log);
    size_t writes = 0;
    // Counts each write: entry, searching again from one character past the last hit.
    for (size_t at = written.find("write:"); at != std::string::npos; at = written.find("write:", at + 1))
        ++writes;
    EXPECT_EQ(writes, 3u);
}

INSTANTIATE_TEST_SUITE_P(Wires, RawSendRegSimTest, ::testing::Values(ServiceWire::Serial, ServiceWire::Tcp),
                         [](const auto &info) {
                             return info.param == ServiceWire::Serial ? "Serial" : "Tcp";
                         });

TEST(RawSendDoublingTest, PortsOf14000To14009DoubleEveryFF)
{
    // A receiver that keeps the bytes as they come on the wire, on a port that doubles FFh.
    const std::string dir = MakeDataDir("rawsend-ff");
    std::unique_ptr<RegSim> sim;
    // Tries ports 14000 to 14009 in turn and keeps the first simulator that starts; the fourth
    // argument is its TCP port and false asks for no serial link.
    for (int port = 14000; port <= 14009 && !sim; ++port) {
        sim = std::make_unique<RegSim>(dir, std::vector<std::string>{"--mode", "raw", "--ff-doubling", "off"},
                                       false, port);
        if (!sim->Ready())
            sim.reset();
    }
    ASSERT_TRUE(sim) << "no free port among 14000-14009";
    TNastaveni settings;
    settings.TCPIP = true;
    settings.TCPIPAddr = "127.0.0.1";
    settings.TCPIPPort = sim->Port();
    settings.TimeOut[PortKindRegister] = 400;
    // Three FFh among the first five bytes and 600 more make 603 doubled bytes, so the 605 bytes
    // sent become 1208 on the wire.
    const std::string content = std::string("\x01\xFF\x02\xFF\xFF", 5) + std::string(600, '\xFF');
    testing_env::WriteFile(dir + "/send.bin", content);
    TPort port;
    ServiceLink::Open(port, settings, ServiceLink::Command::RawSend, "ECR 512T/512TF");
    RawFileSend::Send(port, dir + "/send.bin");
    port.Close();
    std::string doubled;
    // The expected wire bytes: each FFh twice, every other byte once.
    for (char c : content)
        doubled += c == '\xFF' ? std::string(2, c) : std::string(1, c);
    const std::string received = dir + "/raw-received.bin";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (testing_env::ReadFile(received).size() < doubled.size() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // EXPECT rather than ASSERT, so the received bytes are still compared when the stop fails.
    EXPECT_EQ(sim->Stop(), 0);
    EXPECT_EQ(testing_env::ReadFile(received), doubled);
}

} // namespace
