// The online windows over the simulated register: what each shows after its polls, the timers
// they set, the PLU watch kept across runs, the table details that follow the table list, and
// the journal window that stays while a communication runs. The polls answer from the event
// loop: a tick or a click while a window's poll runs starts no second one, and a window freed
// mid-poll is not called back and leaves nothing held. Screenshots of the five windows go to
// build/screenshots.

#include "link/ModemSession.h"
#include "link/OnlineRequests.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "linkforms/JournalListModel.h"
#include "linkforms/TFinOLDialog.h"
#include "linkforms/TPluOLDialog.h"
#include "linkforms/TStolyOLDialog.h"
#include "linkforms/TStulForm.h"
#include "linkforms/TZurnalOLDialog.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/Cp1250Text.h"
#include "support/CzechDecimalComma.h"
#include "support/FileSets.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

using namespace transfer_test;

namespace {

// The same model name sets the data set's layouts and the simulator's --model argument, so the
// records built here match the ones the simulator serves.
constexpr const char *kModel = "ECR 707T/707TF";

// Expected texts hold Czech letters, so they are built from UTF-8 before they are compared with
// widget text.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

// Stands in for the program's host: it keeps the busy flag and the auto-closure bracket where the
// tests can read them, grants rights from a set, and counts right checks and no-right boxes.
class Host : public IOnlineHost {
public:
    // Suspended stays true from SuspendAutoClosure until ResumeAutoClosure, so a test can check
    // that a finished or abandoned poll closed the bracket.
    void SuspendAutoClosure() override { Suspended = true; }
    void ResumeAutoClosure() override { Suspended = false; }
    bool IsCommBusy() const override { return Busy; }
    void SetCommBusy(bool busy) override { Busy = busy; }
    // Every request asks once, as it starts: the count of requests the windows started.
    bool HasRight(UserRight right) const override
    {
        // HasRight is const, hence the mutable counter; a request that never reaches here left no
        // trace, which is how the tests spot a second request.
        ++RightChecks;
        // A right is granted only when its number is in Rights; an empty set denies every right.
        return Rights.count(RightNo(right)) != 0;
    }
    // Counting replaces the message box, so a test can check that the missing right was told
    // exactly once.
    void ShowNoRight(const std::string &) override { ++NoRightBoxes; }
    TNastaveni &Settings() override { return Nastaveni; }
    // Null until SetUp gives the host a set; the host keeps ownership.
    TSoubory *OpenSet() override { return Set.get(); }

