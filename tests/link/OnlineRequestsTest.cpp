// The online requests against the simulated register over TCP/IP: which frames each poll
// sends (asserted on the register's capture), what lands in the register files and what the
// windows then show; the refusals that send nothing (busy link, missing right); and what a
// request holds while it runs from the event loop, when a second one comes, when its receiver
// goes and when the requests themselves go.

#include "link/ForbiddenLink.h"
#include "link/ModemSession.h"
#include "link/OnlineRequests.h"
#include "link/OnlineViews.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"
#include "support/CzechDecimalComma.h"
#include "support/FileSets.h"
#include "support/TestEnvironment.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace transfer_test;

namespace {

constexpr const char *kModel = "ECR 707T/707TF";


// The program's side of the requests: rights, the flag and the closure bracket as plain fields.
class Host : public IOnlineHost {
public:
    void SuspendAutoClosure() override { ++Suspends; }
    void ResumeAutoClosure() override { ++Resumes; }
    bool IsCommBusy() const override { return Busy; }
    void SetCommBusy(bool busy) override
    {
        Busy = busy;
        if (busy)
            ++Transfers;
    }
    bool HasRight(UserRight right) const override { return Rights.count(RightNo(right)) != 0; }
    void ShowNoRight(const std::string &text) override { NoRightBoxes.push_back(text); }
    TNastaveni &Settings() override { return Nastaveni; }
    TSoubory *OpenSet() override { return Set.get(); }
    void SetBusyCursor(bool busy) override { Cursor += busy ? 1 : -1; }

