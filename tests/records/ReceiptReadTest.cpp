// The surgery's receipt read: against the simulated register over TCP (the files it asks for,
// the key position, the receipt file written, the clearing) and with scripted ports for the
// refusals and failures.

#include "link/ITransferLink.h"
#include "link/ModemSession.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "model/files/TRadek.h"
#include "model/formats/TDataStream.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "records/JournalFlowFakes.h"
#include "records/journal/EngineJournalTransfer.h"
#include "records/surgery/LekarFileList.h"
#include "records/surgery/ReceiptRead.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace transfer_test;
using journal_test::FakeServices;
using ReceiptResult = ReceiptRead::Result;
using Title = IReceiptReadPorts::Title;

// The register model used both for the program's file set (NewSet) and for the simulator's --model
// argument, so the two describe the same register.
const std::string kSurgeryModel = "ECR 22T/24T";
// Two receipts of a surgery: start, patient, item, stamp.
const std::vector<std::string> kReceiptJournal = {"4000000000001234",
                                                  "200000000000000001118001011234",
                                                  "0500000000012345000000000000000000000001",
                                                  "80080315001429",
                                                  "4000000000001235",
                                                  "0500000000002000000000000000000000000002",
                                                  "80080316001805"};

// Pads a journal record with '0' to 40 characters, the form handed to DecodeJournal and written
// twice per record in the receipt file; for example the 16-character "4000000000001234" gains 24
// zeros, while the 40-character item record comes back unchanged.
std::string RegisterRaw(const std::string &record)
{
    std::string raw = record;
    raw.resize(40, '0');
    return raw;
}

// Turns CP1250 text into UTF-8 through platform::ToQ, so that expected lines and message texts
// compare with the linestream tool's output and with UTF-8 literals.
std::string ReceiptUtf8(const std::string &cp1250)
{
    return platform::ToQ(cp1250).toStdString();
}

// One recorded call to Ask or Show; Kind is "ask" for questions and otherwise is taken from the
// icon.
struct ShownMessage {
    std::string Kind; // "info", "warning", "error", "ask"
    Title TitleKind;
    std::string Text;
};

// The key-position question of the transfer, answered from a field.
class KeyAnswer : public ITransferUi {
public:
    void ShowProgress(const TransferProgress &) override {}
    // The engine transfer gets a pointer to this object, so the key-position question arrives
    // here; each question is recorded and answered with Yes.
    bool AskYesNo(const std::string &text) override
    {
        Questions.push_back(text);
        return Yes;
    }
    void Warn(const std::string &) override {}
    void Pump() override {}
    bool StornoRequested() override { return false; }
    bool Yes = true;
    std::vector<std::string> Questions;
};

// ReceiptPorts answering from fields. Without a register the transfer fills file 87 with Journal.
class ReceiptPorts : public IReceiptReadPorts, public IUserMessages {
public:
    using Title = IUserMessages::Title;
    using Icon = IUserMessages::Icon;
    // The ports are their own message sink, so every Ask and Show call lands in Messages.
    IUserMessages &UserMessages() override { return *this; }
    ReceiptPorts(TSoubory &set, FakeServices &services) : m_set(set), m_services(services) {}

