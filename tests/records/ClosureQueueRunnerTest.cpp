/*
 * Tests ClosureQueueRunner against FakeHost, which records every host call in Calls in order. A
 * Tick takes the first queued register number and looks it up in the live settings. For a known
 * entry, it opens a bracket: closures suspended, communication busy, panels refreshed, settings
 * reloaded with the entry's link applied, and a closure set built and opened. It then runs the
 * callback and closes the bracket in reverse order. A failed run is logged before the resume.
 * Further tests cover waiting while closures are suspended or a set is open, a queue fed by
 * AutoClosureScheduler, ApplyEntryLink on its own, and a run that finishes later through a done
 * callback.
 */
#include "records/closures/ClosureQueueRunner.h"
#include "link/TNastaveni.h"
#include "model/files/TSoubory.h"
#include "records/closures/AutoClosureScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The type string is what shows up as "build ECR 500T" in the expected calls.
TMoneyPokladna QueueEntry(int32_t number, const std::string &name)
{
    TMoneyPokladna entry;
    entry.Number = number;
    entry.Name = name;
    entry.Type = "ECR 500T";
    entry.AutoDays = "AAAAAAA";
    entry.AutoTime = 0.75;
    return entry;
}

// The main window as the runner sees it: every call is written down in order.
class FakeHost : public IClosureQueueHost, public IClosureBracket {
public:
    // Flipped by suspend and resume, so the runner's own callback sees false inside the bracket.
    bool Allowed = true;
    // Stands for a set the user opened; DataSetOpen then reports true with no closure set.
    bool SetOpenByUser = false;
    std::deque<int32_t> Queue;
    TNastaveni Live;
    // Stays apart from Live until ReloadSettings copies it over, so a test can tell what the
    // runner read before and after the reload.
    TNastaveni OnDisk; // what ReloadSettings reads
    std::vector<std::string> Calls;
    bool CommBusy = false;
    // Raw view of m_set, compared against the set passed to the run.
    TSoubory *Open = nullptr;

    bool ClosuresAllowed() const override { return Allowed; }
    bool DataSetOpen() const override { return SetOpenByUser || Open != nullptr; }
    std::deque<int32_t> &ClosureQueue() override { return Queue; }
    IClosureBracket &Closures() override { return *this; }
    bool CheckCommunicationFree() override { return !CommBusy; }
    bool IsCommBusy() const override { return CommBusy; }
    void SuspendAutoClosure() override
    {
        Allowed = false;
        Calls.push_back("suspend");
    }
    void ResumeAutoClosure() override
    {
        Allowed = true;
        Calls.push_back("resume");
    }
    void SetCommBusy(bool busy) override
    {
        CommBusy = busy;
        Calls.push_back(busy ? "busy" : "free");
    }
    TNastaveni &Settings() override { return Live; }
    // Replaces the whole live settings, including any link the runner had changed.
    SettingsFileResult ReloadSettings() override
    {
        Calls.push_back("reload");
        Live = OnDisk;
        return {};
    }
    void RefreshPanelsAndTree() override { Calls.push_back("refresh"); }
    std::unique_ptr<TSoubory> BuildClosureSet(const TMoneyPokladna &entry) override
    {
        Calls.push_back("build " + entry.Type);
        return std::make_unique<TSoubory>();
    }
    // Runs when the set is cleared and before m_set is released, so a test can inspect the live
    // settings at the moment of closing.
    std::function<void()> OnClose;
    void SetClosureSet(std::unique_ptr<TSoubory> set) override
    {
        Calls.push_back(set ? "open" : "close");
        if (!set && OnClose)
            OnClose();
        m_set = std::move(set);
        Open = m_set.get();
    }
    void Log(const std::string &tag, const std::string &text) override { Calls.push_back(tag + " " + text); }

private:
    std::unique_ptr<TSoubory> m_set;
};

class QueueRunner : public testing::Test {
protected:
    // Registers 3 and 4, with the same list on disk, so a reload does not change which entry a
    // number finds.
    QueueRunner()
    {
        m_host.Live.MoneyPokladny = {QueueEntry(3, "Bar"), QueueEntry(4, "Kuchyně")};
        m_host.OnDisk = m_host.Live;
    }
    ClosureQueueRunner Runner()
    {
        // Checks the bracket from inside the run: the set passed is the open one, communication is
        // busy and closures are suspended. It also copies the live settings so tests can see what
        // the run worked with.
        return ClosureQueueRunner(m_host, [this](const TMoneyPokladna &entry, TSoubory &set) {
            m_host.Calls.push_back("run " + entry.Name);
            EXPECT_EQ(&set, m_host.Open);
            EXPECT_TRUE(m_host.CommBusy);
            EXPECT_FALSE(m_host.Allowed);
            m_seenSettings = m_host.Live;
            if (m_throw)
                throw std::runtime_error("Pokladna nekomunikuje");
        });
    }