    // Granted by default; the missing-right test empties the set.
    std::set<int> Rights{2, 3, 4, 5};
    bool Busy = false;
    bool Suspended = false;
    mutable int RightChecks = 0;
    int NoRightBoxes = 0;
    TNastaveni Nastaveni;
    std::unique_ptr<TSoubory> Set;
};

// Builds a row from the pipe-separated fields with the file's own layout and turns it into a
// record image through the file's interpreter. The last two bytes of that image are dropped before
// it is hex-encoded.
std::string RecordHex(TSoubor &file, const std::string &row)
{
    const std::unique_ptr<TRadek> r = file.MakeRow(row);
    const std::string image = file.Interpreter->RowToRecord(*r);
    return BytesToHex(image.substr(0, image.size() - 2));
}

// An invalid size, the default QSize{} with both sides -1, lets the window take its size hint. A
// valid size fixes the window before it is grabbed.
void Save(QWidget &window, const char *name, QSize size = {})
{
    if (size.isValid())
        window.resize(size);
    else
        window.adjustSize();
    window.grab().save(ScreenshotPath(name));
}

// One register for the whole suite; each test gets a fresh data set.
class OnlineWindows : public ::testing::Test {
protected:
    // Runs once per suite: the model files and data files are written into the directory before
    // the simulator is started on it.
    static void SetUpTestSuite()
    {
        s_dir = MakeDataDir("online-windows");
        TSoubory set;
        set.ModelName = kModel;
        set.ApplyModel();
        WriteModels(s_dir + "/models.json", set, 18, 19);
        WriteData(set);
        s_sim = new RegSim(s_dir, {"--model", kModel, "--models", s_dir + "/models.json"});
    }
    // s_sim is nulled so that a SetUp after teardown fails its assert instead of using a freed
    // simulator.
    static void TearDownTestSuite()
    {
        delete s_sim;
        s_sim = nullptr;
    }
    // Each line gets its own trailing newline, so a file of n records has n lines.
    static void Write(const std::string &name, const std::vector<std::string> &lines)
    {
        std::string text;
        for (const std::string &line : lines)
            text += line + "\n";
        testing_env::WriteFile(s_dir + "/" + name, text);
    }
    // Without table 12 only the record for table 5 is left. The file lives in the suite's
    // directory, not in the test's set, so a test that drops table 12 has to write it back.
    static void WriteTables(TSoubory &set, bool withTable12)
    {
        // These records are shared by every test in the suite.
        std::vector<std::string> tables = {RecordHex(*set.GetSoubor(89), "5|01|990|")};
        // Table 12 is put first, so it is the first row of the table list.
        if (withTable12)
            tables.insert(tables.begin(), RecordHex(*set.GetSoubor(89), "12|02|12550|"));
        Write("89.hex", tables);
    }
    // Most records go through RecordHex, so they follow the layout the model gives each file
    // number.
    static void WriteData(TSoubory &set)
    {
        Write("01.hex", {RecordHex(*set.GetSoubor(1), "1|POTRAVINY|"), RecordHex(*set.GetSoubor(1), "2|NAPOJE|"),
                         RecordHex(*set.GetSoubor(1), "3|PIVO|")});
        Write("03.hex", {RecordHex(*set.GetSoubor(3), "1|11|ROHLIK|"), RecordHex(*set.GetSoubor(3), "2|12|CHLEB|")});
        Write("06.hex", {RecordHex(*set.GetSoubor(6), "1|EVA|"), RecordHex(*set.GetSoubor(6), "2|PETR|")});
        Write("30.hex", {RecordHex(*set.GetSoubor(30), "1|2100|0|"), RecordHex(*set.GetSoubor(30), "2|1500|0|")});
        // The table list, file 85 and file 90 are written as fixed hex images rather than built
        // through RecordHex.
        Write("85.hex", {"0000000001255000000000000000000000000000000000000000000000755000000050000001000000000000000002"});
        Write("90.hex", {"0B00" "0000000000002550" "000000" "00000000000011" "0000000000003000" "000000000000000000"
                         "00" "0000000000001500" "00"});
        WriteTables(set, true);
        // These are the records of table 12; the detail test expects four grid rows from these
        // four records.
        Write("91-12.hex", {RecordHex(*set.GetSoubor(91), "1|2000|0001|11|1|0|1250|"),
                            RecordHex(*set.GetSoubor(91), "2|1000|03D0|0|2|10|500|"),
                            RecordHex(*set.GetSoubor(91), "3|500|0001|12|1|0|7|"),
                            RecordHex(*set.GetSoubor(91), "4|0|0000|0|0|0|0|")});
        Write("journal.hex", {"3026030500090701", "01000000000125500101", "210000000002000001",
                              "22000000000074500000", "3126030500091501"});
    }

    void SetUp() override
    {
        // An assert in SetUp skips the test body, so no test runs against a simulator that failed
        // to start.
        ASSERT_TRUE(s_sim && s_sim->Ready());
        // Each test gets a new set, but the simulator and its files are shared.
        m_host.Set = NewSet(kModel);
        m_host.Nastaveni.TCPIP = true;
        m_host.Nastaveni.TCPIPAddr = "127.0.0.1";
        // The link goes over TCP/IP to the simulator's port on the loopback address.
        m_host.Nastaveni.TCPIPPort = s_sim->Port();
        m_host.Nastaveni.TimeOut[PortKindRegister] = 400;
        m_host.Nastaveni.TCPIPOnlineProdleva = 2;
        m_runner.SetClock(&m_clock);
    }

