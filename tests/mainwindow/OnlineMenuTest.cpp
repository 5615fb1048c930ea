// The online windows seen from the main window: the ticked menu toggles, "/ONLINE=" at start,
// the file tree's timer, the PLU window as the barcode reader's target, the column titles from
// the data set and the places the windows keep between runs.

#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TPort.h"
#include "linkforms/TFinOLDialog.h"
#include "linkforms/TPluOLDialog.h"
#include "linkforms/TStolyOLDialog.h"
#include "linkforms/TZurnalOLDialog.h"
#include "mainwindow/LoggedInUser.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/BarcodeReader.h"
#include "mainwindow/online/OnlineWindows.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"
#include "support/ScriptedMessages.h"
#include "widgets/ScreenPlacement.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTimer>
#include <QMargins>

#include <gtest/gtest.h>

namespace {

class OnlineMenu : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
    }
    void TearDown() override
    {
        form.reset();
    }
    // A main window whose polls meet a closed port at once: nothing listens on port 1.
    void Make(const std::vector<std::string> &args = {})
    {
        form = std::make_unique<TMainForm>(args);
        form->Users().Current = UserWithAllRights();
        TNastaveni &s = form->Nastaveni();
        s.TCPIP = true;
        s.TCPIPAddr = "127.0.0.1";
        s.TCPIPPort = 1;
        TMainForm::StartHooks hooks;
        hooks.RunWelcomeDialog = [] { return 0; };
        form->SetStartHooks(hooks);
        form->SetOpenSet(NewSet("ECR 707T/707TF"));
    }
    QAction *Action(const char *name) { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    template <typename Done> static bool WaitFor(Done done, int ms = 3000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // A poll of an online window is under way (they answer from the event loop).
    bool PollsRunning() const
    {
        OnlineWindows &online = form->Online();
        return online.FinOLDialog()->Polling() || online.ZurnalOLDialog()->Polling() ||
               online.PluOLDialog()->Polling() || online.StolyOLDialog()->Polling();
    }
    bool PollsEnded() { return WaitFor([this] { return !PollsRunning(); }, 20000); }

    std::unique_ptr<TMainForm> form;
    ScriptedMessages messages;
};

} // namespace

TEST_F(OnlineMenu, TogglesOpenAndCloseTheirWindowAndTickTheItem)
{
    Make();
    struct Case {
        const char *menu;
        QWidget *window;
    };
    for (const Case &c : {Case{"FinOLMenu", form->Online().FinOLDialog()}, Case{"ZurnalOLMenu", form->Online().ZurnalOLDialog()},
                          Case{"PluOLMenu", form->Online().PluOLDialog()}, Case{"StolyOLMenu", form->Online().StolyOLDialog()}}) {
        QAction *action = Action(c.menu);
        ASSERT_TRUE(action->isEnabled()) << c.menu;
        action->trigger();
        EXPECT_TRUE(c.window->isVisible()) << c.menu;
        EXPECT_TRUE(action->isChecked()) << c.menu;
        ASSERT_TRUE(PollsEnded()) << c.menu;
        action->trigger();
        EXPECT_FALSE(c.window->isVisible()) << c.menu;
        EXPECT_FALSE(action->isChecked()) << c.menu;
    }
    // A window closed by its own close box unticks its item too.
    Action("FinOLMenu")->trigger();
    ASSERT_TRUE(PollsEnded());
    form->Online().FinOLDialog()->close();
    EXPECT_FALSE(Action("FinOLMenu")->isChecked());
    EXPECT_FALSE(form->Online().FinOLDialog()->NacistTimer->isActive());
    // The poll met the closed port: its error shows, numbered.
    EXPECT_TRUE(form->Online().FinOLDialog()->windowTitle().startsWith(QLatin1Char('#')))
        << form->Online().FinOLDialog()->windowTitle().toStdString() << " / " << form->Online().FinOLDialog()->findChild<QWidget *>(QStringLiteral("Kc1Label"))->property("text").toString().toStdString();
    EXPECT_FALSE(form->IsCommBusy());
}