    FakeHost m_host;
    TNastaveni m_seenSettings;
    bool m_throw = false;
};

TEST_F(QueueRunner, RunsTheFirstQueuedClosureInsideTheBrackets)
{
    // The runner takes from the front of the queue, not the lowest number.
    m_host.Queue = {4, 3};
    ClosureQueueRunner runner = Runner();
    EXPECT_EQ(runner.Tick(), 4);
    EXPECT_EQ(m_host.Calls,
              (std::vector<std::string>{"suspend", "busy", "refresh", "reload", "build ECR 500T", "open",
                                        "run Kuchyně", "close", "refresh", "free", "resume"}));
    EXPECT_EQ(m_host.Queue, std::deque<int32_t>{3});
    EXPECT_EQ(runner.Current(), nullptr);
    EXPECT_EQ(m_host.Open, nullptr);
    // During the run, IRC was on in the live settings.
    EXPECT_TRUE(m_seenSettings.IRC);
}

TEST_F(QueueRunner, WaitsWhileClosuresAreSuspendedOrASetIsOpen)
{
    m_host.Queue = {3};
    ClosureQueueRunner runner = Runner();
    // While closures are suspended, and then while a user's set is open, a Tick makes no call and
    // keeps the queue.
    m_host.Allowed = false;
    EXPECT_EQ(runner.Tick(), std::nullopt);
    m_host.Allowed = true;
    m_host.SetOpenByUser = true;
    EXPECT_EQ(runner.Tick(), std::nullopt);
    EXPECT_TRUE(m_host.Calls.empty());
    EXPECT_EQ(m_host.Queue, std::deque<int32_t>{3});
    m_host.SetOpenByUser = false;
    EXPECT_EQ(runner.Tick(), 3);
    EXPECT_EQ(std::count(m_host.Calls.begin(), m_host.Calls.end(), "run Bar"), 1);
}

TEST_F(QueueRunner, SuspendedClosuresStillQueueAndRunOnceAllowed)
{
    // The scheduler writes into the same deque the runner reads, so queuing goes on while closures
    // are suspended.
    std::vector<TMoneyPoklAutoUzav> entries{
        {3, "AAAAAAA", 0.75, QDateTime(QDate(2026, 12, 7), QTime(17, 59, 0), Qt::UTC), {}}};
    AutoClosureScheduler scheduler(entries, m_host.Queue, {});
    ClosureQueueRunner runner = Runner();
    m_host.Allowed = false;
    EXPECT_EQ(scheduler.Tick(QDateTime(QDate(2026, 12, 7), QTime(18, 0, 3), Qt::UTC)).Queued,
              std::vector<int32_t>{3});
    EXPECT_EQ(runner.Tick(), std::nullopt);
    EXPECT_EQ(m_host.Queue, std::deque<int32_t>{3});
    m_host.Allowed = true;
    EXPECT_EQ(runner.Tick(), 3);
    EXPECT_TRUE(m_host.Queue.empty());
}

TEST_F(QueueRunner, UnknownNumberIsDroppedWithoutAClosure)
{
    // Number 9 matches no entry. It is still removed and returned, with only suspend and resume in
    // between, and 3 waits for the next Tick.
    m_host.Queue = {9, 3};
    ClosureQueueRunner runner = Runner();
    EXPECT_EQ(runner.Tick(), 9);
    EXPECT_EQ(m_host.Calls, (std::vector<std::string>{"suspend", "resume"}));
    EXPECT_EQ(m_host.Queue, std::deque<int32_t>{3});
}

TEST_F(QueueRunner, LastEntryOfTheNumberWinsAndIsLookedUpBeforeTheReload)
{
    // Live now holds two entries for 3, and the disk holds a third. The run uses "Terasa": the
    // last match in Live, found before the reload replaces Live.
    m_host.Live.MoneyPokladny.push_back(QueueEntry(3, "Terasa"));
    m_host.OnDisk.MoneyPokladny = {QueueEntry(3, "Z disku")};
    m_host.Queue = {3};
    ClosureQueueRunner runner = Runner();
    runner.Tick();
    EXPECT_NE(std::find(m_host.Calls.begin(), m_host.Calls.end(), "run Terasa"), m_host.Calls.end());
}