    static std::string s_dir;
    static RegSim *s_sim;
    // The expected amounts use a decimal comma, as in "125,50 Kč", and this object lives as long
    // as the test.
    CzechDecimalComma m_czech;
    Host m_host;
    SkippingClock m_clock;
    ModemSession m_modem;
    // Members are built in declaration order and destroyed in reverse. m_runner needs m_modem, and
    // m_requests needs m_host and m_runner, so these lines keep that order.
    SilentTransfer m_runner{m_modem};
    OnlineRequests m_requests{m_host, m_runner};
};

std::string OnlineWindows::s_dir;
// Null until SetUpTestSuite runs; SetUp asserts it is set before any test uses it.
RegSim *OnlineWindows::s_sim = nullptr;

// Lets the event loop run until done() holds or the time is up.
template <typename Done> bool WaitForOnlineAnswers(Done done, int ms = 20000)
{
    // The timing starts here and covers every pass of the loop below.
    QElapsedTimer clock;
    clock.start();
    // Each pass waits at most 10 ms for events, so done() and the elapsed time are checked again
    // at least that often even when nothing arrives.
    while (!done() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    // done() is checked once more, so the caller learns whether the condition held and not just
    // that time ran out. With a done() that never holds, as in the 50 ms calls below, the loop
    // simply lets pending events run.
    return done();
}

QString LabelText(QWidget &window, const char *label)
{
    // The label is looked up by its object name.
    return window.findChild<QLabel *>(QString::fromLatin1(label))->text();
}

} // namespace

TEST_F(OnlineWindows, FinancialWindowPollsWhenShownAndStopsWhenClosed)
{
    TFinOLDialog window;
    window.SetRequests(&m_requests);
    int closed = 0;
    window.Closed = [&closed] { ++closed; };
    window.show();
    // The poll runs; the window is filled when its answer comes through the event loop.
    EXPECT_TRUE(window.Polling());
    // The busy flag is held for the whole poll and given back when the answer lands.
    EXPECT_TRUE(m_host.Busy);
    EXPECT_EQ(LabelText(window, "Kc1Label"), QString());
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !window.Polling(); }));
    EXPECT_FALSE(m_host.Busy);
    EXPECT_FALSE(m_host.Suspended);
    EXPECT_EQ(window.windowTitle(), U("On-line finanční zpráva"));
    EXPECT_EQ(LabelText(window, "Kc1Label"), U("125,50 Kč"));
    EXPECT_EQ(LabelText(window, "Kc5Label"), U("75,50 Kč"));
    EXPECT_EQ(LabelText(window, "Mnoz6Label"), U("1x"));
    EXPECT_EQ(LabelText(window, "Popis1Label"), U("Celkový prodej"));
    // The timer is started again only after the answer, with the 20000 ms interval checked below.
    EXPECT_TRUE(window.NacistTimer->isActive());
    EXPECT_EQ(window.NacistTimer->interval(), 20000);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Save(window, "online-financial.png");
    // Closing stops the timer and calls Closed a single time.
    window.close();
    EXPECT_FALSE(window.NacistTimer->isActive());
    EXPECT_EQ(closed, 1);
}

TEST_F(OnlineWindows, MissingRightIsToldOnceAndThePollingStops)
{
    m_host.Rights = {};
    TFinOLDialog window;
    window.SetRequests(&m_requests);
    window.show();
    // The box comes at once, on show, before the event loop runs.
    EXPECT_EQ(m_host.NoRightBoxes, 1);
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !window.Polling(); }));
    EXPECT_FALSE(window.NacistTimer->isActive());
    // With no data read, the count label shows "?x".
    EXPECT_EQ(LabelText(window, "Mnoz8Label"), U("?x"));
}

TEST_F(OnlineWindows, JournalWindowAppendsTheNewLinesAndStaysWhileBusy)
{
    TZurnalOLDialog window;
    window.SetRequests(&m_requests);
    window.show();
    window.Start();
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !window.Polling(); }));
    EXPECT_EQ(window.windowTitle(), U("On-line elektronický žurnál"));
    const int first = window.Lines->rowCount();
    EXPECT_GE(first, 5);
    EXPECT_EQ(window.LastLine(), 5);
    // The current row follows the newest line, the last row of the list.
    EXPECT_EQ(window.ZurnalListBox->currentIndex().row(), first - 1);
    EXPECT_TRUE(window.NacistTimer->isActive());
    Save(window, "online-journal.png", {380, 260});

    // Nothing new: nothing added, the window waits.
    window.NacistTimerTimer();
    // It will not close while its own poll runs.
    window.close();
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !window.Polling(); }));
    EXPECT_EQ(window.Lines->rowCount(), first);

    // Another communication on the host keeps the window open as well; it closes only when neither
    // its own poll nor the host is busy.
    m_host.Busy = true;
    window.close();
    EXPECT_TRUE(window.isVisible());
    m_host.Busy = false;
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.NacistTimer->isActive());
}