    std::set<int> Rights{2, 3, 4, 5};
    bool Busy = false;
    int Cursor = 0;
    int Suspends = 0;
    int Resumes = 0;
    int Transfers = 0;
    std::vector<std::string> NoRightBoxes;
    TNastaveni Nastaveni;
    std::unique_ptr<TSoubory> Set;
};

// A record image of a file of the set in the register's data-file form (hex, no check bytes).
std::string RecordHex(TSoubor &file, const std::string &row)
{
    const std::unique_ptr<TRadek> r = file.MakeRow(row);
    const std::string image = file.Interpreter->RowToRecord(*r);
    return BytesToHex(image.substr(0, image.size() - 2));
}

// The logical frames of the capture, "dir kind hex" per line.
std::vector<std::string> Frames(const std::string &dir)
{
    std::vector<std::string> frames;
    const std::string capture = testing_env::ReadFile(dir + "/capture.jsonl");
    static const std::regex frame(R"re("dir": "(rx|tx)", "kind": "([a-z_]+)", "hex": "([0-9A-F ]*)")re");
    for (auto it = std::sregex_iterator(capture.begin(), capture.end(), frame); it != std::sregex_iterator(); ++it)
        frames.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
    return frames;
}

std::vector<std::string> RequestedFiles(const std::vector<std::string> &frames)
{
    std::vector<std::string> files;
    for (const std::string &f : frames)
        if (f.rfind("rx request ", 0) == 0)
            files.push_back(f.substr(11));
    return files;
}

// Starts a request and waits in an event loop of its own for the answer (the requests answer
// only from the event loop).
template <typename Start> OnlineResult AwaitOnlineAnswer(Start start)
{
    OnlineResult result{"no answer", false};
    QEventLoop loop;
    bool answered = false;
    start([&](const OnlineResult &answer) {
        result = answer;
        answered = true;
        loop.quit();
    });
    EXPECT_FALSE(answered) << "answered before the event loop ran";
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    if (!answered)
        loop.exec();
    return result;
}

// Runs the event loop until done() or the time is up.
template <typename Done> bool RunEventsUntil(Done done, int ms = 30000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

class OnlineRequestsOverTcp : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = MakeDataDir(std::string("online-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_host.Set = NewSet(kModel);
        WriteModels(m_dir + "/models.json", *m_host.Set, 18, 19);
        TSoubory &set = *m_host.Set;
        Write("01.hex", {RecordHex(*set.GetSoubor(1), "1|POTRAVINY|"), RecordHex(*set.GetSoubor(1), "2|NAPOJE|"),
                         RecordHex(*set.GetSoubor(1), "3|PIVO|")});
        Write("06.hex", {RecordHex(*set.GetSoubor(6), "1|EVA|"), RecordHex(*set.GetSoubor(6), "2|PETR|")});
        Write("30.hex", {RecordHex(*set.GetSoubor(30), "1|2100|0|")});
        Write("03.hex", {});
        Write("85.hex", {"0000000001255000000000000000000000000000000000000000000000755000000050000001000000000000000002"});
        // PLU 11: 25.50 sold, 3 pieces
        Write("90.hex", {"0B00" "0000000000002550" "000000" "00000000000011" "0000000000003000" "000000000000000000"
                         "00" "0000000000001500" "00"});
        Write("89.hex", {RecordHex(*set.GetSoubor(89), "12|02|12550|"), RecordHex(*set.GetSoubor(89), "5|01|990|")});
        Write("91-12.hex", {RecordHex(*set.GetSoubor(91), "1|2000|0001|11|1|0|1250|"),
                            RecordHex(*set.GetSoubor(91), "2|1000|03D0|0|1|0|500|"),
                            RecordHex(*set.GetSoubor(91), "3|0|0000|0|0|0|0|")});
        WriteJournal(5);
    }

    void Write(const std::string &name, const std::vector<std::string> &lines)
    {
        std::string text;
        for (const std::string &line : lines)
            text += line + "\n";
        testing_env::WriteFile(m_dir + "/" + name, text);
    }
    void WriteJournal(int lines)
    {
        std::vector<std::string> journal;
        for (int i = 0; i < lines; ++i)
            journal.push_back(i % 2 ? "01000000000125500101" : "3026030500090701");
        Write("journal.hex", journal);
    }

    bool Start(const std::vector<std::string> &extra = {})
    {
        std::vector<std::string> args = {"--model", kModel, "--models", m_dir + "/models.json", "--capture",
                                         m_dir + "/capture.jsonl"};
        args.insert(args.end(), extra.begin(), extra.end());
        m_runner.SetClock(&m_clock);
        m_sim = std::make_unique<RegSim>(m_dir, args);
        if (!m_sim->Ready())
            return false;
        m_host.Nastaveni.TCPIP = true;
        m_host.Nastaveni.TCPIPAddr = "127.0.0.1";
        m_host.Nastaveni.TCPIPPort = m_sim->Port();
        m_host.Nastaveni.TimeOut[PortKindRegister] = 400;
        m_host.Nastaveni.TCPIPOnlineProdleva = 2; // a connection's default
        return true;
    }
    std::vector<std::string> StopAndFrames()
    {
        EXPECT_EQ(m_sim->Stop(), 0);
        return Frames(m_dir);
    }

    CzechDecimalComma m_czech;
    std::string m_dir;
    Host m_host;
    SkippingClock m_clock; // the protocol's pauses between files pass at once
    ModemSession m_modem;
    SilentTransfer m_runner{m_modem};
    OnlineRequests m_requests{m_host, m_runner};
    std::unique_ptr<RegSim> m_sim;

    OnlineResult Fin()
    {
        return AwaitOnlineAnswer(
            [&](OnlineRequests::Done done) { m_requests.RequestFinOnline(nullptr, done); });
    }
    OnlineResult Journal(int lastLine, bool firstPoll)
    {
        return AwaitOnlineAnswer([&](OnlineRequests::Done done) {
            m_requests.RequestJournalOnline(lastLine, firstPoll, nullptr, done);
        });
    }
    OnlineResult PluStart()
    {
        return AwaitOnlineAnswer(
            [&](OnlineRequests::Done done) { m_requests.RequestPluOnlineStart(nullptr, done); });
    }
    OnlineResult Plu(const std::string &plu)
    {
        return AwaitOnlineAnswer(
            [&](OnlineRequests::Done done) { m_requests.RequestPluOnline(plu, nullptr, done); });
    }
    OnlineResult Tables(bool firstPoll)
    {
        return AwaitOnlineAnswer(
            [&](OnlineRequests::Done done) { m_requests.ReadOpenTables(firstPoll, nullptr, done); });
    }
    OnlineResult Table(const std::string &table)
    {
        return AwaitOnlineAnswer(
            [&](OnlineRequests::Done done) { m_requests.ReadTableDetail(table, nullptr, done); });
    }
};

} // namespace

TEST_F(OnlineRequestsOverTcp, FinancialPollReadsFile85)
{
    ASSERT_TRUE(Start());
    const OnlineResult result = Fin();
    EXPECT_EQ(result.Error, "");
    const online_view::FinancialTexts texts = online_view::Financial(result.Error, m_host.Set->GetSoubor(85));
    EXPECT_EQ(texts.IntervalMs, 20000);
    EXPECT_EQ(texts.Labels[0].second, Cp("125,50 Kč"));
    EXPECT_EQ(texts.Labels[4].second, Cp("75,50 Kč"));
    EXPECT_EQ(texts.Labels[11].second, "2x");
    EXPECT_EQ(m_host.Suspends, 1);
    EXPECT_EQ(m_host.Resumes, 1);
    EXPECT_FALSE(m_host.Busy);
    const std::vector<std::string> frames = StopAndFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), "rx request D9 00 85 5C A2");
    EXPECT_EQ(frames.back(), "rx eof FF FF 00 02") << testing_env::ReadFile(m_dir + "/capture.jsonl");
}