    // Only file 87 can be refused, and only when MayUseJournal is false; any other file number is
    // always allowed.
    bool CanAccessFile(int number) override { return number != 87 || MayUseJournal; }
    bool HasResetRight() override { return ResetRight; }
    // The only question ReceiptRead asks through the ports is whether to clear the journal, so
    // ClearAnswer scripts that answer.
    bool Ask(Title title, const std::string &text) override
    {
        Messages.push_back({"ask", title, text});
        return ClearAnswer;
    }
    // Any icon other than Information or Warning is recorded as "error".
    void Show(Icon icon, Title title, const std::string &text) override
    {
        Messages.push_back(
            {icon == Icon::Information ? "info" : icon == Icon::Warning ? "warning" : "error", title, text});
    }
    // Records each request and the services' CommBusy flag at the moment of the call. With a Port
    // set, it runs the real engine transfer over TCP against the simulator using a SkippingClock;
    // with no Port, it fakes the transfer from fields.
    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        Requests.push_back(request);
        BusyDuringTransfer.push_back(m_services.CommBusy);
        if (Port != 0) {
            TNastaveni settings;
            settings.TCPIP = true;
            settings.TCPIPAddr = "127.0.0.1";
            settings.TCPIPPort = Port;
            settings.TimeOut[PortKindRegister] = 300;
            SkippingClock clock;
            ModemSession noModem;
            const JournalTransferOutcome outcome =
                RunEngineJournalTransfer(settings, noModem, m_set, request, clock, &Key);
            TransferErrors.push_back(outcome.ErrorText);
            return outcome;
        }
        // A fake read appends one row to file 87 per journal line, in the form "index|record|1|"
        // with the index counting from 1, for example "1|4000000000001234|1|". A send request,
        // which is the clearing, leaves 87 alone.
        if (!request.Send)
            for (size_t i = 0; i < Journal.size(); ++i)
                m_set.GetSoubor(87)->AddRow(-1, std::to_string(i + 1) + "|" + Journal[i] + "|1|");
        // Sends always report a finished transfer with no errors; reads return ReadOutcome, so
        // tests can script failed, unfinished or data-error reads.
        return request.Send ? JournalTransferOutcome{true, 0, 0, {}} : ReadOutcome;
    }
    void CommLog(const std::string &line) override { Log.push_back(line); }
    // A fixed clock of 2008-03-17 14:29:07, which is why the receipt file is named
    // Uctenky_20080317_142907.bin and why two runs in one test produce the same second.
    QDateTime Now() override { return Clock; }
    platform::Path LekarFolder() override { return platform::Path(Folder); }

    bool MayUseJournal = true;
    bool ResetRight = true;
    // The default answer to the clear question is No.
    bool ClearAnswer = false;
    // Zero means no simulator, and RunTransfer fakes the read from Journal.
    int Port = 0;
    KeyAnswer Key;
    std::vector<std::string> Journal = kReceiptJournal;
    JournalTransferOutcome ReadOutcome{true, 0, 0, {}};
    QDateTime Clock{QDate(2008, 3, 17), QTime(14, 29, 7)};
    std::string Folder;

    std::vector<ShownMessage> Messages;
    std::vector<JournalTransferRequest> Requests;
    // One entry per transfer, which lets the tests check that CommBusy was set while each transfer
    // ran.
    std::vector<bool> BusyDuringTransfer;
    std::vector<std::string> Log;
    std::vector<std::string> TransferErrors;

private:
    // A reference to the fixture's set, whose file 87 the fake read fills; the fixture owns it, so
    // the ports must be rebuilt whenever the set is replaced.
    TSoubory &m_set;
    FakeServices &m_services;
};