TEST_F(QueueRunner, AFailedRunIsLoggedAndEverythingIsPutBack)
{
    // The thrown text is caught and logged with the "!!!" tag after the bracket closes but before
    // the resume.
    m_throw = true;
    m_host.Queue = {3};
    ClosureQueueRunner runner = Runner();
    EXPECT_EQ(runner.Tick(), 3);
    EXPECT_EQ(m_host.Calls, (std::vector<std::string>{"suspend", "busy", "refresh", "reload",
                                                      "build ECR 500T", "open", "run Bar", "close", "refresh",
                                                      "free", "!!! Pokladna nekomunikuje", "resume"}));
    EXPECT_FALSE(m_host.CommBusy);
    EXPECT_TRUE(m_host.Allowed);
    EXPECT_EQ(m_host.Open, nullptr);
}

// The user's link: register port COM2, no IRC net. The register closed is reached over TCP/IP.
TEST_F(QueueRunner, TheUsersLinkComesBackAfterTheRunAlsoWhenItFails)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "run throws" : "run completes");
        // A fresh host for each pass drops the constructor's registers and calls; the user's
        // settings below replace them.
        m_host = FakeHost();
        TNastaveni user;
        user.IRC = false;
        user.Port[PortKindRegister] = 2;
        user.Baud[PortKindRegister] = 9600;
        user.TimeOut[PortKindRegister] = 1500;
        user.TCPIPAddr = "10.0.0.9";
        TMoneyPokladna tcp = QueueEntry(3, "Bar");
        tcp.TCPIP = true;
        tcp.TCPIPAddr = "127.0.0.1";
        tcp.TCPIPPort = 4001;
        tcp.TimeOut = 3000;
        user.MoneyPokladny = {tcp};
        m_host.Live = user;
        m_host.OnDisk = user;
        m_host.Queue = {3};
        m_throw = fails;
        bool linkBackWhenClosed = false;
        // Records whether the user's link (neither TCP/IP nor IRC) is already back when the set
        // closes.
        m_host.OnClose = [&] { linkBackWhenClosed = !m_host.Live.TCPIP && !m_host.Live.IRC; };

        ClosureQueueRunner runner = Runner();
        EXPECT_EQ(runner.Tick(), 3);

        // During the run, the entry's TCP/IP address and timeout were in effect, with IRC on.
        EXPECT_TRUE(m_seenSettings.IRC);
        EXPECT_TRUE(m_seenSettings.TCPIP);
        EXPECT_EQ(m_seenSettings.TCPIPAddr, "127.0.0.1");
        EXPECT_EQ(m_seenSettings.TimeOut[PortKindRegister], 3000);
        // After the run, the live settings equal the user's again, whether the run completed or
        // threw.
        EXPECT_EQ(m_host.Live, user);
        EXPECT_TRUE(linkBackWhenClosed);
    }
}