TEST_F(OnlineWindows, PluWindowWatchesTheListAndKeepsIt)
{
    platform::Registry registry;
    // Registry rows OL-PLU1 to OL-PLU20 hold the PLU column: row 1 is 11, row 3 is 99, and the
    // others are empty.
    for (int row = 1; row <= 20; ++row)
        registry.WriteString("OL-PLU" + std::to_string(row), row == 1 ? "11" : row == 3 ? "99" : "");
    {
        TPluOLDialog window;
        window.SetRequests(&m_requests);
        window.SetColumnTitles({Cp("Název"), Cp("Prodej/Kč"), Cp("Množství"), Cp("Obrat/Kč")}, Cp("PLU kód"));
        window.show();
        // The PLU column is already filled from the registry before any poll.
        EXPECT_EQ(window.PLUGrid->item(0, 0)->text(), U("11"));
        window.ObnovitButtonClick();
        ASSERT_TRUE(WaitForOnlineAnswers([&] { return !window.Polling(); }));
        ASSERT_TRUE(window.Watching());
        EXPECT_EQ(window.ObnovitButton->text(), U("Přerušit on-line sledování"));
        EXPECT_EQ(window.DataGrid->item(0, 0)->text(), U("ROHLIK"));
        EXPECT_EQ(window.DataGrid->item(2, 0)->text(), U("???"));
        EXPECT_EQ(window.OLTimer->interval(), 1000);
        EXPECT_EQ(window.DataGrid->horizontalHeaderItem(1)->text(), U("Prodej/\nKč"));

        window.OLTimerTimer(); // PLU 11
        ASSERT_TRUE(WaitForOnlineAnswers([&] { return !window.Polling(); }));
        EXPECT_EQ(window.DataGrid->item(0, 1)->text(), U("25,50 Kč"));
        EXPECT_EQ(window.DataGrid->item(0, 2)->text(), U("3.000"));
        EXPECT_EQ(window.ErrorLabel->text(), QString());
        // After PLU 11 the watch moves to row 3, the next filled row, skipping the empty row 2.
        EXPECT_EQ(window.CurrentRow(), 3);
        window.OLTimerTimer(); // PLU 99, which the register lacks; watching goes on
        ASSERT_TRUE(WaitForOnlineAnswers([&] { return !window.Polling(); }));
        EXPECT_EQ(window.ErrorLabel->text(), U("PLU 99 v pokladně neexistuje."));
        EXPECT_EQ(window.DataGrid->item(2, 2)->text(), U("?"));
        EXPECT_TRUE(window.Watching());
        // After the last filled row the watch wraps back to row 1.
        EXPECT_EQ(window.CurrentRow(), 1);
        EXPECT_EQ(window.OLTimer->interval(), 20000); // after the first pass, 2 PLU
        Save(window, "online-plu.png");

        // Row 5, at index 4, is edited just before close, so the save on close has to pick it up.
        window.PLUGrid->item(4, 0)->setText(U("12"));
        window.close();
        EXPECT_FALSE(window.Watching());
    }
    // The window is gone by now; its PLU column is still in the registry.
    EXPECT_EQ(registry.ReadString("OL-PLU5"), "12");
    TPluOLDialog again;
    EXPECT_EQ(again.PLUGrid->item(2, 0)->text(), U("99"));
    EXPECT_EQ(again.PLUGrid->item(4, 0)->text(), U("12"));
}

TEST_F(OnlineWindows, PluWindowWithoutNumbersSaysSo)
{
    platform::Registry registry;
    for (int row = 1; row <= 20; ++row)
        registry.WriteString("OL-PLU" + std::to_string(row), "");
    TPluOLDialog window;
    window.SetRequests(&m_requests);
    // The divisor is shown as "2x".
    window.SetSpeedDivisor(2);
    EXPECT_EQ(window.RychlostLabel->text(), U("2x"));
    window.ObnovitButtonClick();
    // With every row empty, no names are read and no watch starts.
    EXPECT_FALSE(window.Watching());
    EXPECT_EQ(window.ErrorLabel->text(), U("Není určeno žádné PLU. Vyplňte údaje v prvním sloupci."));
}