TEST_F(OnlineRequestsOverTcp, SilentRegisterGivesANumberedErrorAndTheShortInterval)
{
    testing_env::WriteFile(m_dir + "/faults.json",
                           R"({"faults": [{"direction": "read", "file": 85, "kind": "silence", "times": -1}]})");
    ASSERT_TRUE(Start({"--faults", m_dir + "/faults.json"}));
    const OnlineResult result = Fin();
    ASSERT_NE(result.Error, "");
    const online_view::FinancialTexts texts = online_view::Financial(result.Error, m_host.Set->GetSoubor(85));
    EXPECT_EQ(texts.IntervalMs, 1000);
    EXPECT_EQ(texts.Caption.substr(0, 1), "#") << texts.Caption;
    EXPECT_EQ(texts.Labels[7].second, "?x");
    EXPECT_FALSE(m_host.Busy);
    m_sim->Stop();
}

TEST_F(OnlineRequestsOverTcp, JournalReadsTheCopiesFirstAndLaterStopsAtTheLastShownLine)
{
    ASSERT_TRUE(Start());
    OnlineResult first = Journal(-1, true);
    ASSERT_EQ(first.Error, "");
    TSoubor &f88 = *m_host.Set->GetSoubor(88);
    online_view::JournalPoll poll = online_view::SelectJournal(f88, -1);
    EXPECT_EQ(poll.Rows.size(), 5u); // numbered from 1: all new
    EXPECT_EQ(poll.NewLast, 5);
    EXPECT_EQ(online_view::JournalTexts(*m_host.Set, f88, poll.Rows).size(), 5u);

    WriteJournal(7);
    OnlineResult next = Journal(poll.NewLast, false);
    ASSERT_EQ(next.Error, "");
    poll = online_view::SelectJournal(f88, poll.NewLast);
    EXPECT_EQ(poll.Rows, (std::vector<int>{1, 0}));
    EXPECT_EQ(poll.NewLast, 7);

    const std::vector<std::string> frames = StopAndFrames();
    const std::vector<std::string> files = RequestedFiles(frames);
    std::vector<std::string> bytes;
    for (const std::string &f : files)
        bytes.push_back(f.substr(6, 2));
    EXPECT_EQ(bytes, (std::vector<std::string>{"01", "03", "04", "06", "08", "16", "30", "88", "88"}));
    // The later poll: records of lines 7, 6 and 5, then the end frame at once.
    ASSERT_GE(frames.size(), 2u);
    std::string tail;
    for (size_t i = frames.size() > 8 ? frames.size() - 8 : 0; i < frames.size(); ++i)
        tail += frames[i] + "\n";
    EXPECT_EQ(frames.back(), "rx eof FF FF 00 02") << tail << [&] { const std::string c = testing_env::ReadFile(m_dir + "/capture.jsonl"); return c.substr(c.size() > 1500 ? c.size() - 1500 : 0); }();
    const std::string line5 = frames[frames.size() - 2];
    EXPECT_EQ(line5.substr(0, 10), "tx record ") << line5;
    EXPECT_EQ(line5.substr(10, 5), "05 00") << line5;
}

