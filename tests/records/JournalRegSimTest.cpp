// The journal read against the simulated register over TCP: the journal file and the plain
// text it gives, the clearing only on Yes and only after the read, no file and no clearing
// when the register falls silent during the journal.

#include "link/ModemSession.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "model/files/TRadek.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "records/JournalFlowFakes.h"
#include "records/RegSimModel.h"
#include "records/journal/EngineJournalTransfer.h"
#include "records/journal/JournalFileReader.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace journal_test;
using namespace transfer_test;
using Result = JournalReadFlow::Result;

// Log-in, department sale, payment, change, log-out.
const std::vector<std::string> kJournal = {"3026030500090701", "01000000000125500101", "210000000002000001",
                                           "22000000000074500000", "3126030500091501"};

// The flow's transfers through the real engine over the simulated register.
class RegisterPorts : public FakePorts {
public:
    // The settings point the register link at the local simulator's TCP port with a register
    // timeout of 300.
    RegisterPorts(TSoubory &set, FakeServices &services, int port) : FakePorts(set, services), m_set(set)
    {
        m_settings.TCPIP = true;
        m_settings.TCPIPAddr = "127.0.0.1";
        m_settings.TCPIPPort = port;
        m_settings.TimeOut[PortKindRegister] = 300;
    }
    // Records the request like the fake, then runs the real engine transfer over TCP with a
    // default ModemSession.
    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        Requests.push_back(request);
        SkippingClock clock;
        ModemSession noModem;
        return RunEngineJournalTransfer(m_settings, noModem, m_set, request, clock);
    }

private:
    TSoubory &m_set;
    TNastaveni m_settings;
};

// Lines of a line-stream file as the linestream tool prints them (UTF-8).
std::vector<std::string> JournalLinestreamDecode(const std::string &path)
{
    // Runs the linestream tool on the file and waits up to 10000 ms; the trailing empty piece left
    // by the final newline is dropped.
    QProcess tool;
    tool.start(QStringLiteral(VITM_BINARY_DIR "/bin/linestream"),
               {QStringLiteral("decode"), QString::fromStdString(path)});
    EXPECT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    std::vector<std::string> lines;
    for (const QByteArray &line : tool.readAllStandardOutput().split('\n'))
        lines.push_back(line.toStdString());
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The tool prints UTF-8, so code page 1250 texts from the model are converted before comparing.
std::string JournalUtf8(const std::string &cp1250)
{
    return platform::ToQ(cp1250).toStdString();
}

// The file bytes of the requests the register received, in order.
std::vector<std::string> RequestedFileBytes(const std::string &capture)
{
    // Keeps only received request lines of the capture and takes the two characters after the
    // 14-character prefix "file_byte": ", in capture order.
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

class JournalRegSimTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};

    // A register holding the journal, department names and two receipt header lines.
    void StartRegister(const std::string &name, bool fiscal, const std::string &faults = {})
    {
        // Each start gets its own data folder, set, simulator, services and ports, so looping
        // tests do not share captures or resets.
        m_dir = MakeDataDir("journal-" + name);
        m_set = NewSet(kModel, fiscal);
        WriteModels(m_dir + "/models.json", *m_set, 11, 12);
        // The journal file holds one record per line in the order of kJournal.
        std::string journal;
        for (const std::string &record : kJournal)
            journal += record + "\n";
        testing_env::WriteFile(m_dir + "/journal.hex", journal);
        // The name tables are built from rows through the set's own interpreter, so the register
        // serves bytes the model can read back.
        testing_env::WriteFile(m_dir + "/01.hex", RecordsHex(1, {"1|PE\xC8IVO|", "2|MLECNE VYROBKY|"}));
        testing_env::WriteFile(m_dir + "/31.hex", RecordsHex(31, {"1|^FIRMA NOVAK|", "2|Praha 1|"}));
        std::vector<std::string> args = {
            "--model", kModel, "--models", m_dir + "/models.json", "--capture", m_dir + "/capture.jsonl"};
        if (fiscal)
            args.push_back("--fiscal");
        // Fault rules are written and passed only when given.
        if (!faults.empty()) {
            testing_env::WriteFile(m_dir + "/faults.json", faults);
            args.insert(args.end(), {"--faults", m_dir + "/faults.json"});
        }
        m_sim = std::make_unique<RegSim>(m_dir, args);
        ASSERT_TRUE(m_sim->Ready()) << m_sim->StartError();
        m_services = FakeServices{};
        m_ports = std::make_unique<RegisterPorts>(*m_set, m_services, m_sim->Port());
        m_ports->Target = m_dir + "/journal.txt";
    }

    // Register records (hex, without check bytes) of rows of file number of the set.
    std::string RecordsHex(int number, const std::vector<std::string> &rows)
    {
        // The last two bytes of each record image are dropped before hex encoding, since the
        // register files are written without check bytes; m_set must exist before the call.
        TSoubor *file = m_set->GetSoubor(number);
        std::string text;
        for (const std::string &row : rows) {
            const std::string image = file->Interpreter->RowToRecord(*file->MakeRow(row));
            text += BytesToHex(image.substr(0, image.size() - 2)) + "\n";
        }
        return text;
    }

    Result Run(bool clearing, bool sifra = false)
    {
        return JournalReadFlow(m_services, *m_ports).Run(*m_set, clearing, sifra);
    }

    // The decoded lines the register's journal gives, with the names read from it.
    std::vector<JournalLines> Decoded()
    {
        // Each record is padded with '0' to 40 characters, the length of the records the flow
        // decodes, and decoded with the names the read put into the copies.
        std::vector<JournalLines> lines;
        for (const std::string &record : kJournal) {
            std::string raw = record;
            raw.resize(40, '0');
            lines.push_back(m_set->DecodeJournal(raw, true));
        }
        return lines;
    }

    std::string m_dir;
    std::unique_ptr<TSoubory> m_set;
    std::unique_ptr<RegSim> m_sim;
    FakeServices m_services;
    std::unique_ptr<RegisterPorts> m_ports;
};