TEST_F(OnlineWindows, TablesWindowShowsTilesAndDetailsThatFollowTheList)
{
    TStolyOLDialog window;
    window.SetRequests(&m_requests);
    window.show();
    window.Start();
    // Waits until the list's own poll has ended.
    const auto answered = [&] { return WaitForOnlineAnswers([&] { return !window.Polling(); }); };
    ASSERT_TRUE(answered());
    EXPECT_EQ(window.windowTitle(), U("On-line otevřené stoly"));
    // Both tables are in the list file at this point.
    EXPECT_EQ(window.StolyGrid->model()->rowCount(), 2);
    EXPECT_EQ(window.NacistTimer->interval(), 15000);
    EXPECT_EQ(window.TileOf(0).Clerk, platform::FromQ(U("Obsluha: PETR")));
    Save(window, "online-tables.png", {300, 260});

    TStulForm *detail = window.OpenDetail("12");
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(answered());
    EXPECT_EQ(detail->windowTitle(), U("Otevřený stůl č. 12"));
    ASSERT_EQ(detail->PolGrid->rowCount(), 4); // three items and the discount line
    EXPECT_EQ(detail->PolGrid->item(0, 3)->text(), U("25,00 Kč"));
    EXPECT_EQ(detail->PolGrid->item(2, 1)->text(), U("SLEVA 10 %"));
    EXPECT_EQ(detail->PolGrid->item(3, 2)->text(), U("0,07 Kč"));
    EXPECT_EQ(detail->PolGrid->item(3, 3)->text(), U("0,04 Kč"));
    EXPECT_EQ(detail->CastkaLabel->text(), U("Částka: 30,04 Kč"));
    EXPECT_EQ(detail->ObsluhaLabel->text(), U("Obsluha: 2 - PETR"));
    // The interval shrinks as details open: 15000 with none, 7500 with one, and 5000 with two.
    EXPECT_EQ(window.NacistTimer->interval(), 7500);
    Save(*detail, "online-table-detail.png");

    // The list and the detail take turns; the detail goes once its table is paid.
    window.NacistTimerTimer(); // list
    // After a list tick, index 0 marks the first detail as the next turn.
    EXPECT_EQ(window.TableWindowIndex(), 0);
    ASSERT_TRUE(answered());
    window.NacistTimerTimer(); // detail
    EXPECT_TRUE(detail->Polling());
    // After a detail tick, -1 gives the next turn back to the list.
    EXPECT_EQ(window.TableWindowIndex(), -1);
    // Its turn waits while the detail is read.
    window.NacistTimerTimer();
    // A tick while the detail is read starts nothing and leaves the turn where it was.
    EXPECT_EQ(window.TableWindowIndex(), -1);
    ASSERT_TRUE(answered());
    EXPECT_EQ(window.OpenTableWindows().size(), 1u);
    // The next list read drops table 12, and its detail window goes with it.
    WriteTables(*m_host.Set, false);
    window.NacistTimerTimer();
    ASSERT_TRUE(answered());
    EXPECT_TRUE(window.OpenTableWindows().empty());
    EXPECT_EQ(window.StolyGrid->model()->rowCount(), 1);
    // Table 12 is written back because the file is shared with the rest of the suite.
    WriteTables(*m_host.Set, true);

    window.NacistTimerTimer();
    ASSERT_TRUE(answered());
    window.OpenDetail("12");
    ASSERT_TRUE(answered());
    window.OpenDetail("5");
    ASSERT_TRUE(answered());
    EXPECT_EQ(window.OpenTableWindows().size(), 2u);
    EXPECT_EQ(window.NacistTimer->interval(), 5000);
    window.close();
    // Closing the list also closes every detail window and stops the timer.
    EXPECT_TRUE(window.OpenTableWindows().empty());
    EXPECT_FALSE(window.NacistTimer->isActive());
}