// Runs the built linestream tool with "decode" on a receipt file and waits up to 10 seconds for
// it. A nonzero exit fails the test and shows the tool's stderr. Standard output is split into
// lines, and the empty element after the final newline is dropped.
std::vector<std::string> ReceiptLinestreamDecode(const std::string &path)
{
    QProcess tool;
    tool.start(QStringLiteral(VITM_BINARY_DIR "/bin/linestream"), {QStringLiteral("decode"), QString::fromStdString(path)});
    EXPECT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    std::vector<std::string> lines;
    for (const QByteArray &line : tool.readAllStandardOutput().split('\n'))
        lines.push_back(line.toStdString());
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Lists the file numbers the simulator received requests for, in arrival order. It reads the
// capture's JSON lines, keeps only rx request entries, and takes the two characters after the
// 14-character prefix `"file_byte": "`; lines without that field are skipped.
std::vector<std::string> ReceiptRequestedFileBytes(const std::string &capture)
{
    std::vector<std::string> bytes;
    for (const QByteArray &line : QByteArray::fromStdString(testing_env::ReadFile(capture)).split('\n')) {
        if (!line.contains("\"dir\": \"rx\"") || !line.contains("\"kind\": \"request\""))
            continue;
        const int at = line.indexOf("\"file_byte\": \"");
        if (at >= 0)
            bytes.push_back(line.mid(at + 14, 2).toStdString());
    }
    return bytes;
}

// Names of the regular files in a folder, sorted by name; a missing folder yields an empty list.
std::vector<std::string> FilesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const QString &name : QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

class ReceiptReadTest : public ::testing::Test {
protected:
    // As the first member, the language scope is constructed before and destroyed after the set,
    // ports and simulator.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // Each test starts with a fresh set, and the ports are bound to it and to m_services.
        m_set = NewSet(kSurgeryModel, false);
        m_ports = std::make_unique<ReceiptPorts>(*m_set, m_services);
    }

    // Removes whatever a previous run left in the folder, so FilesIn sees only this run's output.
    // The Lekar subfolder is not created here; the code under test has to make it, and the
    // folder-is-file refusal depends on that.
    void UseFolder(const std::string &name)
    {
        m_dir = testing_env::ProgramDir() + name;
        QDir(QString::fromStdString(m_dir)).removeRecursively();
        QDir().mkpath(QString::fromStdString(m_dir));
        m_ports->Folder = m_dir + "/Lekar/";
    }

    // A register holding the surgery journal, a department name and a receipt header line.
    void StartRegister(const std::string &name, const std::vector<std::string> &extra = {})
    {
        UseFolder(name);
        // Writes models.json from the set, so the simulator's record layouts match the program's
        // interpreters.
        WriteModels(m_dir + "/models.json", *m_set, 15, 15);
        std::string journal;
        for (const std::string &record : kReceiptJournal)
            journal += record + "\n";
        // The simulator's journal is kReceiptJournal, one record per line, so the file the test
        // expects can be built from the same records.
        testing_env::WriteFile(m_dir + "/journal.hex", journal);
        testing_env::WriteFile(m_dir + "/31.hex", RecordsHex(31, {"1|^MUDr. NOVAK|"}));
        // The financial report: its answer carries the key position.
        const int reportSize = m_set->GetSoubor(85)->Interpreter->RecordSize();
        // The file 85 record is all '0' hex digits: two digits for each of RecordSize() - 2 bytes,
        // which matches the two bytes RecordsHex drops from a record image.
        testing_env::WriteFile(m_dir + "/85.hex", std::string(static_cast<size_t>(reportSize - 2) * 2, '0') + "\n");
        std::vector<std::string> args = {"--model",   kSurgeryModel,
                                         "--models",  m_dir + "/models.json",
                                         "--capture", m_dir + "/capture.jsonl"};
        // Extra simulator arguments, such as key positions or fault files, are appended after the
        // standard ones.
        args.insert(args.end(), extra.begin(), extra.end());
        m_sim = std::make_unique<RegSim>(m_dir, args);
        // An ASSERT inside a void helper only leaves the helper, so a test that goes on after a
        // failed start then also fails on a missing or unusable simulator.
        ASSERT_TRUE(m_sim->Ready()) << m_sim->StartError();
        // Setting Port switches RunTransfer from the fake to the real engine against this
        // simulator.
        m_ports->Port = m_sim->Port();
    }

    // Encodes rows as the simulator's hex records: each row is parsed with MakeRow, turned into a
    // record image by the file's interpreter, stripped of its last two bytes and hex-encoded, one
    // line per row.
    std::string RecordsHex(int number, const std::vector<std::string> &rows)
    {
        TSoubor *file = m_set->GetSoubor(number);
        std::string text;
        for (const std::string &row : rows) {
            const std::string image = file->Interpreter->RowToRecord(*file->MakeRow(row));
            text += BytesToHex(image.substr(0, image.size() - 2)) + "\n";
        }
        return text;
    }

    // Builds a new ReceiptRead on each call, so the second run in a test keeps no state in the
    // reader; only the ports, services and set carry over.
    ReceiptResult Run() { return ReceiptRead(m_services, *m_ports).Run(*m_set); }

    std::unique_ptr<TSoubory> m_set;
    FakeServices m_services;
    std::unique_ptr<ReceiptPorts> m_ports;
    std::unique_ptr<RegSim> m_sim;
    std::string m_dir;
};

