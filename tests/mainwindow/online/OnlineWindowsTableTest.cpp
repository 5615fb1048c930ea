// The online windows without the main window: which menu tick and barcode-reader call each
// toggle gives, the window numbers the start may name, the places the windows leave in the
// layout when they close, and what a poll under way leaves held when they go.

#include "link/ModemSession.h"
#include "link/TNastaveni.h"
#include "linkforms/TFinOLDialog.h"
#include "linkforms/TPluOLDialog.h"
#include "linkforms/TStolyOLDialog.h"
#include "linkforms/TZurnalOLDialog.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/online/IOnlineWindowsHost.h"
#include "mainwindow/online/OnlineWindows.h"
#include "mainwindow/transfer/ShellFakes.h"
#include "model/files/IOpenFileSet.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/IClosureBracket.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "users/TManUser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using shell_test::CountingClosures;
using shell_test::RecordingProgress;
using shell_test::TestFiles;

class FakeOnlineHost : public IOnlineWindowsHost {
public:
    FakeOnlineHost()
    {
        Account.Rights = "XXXXXXXX";
        // Polls meet a closed port at once: nothing listens on port 1.
        Nastaveni.TCPIP = true;
        Nastaveni.TCPIPAddr = "127.0.0.1";
        Nastaveni.TCPIPPort = 1;
    }
    TNastaveni &Settings() override { return Nastaveni; }
    ModemSession &Modem() override { return Session; }
    const TManUser &User() const override { return Account; }
    void Warn(const std::string &) override {}
    void SetOnlineMenuChecked(int window, bool checked) override
    {
        Ticks.push_back(std::to_string(window) + (checked ? "+" : "-"));
    }
    bool BarcodeTargetReady() const override { return TargetReady(); }
    void StartBarcodeReader() override { Reader.push_back("start"); }
    void StopBarcodeReader() override { Reader.push_back("stop"); }
    QRect WorkArea() const override { return QRect(0, 0, 1280, 1024); }

    TNastaveni Nastaveni;
    ModemSession Session;
    TManUser Account;
    std::function<bool()> TargetReady = [] { return false; };
    std::vector<std::string> Ticks;
    std::vector<std::string> Reader;
};

class OnlineWindowsTable : public ::testing::Test {
protected:
    // The polls answer from the event loop (here: the closed port's error).
    static bool PollsEnded(const OnlineWindows &online)
    {
        const auto running = [&online] {
            return online.FinOLDialog()->Polling() || online.ZurnalOLDialog()->Polling() ||
                   online.PluOLDialog()->Polling() || online.StolyOLDialog()->Polling();
        };
        QElapsedTimer clock;
        clock.start();
        while (running() && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return !running();
    }

    LanguageScope language{27000};
    QWidget window;
    CountingClosures closures;
    RecordingProgress progress;
    TestFiles files;
    FakeOnlineHost host;
};

TEST_F(OnlineWindowsTable, EachToggleTicksItsItemAndThePluWindowDrivesTheReader)
{
    OnlineWindows online(window, closures, progress, files, host, 1);
    host.TargetReady = [&online] { return online.PluOLDialog()->isVisible(); };
    struct Case {
        int Window;
        std::function<QWidget *()> Dialog;
        std::vector<std::string> OpenTicks;
        std::vector<std::string> Reader; // on opening, then on closing
    };
    const Case cases[] = {
        {1, [&online] { return online.FinOLDialog(); }, {"1+"}, {}},
        {2, [&online] { return online.ZurnalOLDialog(); }, {"2+", "2+"}, {}},
        {3, [&online] { return online.PluOLDialog(); }, {"3+"}, {"start", "stop"}},
        {4, [&online] { return online.StolyOLDialog(); }, {"4+", "4+"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Window);
        host.Ticks.clear();
        host.Reader.clear();
        online.OpenOnlineWindow(c.Window);
        EXPECT_TRUE(c.Dialog()->isVisible());
        EXPECT_TRUE(online.AnyOnlineWindowOpen());
        EXPECT_EQ(host.Ticks, c.OpenTicks);
        online.OpenOnlineWindow(c.Window); // a shown window stays shown
        EXPECT_TRUE(c.Dialog()->isVisible());
        EXPECT_EQ(host.Ticks, c.OpenTicks);
        ASSERT_TRUE(PollsEnded(online));
        host.Ticks.clear();
        c.Dialog()->close(); // its own close box
        EXPECT_FALSE(c.Dialog()->isVisible());
        EXPECT_FALSE(online.AnyOnlineWindowOpen());
        EXPECT_EQ(host.Ticks, std::vector<std::string>{std::to_string(c.Window) + "-"});
        EXPECT_EQ(host.Reader, c.Reader);
    }
    host.Ticks.clear();
    for (int window : {0, 5, -1})
        online.OpenOnlineWindow(window);
    EXPECT_TRUE(host.Ticks.empty());
    EXPECT_FALSE(online.AnyOnlineWindowOpen());
}

TEST_F(OnlineWindowsTable, ClosingLeavesThePlacesInTheLayout)
{
    OnlineWindows online(window, closures, progress, files, host, 1);
    MainLayout placed;
    placed.FinOL = QPoint(70, 80);
    placed.ZurnalOL = QRect(40, 50, 380, 400);
    placed.PluOL = QPoint(90, 100);
    placed.StolyOL = QRect(200, 210, 500, 420);
    online.Place(placed);
    online.OpenOnlineWindow(2);
    ASSERT_TRUE(online.ZurnalOLDialog()->isVisible());
    ASSERT_TRUE(PollsEnded(online));
    MainLayout left;
    online.Close(left);
    EXPECT_FALSE(online.AnyOnlineWindowOpen());
    EXPECT_EQ(left.FinOL, placed.FinOL);
    EXPECT_EQ(left.ZurnalOL.size(), placed.ZurnalOL.size());
    EXPECT_EQ(left.PluOL, placed.PluOL);
    EXPECT_EQ(left.StolyOL.size(), placed.StolyOL.size());
}

// The main window goes while a poll runs: the windows outlive this object as its children, and
// the poll ends with it, the flag and the closure bracket let go.
TEST_F(OnlineWindowsTable, GoingMidPollLetsGoOfTheFlagAndTheBracket)
{
    files.Set = NewSet("ECR 707T/707TF");
    auto online = std::make_unique<OnlineWindows>(window, closures, progress, files, host, 1);
    TFinOLDialog *fin = online->FinOLDialog();
    online->OpenOnlineWindow(1);
    ASSERT_TRUE(fin->Polling());
    EXPECT_TRUE(closures.Busy);
    EXPECT_EQ(closures.Suspended, 1);
    online.reset();
    EXPECT_FALSE(closures.Busy);
    EXPECT_EQ(closures.Resumed, 1);
    fin->NacistTimerTimer(); // a tick that comes late asks nothing
    QApplication::processEvents();
    EXPECT_EQ(closures.BusyTaken, 1);
}

} // namespace