TEST_F(OnlineMenu, StartSwitchAndFileTreeOpenTheWindow)
{
    Make({"/ONLINE=4"});
    form->Timer(TimerId::ZacatekTimer)->start();
    ASSERT_TRUE(WaitFor([this] { return form->Online().StolyOLDialog()->isVisible(); }));
    EXPECT_TRUE(Action("StolyOLMenu")->isChecked());
    EXPECT_TRUE(form->Online().StolyOLDialog()->NacistTimer->isActive());

    QTimer *timer = form->Timer(TimerId::OnlineTimer);
    timer->setProperty("Tag", 1);
    timer->start();
    ASSERT_TRUE(WaitFor([this] { return form->Online().FinOLDialog()->isVisible(); }));
    EXPECT_EQ(timer->property("Tag").toInt(), 0);
    // A shown window stays shown: the timer only opens.
    timer->setProperty("Tag", 1);
    timer->start();
    WaitFor([timer] { return !timer->isActive(); });
    EXPECT_TRUE(form->Online().FinOLDialog()->isVisible());
}

TEST_F(OnlineMenu, ThePluWindowTakesScannedCodesAndItsTitlesFromTheSet)
{
    Make();
    EXPECT_FALSE(form->Barcode().TargetReady());
    Action("PluOLMenu")->trigger();
    EXPECT_TRUE(form->Barcode().TargetReady());
    TPluOLDialog &plu = *form->Online().PluOLDialog();
    plu.activateWindow();
    plu.PLUGrid->setFocus();
    plu.PLUGrid->setCurrentCell(4, 0);
    if (plu.focusWidget() == plu.PLUGrid) {
        EXPECT_TRUE(plu.TakeScannedCode("8594000123456"));
        EXPECT_EQ(plu.PLUGrid->item(4, 0)->text(), QStringLiteral("8594000123456"));
    }
    const QString title = plu.DataGrid->horizontalHeaderItem(1)->text();
    EXPECT_FALSE(title.isEmpty());
    Action("PluOLMenu")->trigger();
    EXPECT_FALSE(form->Barcode().TargetReady());
    EXPECT_FALSE(plu.TakeScannedCode("1"));
}

TEST_F(OnlineMenu, WindowPlacesAreKeptInTheRegistry)
{
    Make();
    form->RestoreLayout();
    form->Online().ZurnalOLDialog()->setGeometry(40, 50, 380, 400);
    form->Online().FinOLDialog()->move(70, 80);
    form->close();
    const platform::Registry registry;
    EXPECT_EQ(registry.ReadInteger("ZurnalOLW"), 380);
    EXPECT_EQ(registry.ReadInteger("ZurnalOLH"), 400);
    EXPECT_EQ(registry.ReadInteger("FinOLX"), form->Online().FinOLDialog()->pos().x());

    Make();
    form->RestoreLayout();
    EXPECT_EQ(form->Online().ZurnalOLDialog()->geometry().size(), QSize(380, 400));
}