TEST_F(ReceiptReadTest, ReceiptFileFromTheRegister)
{
    StartRegister("receipts-file");
    // Answering No to the clear question, so no clearing transfer is expected.
    m_ports->ClearAnswer = false;
    // On failure, prints the engine's error texts from each transfer.
    ASSERT_EQ(Run(), ReceiptResult::Written) << ::testing::PrintToString(m_ports->TransferErrors);
    EXPECT_EQ(m_sim->Stop(), 0);
    EXPECT_EQ(m_sim->Stderr(), "");
    const std::string file = m_dir + "/Lekar/Uctenky_20080317_142907.bin";
    EXPECT_EQ(FilesIn(m_dir + "/Lekar"), std::vector<std::string>{"Uctenky_20080317_142907.bin"});

    // Period from the two stamps, the reading moment, then the journal file's body.
    std::vector<std::string> expected = {"LEKARZURNAL1", "15", "3", "2008", "14", "29", "16", "3", "2008", "18",
                                         "5",           "17", "3", "2008", "14", "29", "7",  "1", "1",
                                         "^MUDr. NOVAK", "^MUDr. NOVAK"};
    // Per record: the padded raw record twice, then the decoded main line twice in UTF-8, then
    // each non-empty second and third line tagged SECOND or THIRD and likewise doubled. The header
    // above holds the two stamps' times as period start and end, the clock's 17.3.2008 14:29:07,
    // and the 31 header text twice.
    for (const std::string &record : kReceiptJournal) {
        const JournalLines lines = m_set->DecodeJournal(RegisterRaw(record), true);
        expected.insert(expected.end(), {RegisterRaw(record), RegisterRaw(record), ReceiptUtf8(lines.main),
                                         ReceiptUtf8(lines.main)});
        for (const auto &[tag, line] : {std::pair{"SECOND", lines.second}, std::pair{"THIRD", lines.third}})
            if (!line.empty())
                expected.insert(expected.end(), {tag, ReceiptUtf8(line), ReceiptUtf8(line)});
    }
    // The end marker of the journal body.
    expected.push_back("KONECZURNALU");
    EXPECT_EQ(ReceiptLinestreamDecode(file), expected);

    // 85 first (the key position), the name copies, 31, 87; no reset after No.
    const std::vector<std::string> bytes = ReceiptRequestedFileBytes(m_dir + "/capture.jsonl");
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.front(), "85");
    // In the capture, 31 comes directly before 87, the last file requested.
    EXPECT_EQ(bytes[bytes.size() - 2], "31");
    EXPECT_EQ(bytes.back(), "87");
    ASSERT_EQ(m_ports->Requests.size(), 1u);
    std::vector<int> numbers;
    for (const TSoubor *f : m_ports->Requests[0].Files)
        numbers.push_back(f->Number);
    // The files of the one request, in order: 85, then the name copies (1, 3, 4, 6, 8, 16, 30),
    // then 31 and 87.
    EXPECT_EQ(numbers, (std::vector<int>{85, 1, 3, 4, 6, 8, 16, 30, 31, 87}));
    // The entry numbered 1 is the set's journal copy of file 1, compared by pointer, and not the
    // ordinary file 1.
    EXPECT_EQ(m_ports->Requests[0].Files[1], m_set->JournalCopy(1));
    EXPECT_TRUE(m_ports->Requests[0].AskKeyNotOff);
    EXPECT_TRUE(m_ports->Key.Questions.empty()); // the key stood at OFF
    // Once the receipt file is written, file 87 is emptied even without clearing; compare the
    // failed-write test, where its rows stay.
    EXPECT_EQ(m_set->GetSoubor(87)->RowCount(), 0);
    EXPECT_EQ(m_ports->Log, (std::vector<std::string>{"Zurnal v poradku nacten", "Ulozeni ukonceno"}));
    // The clear question is the only message shown.
    ASSERT_EQ(m_ports->Messages.size(), 1u);
    EXPECT_EQ(m_ports->Messages[0].Kind, "ask");
    EXPECT_EQ(m_ports->Messages[0].TitleKind, Title::Product);
    EXPECT_EQ(m_ports->Messages[0].Text, ReceiptRead::ClearQuestionText(file));
    // No resets.log means the simulator was never told to reset, since the answer was No.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_dir + "/resets.log")));
    // Communication was suspended and resumed exactly once, and busy was set only during the
    // transfer.
    EXPECT_EQ(m_services.Suspends, 1);
    EXPECT_EQ(m_services.Resumes, 1);
    EXPECT_FALSE(m_services.CommBusy);
    EXPECT_EQ(m_ports->BusyDuringTransfer, std::vector<bool>{true});

    // The list reads it back.
    const std::vector<TLekarSoubor> list = LekarFileList::Scan(m_dir + "/Lekar/");
    ASSERT_EQ(list.size(), 1u);
    // The list keys the written file by the period start, 2008-03-15 14:29, which is the first
    // stamp's time in the expected header.
    EXPECT_EQ(list[0].Key, "200803151429");
}