TEST_F(JournalRegSimTest, JournalFileFromTheRegister)
{
    // Both fiscal flags save a journal file; only the enciphered flag in the header differs.
    for (bool fiscal : {false, true}) {
        SCOPED_TRACE(fiscal ? "fiscal" : "not fiscal");
        StartRegister(fiscal ? "file-fiscal" : "file", fiscal);
        ASSERT_EQ(Run(false, true), Result::Saved);
        EXPECT_EQ(m_sim->Stop(), 0);
        EXPECT_EQ(m_sim->Stderr(), "");
        EXPECT_EQ(ReadJournalFileHeader(m_ports->Target).Enciphered, fiscal);

        // Expected stream: magic, two "2" fields, each header line twice, then each record's raw
        // text twice and its main line twice, then the end marker.
        std::vector<std::string> expected = {
            "ZURNALZEFAMANAGERSOUBOR2", "2", "2", "^FIRMA NOVAK", "^FIRMA NOVAK", "Praha 1", "Praha 1"};
        const std::vector<JournalLines> decoded = Decoded();
        for (size_t i = 0; i < kJournal.size(); ++i) {
            std::string raw = kJournal[i];
            raw.resize(40, '0');
            expected.insert(expected.end(),
                            {raw, raw, JournalUtf8(decoded[i].main), JournalUtf8(decoded[i].main)});
            // No record here has a second line, so none appears in the stream.
            EXPECT_TRUE(decoded[i].second.empty());
        }
        expected.push_back("KONECZURNALU");
        EXPECT_EQ(JournalLinestreamDecode(m_ports->Target), expected);
        // The department's name came from the register's name table.
        EXPECT_NE(decoded[1].main.find("PE\xC8IVO"), std::string::npos) << decoded[1].main;
        // The names went into the copies; the real files stay untouched and 87 is empty again.
        EXPECT_EQ(m_set->GetSoubor(1)->RowCount(), 0);
        EXPECT_EQ(m_set->JournalCopy(1)->RowCount(), 2);
        EXPECT_EQ(m_set->GetSoubor(87)->RowCount(), 0);
        // The last file the register was asked for is 87, so the journal is read after the names
        // and header.
        EXPECT_EQ(RequestedFileBytes(m_dir + "/capture.jsonl").back(), "87");
    }
}

TEST_F(JournalRegSimTest, PlainTextAppendedInCp1250)
{
    StartRegister("plain", false);
    const std::string old = "STARY ZURNAL\r\n";
    testing_env::WriteFile(m_ports->Target, old);
    m_ports->PlainMode = 0; // append
    ASSERT_EQ(Run(false), Result::Saved);
    std::string text;
    for (const JournalLines &lines : Decoded())
        text += lines.main + "\r\n";
    // The old text stays first and each record's main line follows with CRLF, unconverted from
    // code page 1250.
    EXPECT_EQ(testing_env::ReadFile(m_ports->Target), old + text);
    // The register's name "PEČIVO" arrives as code page 1250 bytes.
    EXPECT_NE(text.find("PE\xC8IVO"), std::string::npos) << text;
}

TEST_F(JournalRegSimTest, ClearingOnlyOnYesAfterTheRead)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        StartRegister(yes ? "clear-yes" : "clear-no", false);
        m_ports->Answers = {yes};
        ASSERT_EQ(Run(true), Result::Saved);
        EXPECT_EQ(m_sim->Stop(), 0);
        const std::vector<std::string> bytes = RequestedFileBytes(m_dir + "/capture.jsonl");
        ASSERT_FALSE(bytes.empty());
        // Request byte 56 appears only on Yes; it must be the last request, and an 87 must come
        // before it.
        const auto reset = std::find(bytes.begin(), bytes.end(), "56");
        if (yes) {
            ASSERT_NE(reset, bytes.end());
            EXPECT_EQ(reset, bytes.end() - 1);
            EXPECT_NE(std::find(bytes.begin(), reset, "87"), reset) << "the journal was read before";
            // The simulator records each reset it performs in resets.log.
            EXPECT_EQ(testing_env::ReadFile(m_dir + "/resets.log"), "reset 17\n");
        } else {
            EXPECT_EQ(reset, bytes.end());
            EXPECT_FALSE(QFile::exists(QString::fromStdString(m_dir + "/resets.log")));
        }
    }
}

TEST_F(JournalRegSimTest, SilentRegisterGivesNoFileAndNoClearing)
{
    // The register stays silent on record 2 of file 87 every time, so the read fails part-way.
    StartRegister(
        "silent", false,
        R"({"faults": [{"direction": "read", "file": 87, "record": 2, "kind": "silence", "times": "always"}]})");
    m_ports->Answers = {true};
    // A Yes is queued, yet a failed read gives NotRead and never reaches the clearing question.
    EXPECT_EQ(Run(true), Result::NotRead);
    EXPECT_EQ(m_sim->Stop(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_ports->Target)));
    const std::vector<std::string> bytes = RequestedFileBytes(m_dir + "/capture.jsonl");
    EXPECT_EQ(std::find(bytes.begin(), bytes.end(), "56"), bytes.end());
    // Only the read request was made, and file 87 is emptied even after the partial read.
    EXPECT_EQ(m_ports->Requests.size(), 1u);
    EXPECT_EQ(m_ports->Log.back(), "Zurnal nenacten v poradku.");
    EXPECT_EQ(m_set->GetSoubor(87)->RowCount(), 0);
}

} // namespace