// On a first start (no stored places) and with places stored on a larger screen, every online
// window opens wholly inside the usable area of the main window's screen, frame included.
TEST_F(OnlineMenu, WindowsOpenWhollyOnTheScreenOnAFirstStartAndAfterAScreenChange)
{
    const char *const places[] = {"FinOLX", "FinOLY", "ZurnalOLX", "ZurnalOLY", "ZurnalOLW", "ZurnalOLH",
                                  "PluOLX", "PluOLY", "StolyOLX", "StolyOLY", "StolyOLW", "StolyOLH"};
    struct Screen {
        int width, height;
        QRect available; // a task bar at the bottom
    };
    struct Stored {
        const char *what;
        std::vector<std::pair<const char *, int>> values;
    };
    const Stored stores[] = {
        {"first start", {}},
        // Written at exit on a 1600-pixel screen, as the report found them.
        {"stored on a wider screen", {{"FinOLX", 1270}, {"FinOLY", 700}, {"PluOLX", 1270}, {"PluOLY", 650},
                                      {"ZurnalOLX", 1190}, {"ZurnalOLH", 900}, {"StolyOLX", 1270}}},
        {"stored beyond the left and top", {{"FinOLX", -400}, {"FinOLY", -300}, {"PluOLX", -900}, {"PluOLY", 5000}}},
    };
    for (const Screen &screen : {Screen{1024, 768, QRect(0, 0, 1024, 738)}, Screen{1600, 1000, QRect(0, 0, 1600, 960)}}) {
        for (const Stored &stored : stores) {
            {
                platform::Registry registry;
                for (const char *name : places)
                    registry.DeleteValue(name);
                for (const auto &[name, value] : stored.values)
                    registry.WriteInteger(name, value);
            }
            Make();
            LayoutScreen layout;
            layout.Width = screen.width;
            layout.Height = screen.height;
            layout.Available = screen.available;
            form->SetLayoutScreen(layout);
            form->RestoreLayout();
            const QMargins frame = widgets::FrameAllowance();
            for (const char *menu : {"FinOLMenu", "ZurnalOLMenu", "PluOLMenu", "StolyOLMenu"}) {
                const std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", " +
                                          stored.what + ", " + menu;
                const std::string name = menu;
                QWidget *window = form->Online().StolyOLDialog();
                if (name == "FinOLMenu")
                    window = form->Online().FinOLDialog();
                else if (name == "ZurnalOLMenu")
                    window = form->Online().ZurnalOLDialog();
                else if (name == "PluOLMenu")
                    window = form->Online().PluOLDialog();
                Action(menu)->trigger();
                ASSERT_TRUE(window->isVisible()) << where;
                ASSERT_TRUE(PollsEnded()) << where;
                // A shown window is measured with its own frame.
                const QRect outer = window->frameGeometry() == window->geometry()
                                        ? window->geometry().marginsAdded(frame)
                                        : window->frameGeometry();
                EXPECT_TRUE(screen.available.contains(outer))
                    << where << ": " << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
                EXPECT_GE(window->width(), window->minimumSizeHint().width()) << where << ": squeezed";
                Action(menu)->trigger();
            }
            form->close();
            form.reset();
        }
    }
}

// The windows are made when first opened: one made after the layout was restored takes the place
// it took when it was made before (on a first start the place follows its own size), and a place
// never taken is not written, so the next start gives it again.
TEST_F(OnlineMenu, AWindowMadeAfterTheRestoreTakesThePlaceItTookWhenMadeBefore)
{
    const char *const places[] = {"FinOLX", "FinOLY", "ZurnalOLX", "ZurnalOLY", "ZurnalOLW", "ZurnalOLH",
                                  "PluOLX", "PluOLY", "StolyOLX", "StolyOLY", "StolyOLW", "StolyOLH"};
    LayoutScreen screen;
    screen.Width = 1600;
    screen.Height = 1000;
    screen.Available = QRect(0, 0, 1600, 960);
    const auto start = [&](bool madeBefore) {
        Make();
        form->SetLayoutScreen(screen);
        OnlineWindows &online = form->Online();
        const auto windows = [&online]() -> std::vector<QWidget *> {
            return {online.FinOLDialog(), online.ZurnalOLDialog(), online.PluOLDialog(), online.StolyOLDialog()};
        };
        if (madeBefore)
            windows();
        form->RestoreLayout();
        std::vector<QRect> placed;
        for (QWidget *window : windows())
            placed.push_back(window->geometry());
        return placed;
    };
    {
        platform::Registry registry;
        for (const char *name : places)
            registry.DeleteValue(name);
    }
    const std::vector<QRect> before = start(true);
    form.reset();
    const std::vector<QRect> after = start(false);
    EXPECT_EQ(after, before);
    // The financial window's default place follows its own size, not a size assumed for it.
    const QSize fin = form->Online().FinOLDialog()->sizeHint().expandedTo(form->Online().FinOLDialog()->minimumSize());
    EXPECT_EQ(after[0].topLeft(), QPoint(1600 - fin.width() - 30, 1000 - fin.height() - 60));
    form.reset();

    // Never made, the windows leave no place of theirs in the registry.
    Make();
    form->SetLayoutScreen(screen);
    form->RestoreLayout();
    form->close();
    form.reset();
    const platform::Registry registry;
    for (const char *name : {"FinOLX", "FinOLY", "PluOLX", "PluOLY"})
        EXPECT_FALSE(registry.ValueExists(name)) << name;
    EXPECT_EQ(start(false), before);
}