TEST_F(ReceiptReadTest, YesClearsTheJournalAfterTheRead)
{
    StartRegister("receipts-clear");
    m_ports->ClearAnswer = true;
    ASSERT_EQ(Run(), ReceiptResult::Written);
    EXPECT_EQ(m_sim->Stop(), 0);
    const std::vector<std::string> bytes = ReceiptRequestedFileBytes(m_dir + "/capture.jsonl");
    ASSERT_FALSE(bytes.empty());
    // After Yes, 56 is the last file requested and is requested exactly once.
    EXPECT_EQ(bytes.back(), "56");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), "56"), 1);
    // The simulator logs a single reset 17.
    EXPECT_EQ(testing_env::ReadFile(m_dir + "/resets.log"), "reset 17\n");
    ASSERT_EQ(m_ports->Requests.size(), 2u);
    EXPECT_TRUE(m_ports->Requests[1].Send);
    // The clearing is a second, sending request that allows reset 17.
    EXPECT_TRUE(m_ports->Requests[1].AllowReset17);
    EXPECT_EQ(m_ports->Log, (std::vector<std::string>{"Zurnal v poradku nacten", "Ulozeni ukonceno", "Mazu zurnal v kase"}));
    EXPECT_EQ(m_ports->BusyDuringTransfer, (std::vector<bool>{true, true}));
    EXPECT_FALSE(m_services.CommBusy);
}