TEST_F(OnlineRequestsOverTcp, PluPollAsksThroughFile67AndReadsFile90)
{
    ASSERT_TRUE(Start());
    OnlineResult start = PluStart();
    EXPECT_EQ(start.Error, "");
    OnlineResult sold = Plu("11");
    ASSERT_EQ(sold.Error, "");
    online_view::PluAnswer answer = online_view::Plu(sold.Error, m_host.Set->GetSoubor(90), "11");
    EXPECT_EQ(answer.Error, "");
    EXPECT_EQ(answer.Cells[0], Cp("25,50 Kč"));
    EXPECT_EQ(answer.Cells[1], "3.000");
    EXPECT_EQ(answer.Cells[2], "1.500");

    // A PLU the register lacks is the register's all-F answer, no data error; watching goes on.
    OnlineResult missing = Plu("99");
    EXPECT_EQ(missing.Error, "");
    answer = online_view::Plu(missing.Error, m_host.Set->GetSoubor(90), "99");
    EXPECT_EQ(answer.Error, Cp("PLU 99 v pokladně neexistuje."));

    const std::vector<std::string> frames = StopAndFrames();
    std::vector<std::string> rx;
    for (const std::string &f : frames)
        if (f.rfind("rx ", 0) == 0)
            rx.push_back(f);
    ASSERT_GE(rx.size(), 5u);
    EXPECT_EQ(rx[1], "rx request D0 00 67 B7 C9");
    EXPECT_EQ(rx[2], "rx record 01 00 00 00 00 00 00 00 11 00 00 10 EE");
    EXPECT_EQ(rx[3], "rx eof FF FF 00 02");
    EXPECT_EQ(rx[4], "rx request D9 00 90 49 97");
}

TEST_F(OnlineRequestsOverTcp, TablesReadTheListAndOneTable)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Tables(true).Error, "");
    const TSoubor &f89 = *m_host.Set->GetSoubor(89);
    ASSERT_EQ(f89.RowCount(), 2);
    EXPECT_EQ(online_view::Tile(f89, 0, m_host.Set->JournalCopy(6)).Clerk, Cp("Obsluha: PETR"));
    ASSERT_EQ(Table("12").Error, "");
    const online_view::TableDetail detail = online_view::Detail(*m_host.Set, *m_host.Set->GetSoubor(91));
    ASSERT_EQ(detail.Rows.size(), 2u);
    EXPECT_EQ(detail.Rows[0][0], "2.000");
    EXPECT_EQ(detail.Rows[0][3], Cp("25,00 Kč"));
    EXPECT_EQ(detail.Rows[0][4], "21%");
    EXPECT_EQ(detail.Rows[1][1], "PIVO");
    EXPECT_EQ(detail.Total, 3000);

    const std::vector<std::string> frames = StopAndFrames();
    std::vector<std::string> bytes;
    for (const std::string &f : RequestedFiles(frames))
        bytes.push_back(f.substr(6, 2));
    EXPECT_EQ(bytes, (std::vector<std::string>{"01", "03", "06", "30", "89", "67", "91"}));
    bool tableRecord = false;
    for (const std::string &f : frames)
        tableRecord |= f == "rx record 01 00 00 00 00 00 00 00 00 00 12 " + f.substr(f.size() - 5);
    EXPECT_TRUE(tableRecord) << "the table number in bytes 9-10";
}