// A tick or a click that comes while the window's own poll runs starts no second request (the
// host counts the requests, each asks for the right once), and the poll's answer still lands.
TEST_F(OnlineWindows, ATickOrClickWhileThePollRunsStartsNoSecondRequest)
{
    TFinOLDialog fin;
    fin.SetRequests(&m_requests);
    fin.show();
    ASSERT_TRUE(fin.Polling());
    // The baseline counts the poll that show started.
    const int started = m_host.RightChecks;
    fin.NacistTimerTimer();
    fin.NacistTimerTimer();
    EXPECT_EQ(m_host.RightChecks, started);
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !fin.Polling(); }));
    EXPECT_EQ(LabelText(fin, "Kc1Label"), U("125,50 Kč"));
    fin.NacistTimerTimer();
    // Exactly one more right check means exactly one new request.
    EXPECT_EQ(m_host.RightChecks, started + 1) << "a tick after the answer polls again";
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !fin.Polling(); }));
    fin.close();

    platform::Registry registry;
    for (int row = 1; row <= 20; ++row)
        registry.WriteString("OL-PLU" + std::to_string(row), row == 1 ? "11" : "");
    TPluOLDialog plu;
    plu.SetRequests(&m_requests);
    plu.show();
    const int before = m_host.RightChecks;
    plu.ObnovitButtonClick();
    plu.ObnovitButtonClick(); // while the names are read
    // The second click, made while the names are read, asks for no right, so no request is made
    // for it.
    EXPECT_EQ(m_host.RightChecks, before + 1);
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !plu.Polling(); }));
    ASSERT_TRUE(plu.Watching());
    plu.OLTimerTimer();
    plu.OLTimerTimer(); // while PLU 11 is asked for
    // One more request covers PLU 11; the second tick added none.
    EXPECT_EQ(m_host.RightChecks, before + 2);
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !plu.Polling(); }));
    EXPECT_EQ(plu.DataGrid->item(0, 1)->text(), U("25,50 Kč"));
    EXPECT_EQ(plu.ErrorLabel->text(), QString());
    plu.close();
}

// A window closed and freed while its poll runs is not called back: the transfer ends on its
// own and lets go of the flag and the closure bracket. A PLU window closed while it reads the
// names starts no watch afterwards.
TEST_F(OnlineWindows, AWindowClosedMidPollIsNotCalledBackAndNothingStaysHeld)
{
    {
        // The window is on the heap so that it can be freed while its poll runs.
        auto fin = std::make_unique<TFinOLDialog>();
        fin->SetRequests(&m_requests);
        fin->show();
        ASSERT_TRUE(fin->Polling());
        EXPECT_TRUE(m_host.Busy);
        EXPECT_TRUE(m_host.Suspended);
        fin->close();
        fin.reset();
    }
    // The request ends on its own once the window is gone.
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !m_requests.Running(); }));
    // A further 50 ms lets any late queued answer run; a call back into the freed window would
    // show up here.
    WaitForOnlineAnswers([] { return false; }, 50);
    EXPECT_FALSE(m_host.Busy);
    EXPECT_FALSE(m_host.Suspended);

    platform::Registry registry;
    registry.WriteString("OL-PLU1", "11");
    TPluOLDialog plu;
    plu.SetRequests(&m_requests);
    plu.show();
    plu.ObnovitButtonClick();
    ASSERT_TRUE(plu.Polling());
    plu.close();
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !plu.Polling(); }));
    // The names' answer comes after the close, and no watch starts from it.
    EXPECT_FALSE(plu.Watching());
    EXPECT_FALSE(plu.OLTimer->isActive());
    EXPECT_FALSE(m_host.Busy);
    EXPECT_FALSE(m_host.Suspended);

    // A table's detail window that goes while it is read (its table paid, the list closed).
    TStolyOLDialog tables;
    tables.SetRequests(&m_requests);
    tables.show();
    tables.Start();
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !tables.Polling(); }));
    tables.OpenDetail("12");
    ASSERT_TRUE(tables.Polling());
    tables.close();
    // The detail window is freed by the close while its read is still running.
    EXPECT_TRUE(tables.OpenTableWindows().empty());
    ASSERT_TRUE(WaitForOnlineAnswers([&] { return !m_requests.Running(); }));
    WaitForOnlineAnswers([] { return false; }, 50);
    EXPECT_FALSE(m_host.Busy);
    EXPECT_FALSE(m_host.Suspended);
}