TEST_F(ReceiptReadTest, KeyNotOffAsksAndNoStopsTheRead)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // The set and the ports are rebuilt on each pass so the two answers don't share rows;
        // m_services is not rebuilt, so its counters carry over, and no assertion here depends on
        // them.
        m_set = NewSet(kSurgeryModel, false);
        m_ports = std::make_unique<ReceiptPorts>(*m_set, m_services);
        // With --key-position R the key is not at OFF, so the engine asks the key question before
        // reading.
        StartRegister(yes ? "receipts-key-yes" : "receipts-key-no", {"--key-position", "R"});
        m_ports->Key.Yes = yes;
        m_ports->ClearAnswer = true;
        EXPECT_EQ(Run(), yes ? ReceiptResult::Written : ReceiptResult::NotRead);
        EXPECT_EQ(m_sim->Stop(), 0);
        ASSERT_EQ(m_ports->Key.Questions.size(), 1u);
        // The question joins language strings 1049 and 1050 with "\r\r".
        EXPECT_EQ(m_ports->Key.Questions[0], LoadLangString(1049) + "\r\r" + LoadLangString(1050));
        EXPECT_EQ(FilesIn(m_dir + "/Lekar").size(), yes ? 1u : 0u);
        const std::vector<std::string> bytes = ReceiptRequestedFileBytes(m_dir + "/capture.jsonl");
        // With No, file 87 is never requested, no file is written and no reset happens.
        EXPECT_EQ(std::find(bytes.begin(), bytes.end(), "87") != bytes.end(), yes);
        EXPECT_EQ(QFile::exists(QString::fromStdString(m_dir + "/resets.log")), yes);
        if (!yes) {
            EXPECT_EQ(m_ports->Log, std::vector<std::string>{"Zurnal nenacten v poradku."});
        }
    }
}

TEST_F(ReceiptReadTest, SilentRegisterWritesNothingAndClearsNothing)
{
    const std::string faults = testing_env::ProgramDir() + "receipts-silent-faults.json";
    // The fault file makes the simulator go silent, every time, on record 2 of a read of file 87.
    testing_env::WriteFile(
        faults, R"({"faults": [{"direction": "read", "file": 87, "record": 2, "kind": "silence", "times": "always"}]})");
    StartRegister("receipts-silent", {"--faults", faults});
    m_ports->ClearAnswer = true;
    EXPECT_EQ(Run(), ReceiptResult::NotRead);
    EXPECT_EQ(m_sim->Stop(), 0);
    EXPECT_TRUE(FilesIn(m_dir + "/Lekar").empty());
    const std::vector<std::string> bytes = ReceiptRequestedFileBytes(m_dir + "/capture.jsonl");
    // A read that fails in this way requests no 56, sends no second request and shows no message,
    // even though the scripted clear answer is Yes.
    EXPECT_EQ(std::find(bytes.begin(), bytes.end(), "56"), bytes.end());
    EXPECT_EQ(m_ports->Requests.size(), 1u);
    EXPECT_EQ(m_ports->Log, std::vector<std::string>{"Zurnal nenacten v poradku."});
    EXPECT_TRUE(m_ports->Messages.empty());
}