TEST_F(OnlineMenu, CommandsAndOtherWindowsFindTheLinkBusyWhileAPollRuns)
{
    const std::string dir = transfer_test::MakeDataDir("online-menu-busy");
    testing_env::WriteFile(dir + "/85.hex",
                           "0000000001255000000000000000000000000000000000000000000000755000000050000001000000000000000002\n");
    transfer_test::RegSim sim(dir, {"--model", "ECR 707T/707TF"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    Make();
    TNastaveni &s = form->Nastaveni();
    s.TCPIPPort = sim.Port();
    s.TimeOut[PortKindRegister] = 400;
    s.TCPIPOnlineProdleva = 2;

    // The poll runs from the event loop; a command or another window meanwhile finds the link
    // busy, as a click would.
    Action("FinOLMenu")->trigger();
    ASSERT_TRUE(form->Online().FinOLDialog()->Polling());
    EXPECT_TRUE(form->IsCommBusy());
    EXPECT_FALSE(form->CheckCommunicationFree());
    form->Online().ZurnalOLMenuClick();
    ASSERT_TRUE(PollsEnded());
    ASSERT_FALSE(messages.asked.empty());
    EXPECT_EQ(platform::FromQ(messages.asked.front().text),
              LoadLangString(103) + "\n\n" + LoadLangString(104));
    // The journal window's first poll met the busy link and says so.
    EXPECT_EQ(platform::FromQ(form->Online().ZurnalOLDialog()->windowTitle()), LoadLangString(131));
    EXPECT_EQ(platform::FromQ(form->Online().FinOLDialog()->windowTitle()), LoadLangString(147));
    EXPECT_FALSE(form->IsCommBusy());
    form->Online().FinOLDialog()->close();
    form->Online().ZurnalOLDialog()->close();
    EXPECT_EQ(sim.Stop(), 0);
}

TEST_F(OnlineMenu, ConnectionSwitchIsRefusedWhileAnOnlineWindowIsOpen)
{
    Make();
    TNastaveni &s = form->Nastaveni();
    TPripojeni shop;
    shop.Name = "shop";
    shop.TCPIP = true;
    shop.TCPIPAddr = "127.0.0.1";
    shop.TCPIPPort = 1;
    TPripojeni bar = shop;
    bar.Name = "bar";
    s.Connections = {shop, bar};
    s.Current = 0;
    form->ApplyCurrentConnection();
    const std::string ini = TNastaveni::IniFileName();
    testing_env::WriteFile(ini, "[Connection]\r\nCurrent=0\r\nOther=keep\r\n");
    auto *combo = form->findChild<QComboBox *>(QStringLiteral("PripojeniCombo"));
    ASSERT_NE(combo, nullptr);

    Action("FinOLMenu")->trigger();
    ASSERT_TRUE(PollsEnded());
    combo->setCurrentIndex(1);
    form->Link().PripojeniComboClick(1);
    EXPECT_EQ(s.Current, 0);
    EXPECT_EQ(combo->currentIndex(), 0);
    ASSERT_FALSE(messages.asked.empty());
    EXPECT_EQ(platform::FromQ(messages.asked.back().text), LoadLangString(720));
    EXPECT_EQ(testing_env::ReadFile(ini), "[Connection]\r\nCurrent=0\r\nOther=keep\r\n");

    Action("FinOLMenu")->trigger();
    form->Link().PripojeniComboClick(1);
    EXPECT_EQ(s.Current, 1);
    EXPECT_EQ(combo->currentIndex(), 1);
    const std::string written = testing_env::ReadFile(ini);
    EXPECT_NE(written.find("Current=1"), std::string::npos) << written;
    EXPECT_NE(written.find("Other=keep"), std::string::npos) << written;
}