// ApplyEntryLink copies an entry's link into the settings. TCP/IP wins over a modem flag, and the
// modem flag is then cleared. A modem entry fills the modem port slot. A plain serial entry fills
// the register slot. The port slot an entry does not use keeps its earlier value.
TEST(EntryLink, TheRegisterLinkBecomesTheActiveLink)
{
    TMoneyPokladna tcp;
    tcp.TCPIP = true;
    tcp.Modem = true; // TCP/IP comes first
    tcp.TCPIPAddr = "127.0.0.1";
    tcp.TCPIPPort = 4001;
    tcp.TCPIPOnlineProdleva = 700;
    tcp.TimeOut = 3000;
    TMoneyPokladna modem;
    modem.Modem = true;
    modem.ModemNumber = "0123456";
    modem.ModemTone = true;
    modem.Port = 4;
    modem.BaudRate = 2400;
    modem.DatBit = 7;
    modem.Parity = 'E';
    modem.StopBit = 2;
    modem.TimeOut = 9000;
    // The same line values as the modem entry, but without the modem flag, so they must land in
    // the register slot instead.
    TMoneyPokladna serial = modem;
    serial.Modem = false;

    TNastaveni before;
    before.Modem = true;
    before.TCPIP = true;
    before.ModemNumber = "999";
    before.Port[PortKindRegister] = 1;
    before.Port[PortKindModem] = 2;

    TNastaveni s = before;
    ClosureQueueRunner::ApplyEntryLink(s, tcp);
    EXPECT_TRUE(s.TCPIP);
    EXPECT_FALSE(s.Modem);
    EXPECT_EQ(s.TCPIPAddr, "127.0.0.1");
    EXPECT_EQ(s.TCPIPPort, 4001);
    EXPECT_EQ(s.TCPIPOnlineProdleva, 700);
    EXPECT_EQ(s.TimeOut[PortKindRegister], 3000);
    EXPECT_EQ(s.Port[PortKindRegister], 1);

    s = before;
    ClosureQueueRunner::ApplyEntryLink(s, modem);
    EXPECT_FALSE(s.TCPIP);
    EXPECT_TRUE(s.Modem);
    EXPECT_EQ(s.ModemNumber, "0123456");
    EXPECT_TRUE(s.ModemTone);
    EXPECT_EQ(s.Port[PortKindModem], 4);
    EXPECT_EQ(s.Baud[PortKindModem], 2400);
    EXPECT_EQ(s.DatBit[PortKindModem], 7);
    EXPECT_EQ(s.Parity[PortKindModem], 'E');
    EXPECT_EQ(s.StopBit[PortKindModem], 2);
    EXPECT_EQ(s.TimeOut[PortKindModem], 9000);
    EXPECT_EQ(s.Port[PortKindRegister], 1);

    s = before;
    ClosureQueueRunner::ApplyEntryLink(s, serial);
    EXPECT_FALSE(s.TCPIP);
    EXPECT_FALSE(s.Modem);
    EXPECT_EQ(s.Port[PortKindRegister], 4);
    EXPECT_EQ(s.Baud[PortKindRegister], 2400);
    EXPECT_EQ(s.DatBit[PortKindRegister], 7);
    EXPECT_EQ(s.Parity[PortKindRegister], 'E');
    EXPECT_EQ(s.StopBit[PortKindRegister], 2);
    EXPECT_EQ(s.TimeOut[PortKindRegister], 9000);
    EXPECT_EQ(s.Port[PortKindModem], 2);
}

} // namespace

// A closure that goes on from the event loop: the runner holds the program until the run says
// it is through, and a tick meanwhile starts nothing, even when every flag it looks at has been
// put back by a user operation that ended in between.
TEST_F(QueueRunner, ARunThatGoesOnHoldsEverythingUntilItIsThroughAndATickMeanwhileStartsNothing)
{
    m_host.Queue = {4, 3};
    std::vector<std::function<void()>> running;
    // The three-argument callback only stores done, so the run stays open after Tick returns.
    ClosureQueueRunner runner(m_host, [this, &running](const TMoneyPokladna &entry, TSoubory &,
                                                       std::function<void()> done) {
        m_host.Calls.push_back("start " + entry.Name);
        running.push_back(std::move(done));
    });
    // The bracket stays open: no close, refresh, free or resume yet, and Current still points at
    // register 4.
    EXPECT_EQ(runner.Tick(), 4);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_TRUE(runner.Running());
    EXPECT_EQ(m_host.Calls, (std::vector<std::string>{"suspend", "busy", "refresh", "reload", "build ECR 500T",
                                                      "open", "start Kuchyně"}));
    EXPECT_TRUE(m_host.CommBusy);
    EXPECT_FALSE(m_host.Allowed);
    ASSERT_NE(runner.Current(), nullptr);
    EXPECT_EQ(runner.Current()->Number, 4);

    // Imitates a user operation that ended meanwhile and put the flags back; the runner must still
    // refuse to start a second closure.
    TSoubory *closureSet = m_host.Open;
    m_host.Allowed = true;
    m_host.Open = nullptr;
    EXPECT_EQ(runner.Tick(), std::nullopt);
    EXPECT_EQ(running.size(), 1u) << "a second closure started during the first";
    EXPECT_EQ(m_host.Queue, std::deque<int32_t>{3});
    // The bracket's flags are restored so the done call below closes from the state the runner
    // left.
    m_host.Allowed = false;
    m_host.Open = closureSet;

    m_host.Calls.clear();
    // Calling done closes the bracket in reverse order and clears Current.
    running[0]();
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(m_host.Calls, (std::vector<std::string>{"close", "refresh", "free", "resume"}));
    EXPECT_EQ(runner.Current(), nullptr);
    // A late second call of the first run's done touches nothing of the next run.
    EXPECT_EQ(runner.Tick(), 3);
    m_host.Calls.clear();
    // The first run's done, called again after the second run started, makes no call and leaves
    // that run going.
    running[0]();
    EXPECT_TRUE(runner.Running());
    EXPECT_TRUE(m_host.Calls.empty());
    // Only the second run's own done ends it.
    running[1]();
    EXPECT_FALSE(runner.Running());
}