TEST_F(ReceiptReadTest, RefusalsAskNothingOfTheRegister)
{
    // Each case gives the port and services flags and the expected warning text; an empty text
    // means no message, and "folder" means the text is built from the folder path below.
    const struct {
        const char *name;
        bool mayUseJournal, resetRight, busy, folderIsFile;
        const char *message; // empty: none
    } cases[] = {
        {"no right 6", true, false, false, false, "K t\xE9to \xE8innosti nem\xE1te p\xF8id\xECleno pr\xE1vo."},
        {"file 87 denied", false, true, false, false, "K t\xE9to \xE8innosti nem\xE1te p\xF8id\xECleno pr\xE1vo."},
        {"busy", true, true, true, false, ""},
        {"folder is a file", true, true, false, true, "folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UseFolder(std::string("receipts-refused-") + (c.folderIsFile ? "file" : "x"));
        // A regular file named Lekar blocks creation of the receipt folder.
        if (c.folderIsFile)
            testing_env::WriteFile(m_dir + "/Lekar", "not a folder");
        m_ports->Messages.clear();
        m_ports->Requests.clear();
        m_ports->MayUseJournal = c.mayUseJournal;
        m_ports->ResetRight = c.resetRight;
        m_services.Busy = c.busy;
        // One row in 87 before each run shows that a refusal changes nothing; it is removed after
        // the check so the next case again starts with exactly one row.
        m_set->GetSoubor(87)->AddRow(-1, "1|4000000000000001|1|");
        EXPECT_EQ(Run(), ReceiptResult::Stopped);
        EXPECT_TRUE(m_ports->Requests.empty());
        // Nothing changed: the rows of 87 stay.
        EXPECT_EQ(m_set->GetSoubor(87)->RowCount(), 1);
        m_set->GetSoubor(87)->ClearRows();
        // The busy case expects no message at all.
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(m_ports->Messages.empty());
        } else {
            ASSERT_EQ(m_ports->Messages.size(), 1u);
            EXPECT_EQ(m_ports->Messages[0].Kind, "warning");
            EXPECT_EQ(m_ports->Messages[0].TitleKind, Title::MainWindow);
            const std::string expected =
                c.folderIsFile ? "Nemohu vytvo\xF8it adres\xE1\xF8 \"" +
                                     platform::FromQ(QDir::toNativeSeparators(QString::fromStdString(m_ports->Folder))) +
                                     "\" pro uchov\xE1n\xED soubor\xF9 s \xFA\xE8tenkami."
                               : std::string(c.message);
            EXPECT_EQ(m_ports->Messages[0].Text, expected);
        }
        // Restoring the defaults keeps a case's refusal from leaking into the next case.
        m_services.Busy = false;
        m_ports->MayUseJournal = true;
        m_ports->ResetRight = true;
    }
    // Over all cases, every suspend was matched by a resume.
    EXPECT_EQ(m_services.Suspends, m_services.Resumes);
}