TEST(OnlineRequestsRefusal, BusyLinkAndMissingRightSendNothing)
{
    CzechDecimalComma czech;
    Host host;
    host.Set = NewSet(kModel);
    ModemSession modem;
    SilentTransfer runner(modem);
    runner.SetLinkFactory(ForbiddenLink());
    OnlineRequests requests(host, runner);

    host.Busy = true;
    const OnlineResult busy =
        AwaitOnlineAnswer([&](OnlineRequests::Done done) { requests.RequestFinOnline(nullptr, done); });
    EXPECT_EQ(busy.Error, Cp("Obsazena komunikace s pokladnou"));
    EXPECT_FALSE(busy.Denied);
    EXPECT_TRUE(host.Busy);
    // The communication that runs holds the bracket; resuming it here would let a closure in.
    EXPECT_EQ(host.Suspends, 0);
    EXPECT_EQ(host.Resumes, 0);

    host.Busy = false;
    host.Rights = {2};
    const OnlineResult denied =
        AwaitOnlineAnswer([&](OnlineRequests::Done done) { requests.ReadTableDetail("12", nullptr, done); });
    EXPECT_TRUE(denied.Denied);
    EXPECT_EQ(denied.Error, Cp("K této činnosti nemáte přiděleno právo."));
    EXPECT_EQ(host.NoRightBoxes.size(), 1u);
    EXPECT_EQ(host.Transfers, 0);
    EXPECT_EQ(host.Suspends, 1); // around the box
    EXPECT_EQ(host.Resumes, 1);
}

// A second request while one runs is refused as busy and reaches no register; the closure
// bracket, the flag and the hourglass stay held until the first ends, refusal or not.
TEST_F(OnlineRequestsOverTcp, ASecondRequestWhileOneRunsIsRefusedAndTheFirstKeepsItsHold)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> order;
    OnlineResult journal{"no answer", false};
    OnlineResult second{"no answer", false};
    m_requests.RequestJournalOnline(-1, false, nullptr, [&](const OnlineResult &result) {
        journal = result;
        order.push_back("journal");
        EXPECT_FALSE(m_host.Busy) << "let go before the answer";
        EXPECT_EQ(m_host.Resumes, 1);
    });
    EXPECT_TRUE(m_requests.Running());
    EXPECT_TRUE(m_host.Busy);
    EXPECT_EQ(m_host.Cursor, 1);
    m_requests.RequestFinOnline(nullptr, [&](const OnlineResult &result) {
        second = result;
        order.push_back("fin");
        EXPECT_TRUE(m_host.Busy) << "the journal still runs";
        EXPECT_EQ(m_host.Resumes, 0) << "a refusal resumed the closures under a running poll";
    });
    ASSERT_TRUE(RunEventsUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fin", "journal"}));
    EXPECT_EQ(second.Error, Cp("Obsazena komunikace s pokladnou"));
    EXPECT_EQ(journal.Error, "");
    EXPECT_EQ(m_host.Suspends, 1);
    EXPECT_EQ(m_host.Resumes, 1);
    EXPECT_EQ(m_host.Cursor, 0);
    EXPECT_EQ(m_host.Transfers, 1);
    const std::vector<std::string> files = RequestedFiles(StopAndFrames());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].substr(6, 2), "88");
}

// The window a request answers may go before the answer: it is not called, the transfer ends
// and lets go. Destroying the requests mid-run ends the run at once, calls nothing and lets go.
TEST_F(OnlineRequestsOverTcp, AGoneReceiverIsNotCalledAndEndedRequestsLetGo)
{
    ASSERT_TRUE(Start());
    int calls = 0;
    auto receiver = std::make_unique<QObject>();
    m_requests.RequestFinOnline(receiver.get(), [&](const OnlineResult &) { ++calls; });
    receiver.reset();
    ASSERT_TRUE(RunEventsUntil([&] { return !m_requests.Running(); }));
    RunEventsUntil([] { return false; }, 50);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(m_host.Busy);
    EXPECT_EQ(m_host.Suspends, 1);
    EXPECT_EQ(m_host.Resumes, 1);

    // A refusal waiting for the event loop is dropped with the requests too.
    auto requests = std::make_unique<OnlineRequests>(m_host, m_runner);
    requests->RequestJournalOnline(-1, false, nullptr, [&](const OnlineResult &) { ++calls; });
    requests->RequestFinOnline(nullptr, [&](const OnlineResult &) { ++calls; });
    EXPECT_TRUE(m_runner.Running());
    EXPECT_EQ(m_host.Cursor, 1);
    requests.reset();
    EXPECT_FALSE(m_runner.Running());
    EXPECT_FALSE(m_host.Busy);
    EXPECT_EQ(m_host.Cursor, 0);
    EXPECT_EQ(m_host.Suspends, 2);
    EXPECT_EQ(m_host.Resumes, 2);
    RunEventsUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 0);
    m_sim->Stop();
}