TEST_F(ReceiptReadTest, FailedOrIncompleteReadsWriteNoFile)
{
    // Each case gives the scripted read outcome, the journal the fake writes into 87, the expected
    // result and the single log line.
    const struct {
        const char *name;
        JournalTransferOutcome outcome;
        std::vector<std::string> journal;
        ReceiptResult result;
        const char *log;
    } cases[] = {
        {"errors",
         {true, 1, 0, "#03"},
         kReceiptJournal,
         ReceiptResult::NotRead,
         "Zurnal nenacten v poradku."},
        {"not finished",
         {false, 0, 0, ""},
         kReceiptJournal,
         ReceiptResult::NotRead,
         "Zurnal nenacten v poradku."},
        {"empty journal", {true, 0, 0, ""}, {}, ReceiptResult::NotRead, "Zurnal nenacten v poradku."},
        {"no stamp",
         {true, 0, 0, ""},
         {"4000000000001234", "0500000000012345000000000000000000000001"},
         ReceiptResult::NoReceipts,
         "Zurnal v poradku nacten"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same folder name is used for each case; UseFolder empties it first.
        UseFolder("receipts-not-read");
        m_ports->ReadOutcome = c.outcome;
        m_ports->Journal = c.journal;
        m_ports->Messages.clear();
        m_ports->Requests.clear();
        m_ports->Log.clear();
        m_ports->ClearAnswer = true;
        EXPECT_EQ(Run(), c.result);
        EXPECT_TRUE(FilesIn(m_ports->Folder).empty());
        // One request per case: even with Yes scripted, no clearing transfer follows an unread
        // journal or a journal without receipts.
        EXPECT_EQ(m_ports->Requests.size(), 1u) << "no reset";
        EXPECT_EQ(m_ports->Log, std::vector<std::string>{c.log});
        // Only a journal with no stamp, and therefore no complete receipt, gives NoReceipts and
        // its one message under the product title.
        if (c.result == ReceiptResult::NoReceipts) {
            ASSERT_EQ(m_ports->Messages.size(), 1u);
            EXPECT_EQ(m_ports->Messages[0].TitleKind, Title::Product);
            EXPECT_EQ(ReceiptUtf8(m_ports->Messages[0].Text),
                      "V pokladně není uložena žádná účtenka.\r\rNení třeba nyní načítat data z pokladny a "
                      "ukládat je to souboru.");
        } else {
            EXPECT_TRUE(m_ports->Messages.empty());
        }
        // The fake appended rows to 87 that a failed read leaves in place, so they are cleared
        // before the next case.
        m_set->GetSoubor(87)->ClearRows();
    }
}

TEST_F(ReceiptReadTest, DataErrorsKeepTheJournalInTheRegister)
{
    UseFolder("receipts-data-errors");
    // A finished read that reports data errors; the file is still written, but despite Yes there
    // is no clearing request, and the one warning shown contains the NotCleared string.
    m_ports->ReadOutcome = {true, 0, 2, ""};
    m_ports->ClearAnswer = true;
    EXPECT_EQ(Run(), ReceiptResult::Written);
    EXPECT_EQ(FilesIn(m_ports->Folder).size(), 1u);
    EXPECT_EQ(m_ports->Requests.size(), 1u);
    ASSERT_EQ(m_ports->Messages.size(), 1u);
    EXPECT_EQ(m_ports->Messages[0].Kind, "warning");
    EXPECT_NE(m_ports->Messages[0].Text.find(LoadLangString(ReceiptRead::NotClearedStringId)), std::string::npos);
}

TEST_F(ReceiptReadTest, FailedWriteLeavesNoFileAndKeepsTheRows)
{
    UseFolder("receipts-write-fails");
    // A header line longer than a line of the stream can hold.
    m_set->GetSoubor(31)->AddRow(-1, "1|x|");
    m_ports->ClearAnswer = true;
    m_ports->Journal = kReceiptJournal;
    TSoubor &header = *m_set->GetSoubor(31);
    ASSERT_EQ(header.RowCount(), 1);
    // One character over TDataStream::MaxEncipheredLine, so writing the stream fails.
    header.Row(0).SetCell(1, std::string(TDataStream::MaxEncipheredLine + 1, 'x'));
    EXPECT_EQ(Run(), ReceiptResult::Failed);
    EXPECT_TRUE(FilesIn(m_ports->Folder).empty());
    // A failed write keeps all seven journal rows in 87, unlike a successful one.
    EXPECT_EQ(m_set->GetSoubor(87)->RowCount(), static_cast<int>(kReceiptJournal.size()));
    EXPECT_EQ(m_ports->Requests.size(), 1u);
    ASSERT_EQ(m_ports->Messages.size(), 1u);
    EXPECT_EQ(m_ports->Messages[0].Kind, "error");
    EXPECT_NE(m_ports->Messages[0].Text.find("P\xF8i z\xE1pisu do souboru"), std::string::npos);
    // Only the read was logged; there is no "saved" line.
    EXPECT_EQ(m_ports->Log, std::vector<std::string>{"Zurnal v poradku nacten"});
    EXPECT_EQ(m_services.Suspends, m_services.Resumes);
}

TEST_F(ReceiptReadTest, TwoReadingsInOneSecondKeepBothFiles)
{
    UseFolder("receipts-same-second");
    // Both runs see the same fixed clock, so the second file takes a "_2" suffix instead of
    // replacing the first.
    EXPECT_EQ(Run(), ReceiptResult::Written);
    // The second journal has one start and one stamp, giving a different list key.
    m_ports->Journal = {"4000000000001300", "80080401000800"};
    EXPECT_EQ(Run(), ReceiptResult::Written);
    EXPECT_EQ(FilesIn(m_ports->Folder),
              (std::vector<std::string>{"Uctenky_20080317_142907.bin", "Uctenky_20080317_142907_2.bin"}));
    const std::vector<TLekarSoubor> list = LekarFileList::Scan(m_ports->Folder);
    ASSERT_EQ(list.size(), 2u);
    // The scanned list holds both files, each keyed by its own period start.
    EXPECT_EQ(list[0].Key, "200803151429");
    EXPECT_EQ(list[1].Key, "200804010800");
}

} // namespace
