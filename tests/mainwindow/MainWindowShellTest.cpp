/*
 * Builds TMainForm under different command-line switches, saved settings and stored layouts, then
 * checks the window that results. The checks cover which controls exist, are shown or are enabled,
 * the timers and indicators, the status bar panels, layout restore and write-back, and the help
 * and description commands. Cleanup removes the settings file and the window's layout values
 * before and after each test, so a form reads only what its own test saved. Settings are saved
 * with SaveSettings before the form is made, because the form picks them up when it is built.
 * Controls are reached by object name through Find, and visibility is judged with Shown, which
 * needs no window on screen.
 */
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/BarcodeReader.h"
#include "mainwindow/file/DescriptionCommand.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/LanguageScope.h"
#include "support/RecordingShellOpener.h"
#include "support/ScriptedMessages.h"
#include "support/SettingsSamples.h"
#include "support/TestEnvironment.h"
#include "widgets/Mnemonics.h"
#include "widgets/ScreenPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each test starts with English, no settings file and no layout in the registry.
class MainWindowShell : public ::testing::Test {
protected:
    // Built with the fixture, so its strings are in place before any form in the test is made.
    LanguageScope m_language{27000};
    void SetUp() override
    {
        Cleanup();
    }
    void TearDown() override { Cleanup(); }
    // Deletes only the window's layout values in the default section; MainLayoutTest keeps to its
    // own section.
    static void Cleanup()
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        platform::Registry reg;
        for (const char *name : {"Stav", "X", "Y", "Sirka", "Vyska", "Strom", "KlavLupa"})
            reg.DeleteValue(name);
    }
    // In a void helper, a failing ASSERT_TRUE returns from the helper only, not from the test.
    static void SaveSettings(const TNastaveni &settings) { ASSERT_TRUE(settings.Save().Ok); }

    template <typename T>
    static T *Find(TMainForm &form, const char *name)
    {
        // A missing child is reported by name and nullptr goes back to the caller.
        T *child = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // isVisibleTo(&form) tells whether the widget would be visible once the form is, so tests need
    // not show the window.
    static bool Shown(TMainForm &form, QWidget *widget) { return widget->isVisibleTo(&form); }
};

TEST_F(MainWindowShell, SwitchesShapeTheWindow)
{
    {
        // With no switches, the RAM button is hidden and the tool panel is 40 high.
        TMainForm form;
        EXPECT_FALSE(Shown(form, Find<QToolButton>(form, "NacistRAMButton")));
        EXPECT_EQ(Find<QFrame>(form, "MainToolPanel")->height(), 40);
        EXPECT_TRUE(Shown(form, Find<QFrame>(form, "MainToolPanel")));
        EXPECT_FALSE(form.Options().JournalOnly);
    }
    {
        // With /READRAM and /LOGMOD together, the RAM button shows and the tool panel is 105 high.
        TMainForm form({"/READRAM", "/LOGMOD"});
        EXPECT_TRUE(Shown(form, Find<QToolButton>(form, "NacistRAMButton")));
        EXPECT_EQ(Find<QFrame>(form, "MainToolPanel")->height(), 105);
    }
    {
        // /zurnal sets JournalOnly: the tool panel, SouborMenu, TabulkaMenu and NapovedaMenu are
        // hidden, while KonfMenu stays.
        TMainForm form({"/zurnal"});
        EXPECT_FALSE(Shown(form, Find<QFrame>(form, "MainToolPanel")));
        for (const char *menu : {"SouborMenu", "TabulkaMenu", "NapovedaMenu"})
            EXPECT_FALSE(Find<QMenu>(form, menu)->menuAction()->isVisible()) << menu;
        EXPECT_TRUE(Find<QMenu>(form, "KonfMenu")->menuAction()->isVisible());
        EXPECT_TRUE(form.Options().JournalOnly);
    }
}

TEST_F(MainWindowShell, ComSwitchLocksSettingsAndUsers)
{
    // Runs once unlocked and once with /COM=x, which must disable the settings and users commands
    // in both the menu and the tool bar.
    for (bool locked : {false, true}) {
        TMainForm form(locked ? std::vector<std::string>{"/COM=x"} : std::vector<std::string>{});
        int runs = 0;
        // Both commands increment runs, so runs counts how many of the two triggers got through.
        form.SetSettingsCommand([&] { ++runs; });
        form.SetUsersCommand([&] { ++runs; });
        for (const char *name : {"NastaveniMenu", "UsersMenu"})
            EXPECT_EQ(Find<QAction>(form, name)->isEnabled(), !locked) << name;
        for (const char *name : {"NastaveniButton", "UsersButton"})
            EXPECT_EQ(Find<QToolButton>(form, name)->isEnabled(), !locked) << name;
        // trigger on a disabled QAction and click on a disabled button do nothing, so a locked
        // form leaves runs at 0.
        Find<QAction>(form, "NastaveniMenu")->trigger();
        Find<QToolButton>(form, "UsersButton")->click();
        EXPECT_EQ(runs, locked ? 0 : 2);
    }
}

// Each command id has one object in the window, found under its own name: the binding table,
// the icon table and the window tests reach it by that name.
TEST_F(MainWindowShell, EveryControlIdHasItsNamedObject)
{
    TMainForm form;
    // A count of exactly 1 catches both a missing object and a duplicated name.
    for (const auto &[id, name] : main_controls::kActionNames) {
        const QList<QAction *> found = form.findChildren<QAction *>(QString::fromLatin1(name));
        EXPECT_EQ(found.size(), 1) << name;
    }
    for (const auto &[id, name] : main_controls::kButtonNames) {
        const QList<QToolButton *> found = form.findChildren<QToolButton *>(QString::fromLatin1(name));
        EXPECT_EQ(found.size(), 1) << name;
    }
    // Timer(id) must hand back the very QTimer that carries the name listed in kTimerNames.
    for (const auto &[id, name] : main_controls::kTimerNames)
        EXPECT_EQ(form.Timer(id), form.findChild<QTimer *>(QString::fromLatin1(name))) << name;
}

TEST_F(MainWindowShell, CommandsOfLaterFeaturesExistDisabled)
{
    TMainForm form;
    // TiskMenu exists but stays disabled.
    for (const char *name : {"TiskMenu"})
        EXPECT_FALSE(Find<QAction>(form, name)->isEnabled()) << name;
    // The file commands exist; saving waits for a data set.
    for (const char *name : {"NovyMenu", "OtevritMenu", "AboutMenu", "KonecMenu"})
        EXPECT_TRUE(Find<QAction>(form, name)->isEnabled()) << name;
    // Saving stays disabled while no data set is open.
    for (const char *name : {"UlozitMenu", "UlozitJakoMenu"})
        EXPECT_FALSE(Find<QAction>(form, name)->isEnabled()) << name;
    EXPECT_TRUE(Find<QAction>(form, "PopisMenu")->isEnabled());
    // PopisMenu is reached with F1.
    EXPECT_EQ(Find<QAction>(form, "PopisMenu")->shortcut(), QKeySequence(Qt::Key_F1));
    // WithoutMnemonic drops the & marker, so the title compares with plain text.
    EXPECT_EQ(widgets::WithoutMnemonic(Find<QMenu>(form, "SouborMenu")->title()), QStringLiteral("File"));
}

TEST_F(MainWindowShell, TimersStartDisabledWithTheirIntervals)
{
    TMainForm form;
    struct Case {
        const char *name;
        int interval;
    };
    // Intervals are in milliseconds, and none of the timers is running right after the form is
    // built.
    for (const Case &c : {Case{"StartDelayTimer", 100}, Case{"ZacatekTimer", 200}, Case{"OnlineTimer", 250},
                          Case{"BCRTimer", 250}, Case{"AutoUzavTimer", 5000}, Case{"SpustUzavTimer", 5000}}) {
        QTimer *timer = form.findChild<QTimer *>(QString::fromLatin1(c.name));
        ASSERT_NE(timer, nullptr) << c.name;
        EXPECT_EQ(timer->interval(), c.interval) << c.name;
        EXPECT_FALSE(timer->isActive()) << c.name;
    }
}

// Builds a money register with the given number and AutoDays text; the form builds its closure
// list from these.
TMoneyPokladna Register(int number, const char *days)
{
    TMoneyPokladna p;
    p.Number = number;
    p.AutoDays = days;
    return p;
}

TEST_F(MainWindowShell, ClosureIndicatorFollowsTheBracket)
{
    TNastaveni settings;
    // Only one entry results, as the Entries count of 1 shows; register 2, with its all-N text,
    // adds none.
    settings.AddPokladna(Register(1, "AAAAANN"));
    settings.AddPokladna(Register(2, "NNNNNNN"));
    SaveSettings(settings);
    TMainForm form;
    QFrame *indicator = Find<QFrame>(form, "AutoUzavPanel");
    EXPECT_EQ(form.AutoClosures().Entries.size(), 1u);
    // The timer runs as soon as there is an entry, even while closures are still held back.
    EXPECT_TRUE(form.Timer(TimerId::AutoUzavTimer)->isActive());
    EXPECT_FALSE(form.AutoClosureAllowed()); // until the start-up ends
    EXPECT_FALSE(Shown(form, indicator));

    // Resuming both allows closures and shows the indicator, given an entry and no open set.
    form.ResumeAutoClosure();
    EXPECT_TRUE(form.AutoClosureAllowed());
    EXPECT_TRUE(Shown(form, indicator));

    // Two suspends in a row are undone by one resume, because the switch is not a counter.
    form.SuspendAutoClosure();
    form.SuspendAutoClosure();
    EXPECT_FALSE(Shown(form, indicator));
    form.ResumeAutoClosure(); // not counted: one resume is enough
    EXPECT_TRUE(form.AutoClosureAllowed());
    EXPECT_TRUE(Shown(form, indicator));

    {
        // AutoClosureBracket suspends when constructed and resumes when it leaves the scope.
        AutoClosureBracket bracket(form);
        EXPECT_FALSE(form.AutoClosureAllowed());
    }
    EXPECT_TRUE(form.AutoClosureAllowed());

    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 512T/512TF";
    // An open data set keeps the indicator hidden even after a resume.
    form.SetOpenSet(std::move(set));
    form.ResumeAutoClosure();
    EXPECT_FALSE(Shown(form, indicator)); // a data set is open

    form.SetOpenSet(nullptr);
    // Emptying the registers and rebuilding the list leaves no entry, so the indicator stays
    // hidden and the timer stops.
    form.Nastaveni().MoneyPokladny.clear();
    form.RebuildAutoClosureList();
    form.ResumeAutoClosure();
    EXPECT_FALSE(Shown(form, indicator));
    EXPECT_FALSE(form.Timer(TimerId::AutoUzavTimer)->isActive());
}

// A sample connection on the given port, with Modem set as asked and a modem number filled in.
TPripojeni SerialConnection(const char *name, int port, bool modem = false)
{
    TPripojeni c = SampleConnection(name, port);
    c.Modem = modem;
    c.ModemNumber = "555";
    return c;
}

TEST_F(MainWindowShell, BarcodeReaderOnTheConnectionPortIsWarnedAbout)
{
    struct Case {
        const char *name;
        int current;
        bool bcr;
        bool warned;
    };
    // Worked: the reader is on port 3. Current 0 picks Shop on port 3, so an enabled reader gives
    // the warning. Current 1 picks Bar on port 5 and -1 picks nothing, so neither warns, and
    // neither does a disabled reader.
    for (const Case &c : {Case{"same port", 0, true, true}, Case{"no reader", 0, false, false},
                          Case{"other port", 1, true, false}, Case{"no connection", -1, true, false}}) {
        TNastaveni settings;
        settings.Connections = {SerialConnection("Shop", 3), SerialConnection("Bar", 5)};
        settings.Current = c.current;
        settings.BCR = c.bcr;
        settings.Port[PortKindBarcode] = 3;
        SaveSettings(settings);
        // ScriptedMessages records each message box the form asks for; it is made before the form
        // because the warning comes while the form is being built.
        ScriptedMessages messages;
        TMainForm form;
        EXPECT_EQ(form.Barcode().PortConflict(), c.warned) << c.name;
        ASSERT_EQ(messages.asked.size(), c.warned ? 1u : 0u) << c.name;
        auto *combo = Find<QComboBox>(form, "PripojeniCombo");
        // The combo lists both connections whichever one is current, and its index follows
        // Current, -1 included.
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentIndex(), c.current) << c.name;
        if (c.warned) {
            EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
            EXPECT_EQ(messages.asked[0].title, QStringLiteral("VIT-Manager v. 3.04.05"));
            EXPECT_EQ(messages.asked[0].text,
                      QStringLiteral("The barcode reader is set to the same COM port as the current ECR "
                                     "connection.\n\nThe barcode reader will not work until you change "
                                     "the settings."));
        }
        // With no current connection, the register port's baud from the saved settings is kept.
        if (c.current == -1) {
            EXPECT_EQ(form.Nastaveni().Baud[PortKindRegister], settings.Baud[PortKindRegister]);
        }
    }
}

TEST_F(MainWindowShell, ModemPanelShowsTheStateOfAModemConnection)
{
    TNastaveni settings;
    settings.Connections = {SerialConnection("Remote", 2, true)};
    SaveSettings(settings);
    TMainForm form;
    // A modem connection shows the modem panel, the dial entry and its separator.
    EXPECT_TRUE(Shown(form, Find<QFrame>(form, "ModemPanel")));
    EXPECT_TRUE(Find<QAction>(form, "VolatMenu")->isVisible());
    EXPECT_TRUE(Find<QAction>(form, "ModemSepMenu")->isVisible());
    struct Case {
        int state;
        const char *text;
        bool dial, hangUp, popis;
    };
    // Worked: state 3 reads "Connect." and allows only hang-up. States 4 and 5 allow only
    // dialling, and 5 adds the error text passed in. State 1 allows dialling and hides
    // ModemPopisPanel.
    for (const Case &c : {Case{3, "Connect.", false, true, true}, Case{4, "Line is Bussy.", true, false, true},
                          Case{5, "Error connect: NO CARRIER", true, false, true},
                          Case{1, "Modem terminated.", true, false, false}}) {
        // The same error text goes in every time; only state 5 puts it into the label.
        form.Link().ShowModemState(c.state, false, "NO CARRIER");
        EXPECT_EQ(form.Link().Modem().Session().State, c.state);
        EXPECT_EQ(Find<QLabel>(form, "ModemLabel")->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(Find<QToolButton>(form, "VolatButton")->isEnabled(), c.dial) << c.state;
        EXPECT_EQ(Find<QAction>(form, "VolatMenu")->isEnabled(), c.dial) << c.state;
        EXPECT_EQ(Find<QToolButton>(form, "ZavesitButton")->isEnabled(), c.hangUp) << c.state;
        EXPECT_EQ(Find<QAction>(form, "ZavesitMenu")->isEnabled(), c.hangUp) << c.state;
        EXPECT_EQ(Shown(form, Find<QFrame>(form, "ModemPopisPanel")), c.popis) << c.state;
    }
    // A switch to a serial connection hides the panel.
    form.Nastaveni().Connections[0].Modem = false;
    // ApplyCurrentConnection reads the changed connection again and hides the modem panel and its
    // menu entries.
    form.ApplyCurrentConnection();
    EXPECT_FALSE(Shown(form, Find<QFrame>(form, "ModemPanel")));
    EXPECT_FALSE(Find<QAction>(form, "VolatMenu")->isVisible());
}

TEST_F(MainWindowShell, ModemTextFollowsTheLanguage)
{
    TMainForm form;
    // State 2 is shown in the first language, so any later text can only come from ApplyLanguage
    // redrawing the stored state.
    form.Link().ShowModemState(2, false);
    // The inner scope switches to base 12000 for the rest of the test; the form already built
    // still needs ApplyLanguage.
    LanguageScope language(12000);
    form.ApplyLanguage(Language::Current().Base());
    EXPECT_EQ(Find<QLabel>(form, "ModemLabel")->text(), platform::ToQ("Navazuje se spojen\xED..."));
    EXPECT_EQ(widgets::WithoutMnemonic(Find<QMenu>(form, "SouborMenu")->title()), platform::ToQ("Soubor"));
}

TEST_F(MainWindowShell, ProgressCoversTheStatusBarRightOfPanelZero)
{
    TMainForm form;
    form.resize(900, 600);
    form.show();
    // Processing events lets the layout size the status bar panels before they are measured.
    QApplication::processEvents();
    auto *panel0 = Find<QLabel>(form, "StatusPanel0");
    panel0->setText(QStringLiteral("Model: ECR 21T"));
    EXPECT_EQ(panel0->width(), 300);
    form.Progress().BeginProgress("Reading", 40);
    auto *progress = Find<QProgressBar>(form, "ProgressBar");
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->maximum(), 40);
    // The bar starts 2 pixels right of the 300-wide panel 0 and runs to the status bar's right
    // edge.
    EXPECT_EQ(progress->geometry().left(), 302);
    EXPECT_EQ(progress->geometry().width(), form.statusBar()->width() - 302);
    // BeginProgress puts its caption into panel 0, and EndProgress restores the text that was
    // there before.
    EXPECT_EQ(panel0->text(), QStringLiteral("Reading"));
    form.Progress().EndProgress();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(panel0->text(), QStringLiteral("Model: ECR 21T"));
    form.resize(390, 600);
    QApplication::processEvents();
    // At a window width of 390, panel 0 no longer takes 300 but half the status bar.
    EXPECT_EQ(panel0->width(), form.statusBar()->width() / 2);
}

TEST_F(MainWindowShell, ModelInTheStatusBarAndPagesHiddenForTheNextFile)
{
    TMainForm form;
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 903F";
    set->Fiscal = true;
    form.SetOpenSet(std::move(set));
    form.ShowModelInStatusBar();
    // The shown name extends the set's ModelName, and FISCAL is added because Fiscal is set.
    EXPECT_EQ(Find<QLabel>(form, "StatusPanel0")->text(), platform::ToQ("Model: ECR 903F/538F plus FISCAL"));
    EXPECT_TRUE(Shown(form, Find<QFrame>(form, "FiskalPanel")));
    // Clearing Fiscal and showing again hides FiskalPanel, so the panel follows every call, not
    // just the first.
    form.OpenSet()->Fiscal = false;
    form.ShowModelInStatusBar();
    EXPECT_FALSE(Shown(form, Find<QFrame>(form, "FiskalPanel")));

    // As the table display leaves it: the table page with grid and memo.
    auto *stack = qobject_cast<QStackedLayout *>(Find<QWidget>(form, "DataPanel")->layout());
    ASSERT_NE(stack, nullptr);
    stack->setCurrentWidget(Find<QWidget>(form, "TablePage"));
    Find<QMenu>(form, "TabulkaMenu")->setEnabled(true);
    for (const char *name : {"DataGrid", "DataToolPanel", "NamePanel", "DataPopisMemo"})
        ASSERT_TRUE(Shown(form, Find<QWidget>(form, name))) << name;

    // UpdatePanelsForFile hides the table widgets, shows the help box, and disables the table menu
    // and export.
    form.UpdatePanelsForFile();
    EXPECT_TRUE(Shown(form, Find<QWidget>(form, "HelpScrollBox")));
    for (const char *name : {"DataGrid", "DataToolPanel", "NamePanel", "DataPopisMemo"})
        EXPECT_TRUE(Find<QWidget>(form, name)->isHidden()) << name;
    EXPECT_FALSE(Find<QMenu>(form, "TabulkaMenu")->isEnabled());
    EXPECT_FALSE(Find<QAction>(form, "ExportMenu")->isEnabled());
    // GetSoubor forwards to the open set and gives nullptr when no set is open.
    EXPECT_EQ(form.GetSoubor(3), form.OpenSet()->GetSoubor(3));
    form.SetOpenSet(nullptr);
    EXPECT_EQ(form.GetSoubor(3), nullptr);
}

// A narrow window wraps the grid's tool buttons onto further lines: each whole, none over another.
TEST_F(MainWindowShell, ANarrowWindowWrapsTheGridToolButtonsWithoutOverlap)
{
    TMainForm form;
    form.resize(640, 480);
    form.show();
    auto *stack = qobject_cast<QStackedLayout *>(Find<QWidget>(form, "DataPanel")->layout());
    ASSERT_NE(stack, nullptr);
    stack->setCurrentWidget(Find<QWidget>(form, "TablePage"));
    // DataToolPanel is shown by hand because no table has filled the page.
    Find<QWidget>(form, "DataToolPanel")->show();
    QApplication::processEvents();
    QWidget *strip = Find<QWidget>(form, "DataToolStrip");
    // activate places the buttons now rather than on a later event.
    strip->layout()->activate();
    std::vector<QRect> placed;
    int buttons = 0;
    int lines = 0;
    int lastTop = -1;
    // Hidden buttons and non-widget items are skipped; every placed button is checked against each
    // earlier one.
    for (int i = 0; i < strip->layout()->count(); ++i) {
        QWidget *button = strip->layout()->itemAt(i)->widget();
        if (button == nullptr || button->isHidden())
            continue;
        for (const QRect &other : placed)
            EXPECT_FALSE(other.intersects(button->geometry())) << button->objectName().toStdString();
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
        EXPECT_LE(button->geometry().right(), strip->width()) << button->objectName().toStdString();
        // A change in top edge from the previous button counts a new line, and the starting value
        // of -1 makes the first button count one.
        if (button->y() != lastTop)
            ++lines;
        lastTop = button->y();
        placed.push_back(button->geometry());
        ++buttons;
    }
    // At 640 wide, at least 11 buttons must need at least 2 lines.
    EXPECT_GE(buttons, 11);
    EXPECT_GE(lines, 2) << "the row wraps here";
}

TEST_F(MainWindowShell, BusyCommunicationIsRefusedWithAMessage)
{
    TMainForm form;
    ScriptedMessages messages;
    EXPECT_TRUE(form.CheckCommunicationFree());
    {
        // CommBusyScope marks the form busy for its lifetime.
        CommBusyScope busy(form);
        EXPECT_FALSE(form.CheckCommunicationFree());
    }
    EXPECT_FALSE(form.IsCommBusy());
    // Only the check made while busy asked for a message; the earlier free check asked for none.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Information);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("The PC is communicating with the ECR in the background."
                                                     "\n\nRepeat the command in a moment."));
}

TEST_F(MainWindowShell, LayoutIsRestoredAndWrittenBack)
{
    LayoutScreen screen; // 1280 x 1024 at 96 dpi
    {
        TMainForm form;
        form.SetLayoutScreen(screen);
        // With nothing stored, RestoreLayout applies MainLayout's defaults: 30 pixels from each
        // screen edge and a scale of 0.378.
        form.RestoreLayout();
        EXPECT_EQ(form.geometry(), QRect(30, 30, 1220, 964));
        EXPECT_DOUBLE_EQ(form.KlavZoom(), 0.378);
        form.setGeometry(100, 80, 700, 500);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.findChild<QWidget *>(QStringLiteral("FileTree"))->width(), 200);
        // When the window closes, the splitter's first size is stored as Strom.
        form.findChild<QSplitter *>(QStringLiteral("FileSplitter"))->setSizes({260, 400});
        // Closing writes the layout to the default registry section, which is read back below.
        form.close();
    }
    platform::Registry reg;
    EXPECT_EQ(reg.ReadString("Stav"), "Normal");
    EXPECT_EQ(reg.ReadInteger("Sirka"), 700);
    // KlavLupa holds 3780, the default 0.378 times 10000, because the test never changes the
    // scale.
    EXPECT_EQ(reg.ReadInteger("KlavLupa"), 3780);
    EXPECT_EQ(reg.ReadInteger("Strom"), 260);
    {
        TMainForm form;
        form.SetLayoutScreen(screen);
        form.RestoreLayout();
        // The size comes back as 700 x 500 from the stored values.
        EXPECT_EQ(form.geometry().size(), QSize(700, 500));
    }
    // Stored off the screen: brought back onto it. Maximised: the bounds are not applied.
    reg.WriteInteger("X", 5000);
    {
        TMainForm form;
        form.SetLayoutScreen(screen);
        form.RestoreLayout();
        // Worked: a stored X of 5000 with width 700 is moved to 1280 - 700 - 4 = 576, which keeps
        // the 4-pixel right border on screen.
        EXPECT_EQ(form.geometry().left(), 1280 - 700 - 4); // its right border on the screen too
    }
    // Stored on a larger screen: the window and its frame fit the screen it opens on.
    reg.WriteInteger("X", 0);
    reg.WriteInteger("Y", 0);
    reg.WriteInteger("Sirka", 2880);
    reg.WriteInteger("Vyska", 1800);
    {
        LayoutScreen small;
        small.Width = 1024;
        small.Height = 768;
        TMainForm form;
        form.SetLayoutScreen(small);
        form.RestoreLayout();
        // FrameAllowance gives the frame margins, so the expected rectangle is the small screen
        // less that frame.
        const QMargins frame = widgets::FrameAllowance();
        EXPECT_EQ(form.geometry(), QRect(0, 0, 1024, 768).marginsRemoved(frame));
    }
    reg.WriteString("Stav", "Maxi");
    {
        TMainForm form;
        form.SetLayoutScreen(screen);
        form.RestoreLayout();
        EXPECT_EQ(form.Layout().State, MainLayout::WindowState::Maximized);
        // A maximised layout still reads State as Maximized, and the stored bounds are not set as
        // the geometry.
        EXPECT_NE(form.geometry().left(), 1280 - 700);
    }
}

TEST_F(MainWindowShell, ClosingMaximisedKeepsTheNormalBounds)
{
    {
        TMainForm form;
        form.SetLayoutScreen(LayoutScreen{});
        form.RestoreLayout();
        // These normal bounds, set before maximising, are the ones to be written.
        form.setGeometry(120, 90, 640, 480);
        form.show();
        QApplication::processEvents();
        form.showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(form.isMaximized());
        form.close();
    }
    platform::Registry reg;
    // Closed while maximised, Stav is Maxi, but X, Y, Sirka and Vyska keep the normal 120, 90, 640
    // and 480 rather than the maximised size.
    EXPECT_EQ(reg.ReadString("Stav"), "Maxi");
    EXPECT_EQ(reg.ReadInteger("X"), 120);
    EXPECT_EQ(reg.ReadInteger("Y"), 90);
    EXPECT_EQ(reg.ReadInteger("Sirka"), 640);
    EXPECT_EQ(reg.ReadInteger("Vyska"), 480);
}

TEST_F(MainWindowShell, HelpPageIsWrittenBesideTheProgramAndOpened)
{
    // Entries 10000 to 10002 above the language base make up the description: the first holds 2,
    // and the next two hold the lines shown.
    auto table = std::make_shared<TsvStringTable>();
    table->Set(27000 + 10000, "2");
    table->Set(27000 + 10001, "<html><body>Help");
    table->Set(27000 + 10002, "</body></html>");
    table->Set(27000 + 236, "VIT-Manager");
    SetStringTable(table);
    // RecordingShellOpener records each path the form asks the shell to open.
    RecordingShellOpener shell;
    {
        TMainForm form;
        form.Description().PopisMenuClick();
    }
    SetStringTable(nullptr);
    // The HTML text is written as the executable's base name plus .htm in the program folder, with
    // each line ended by \r\n.
    const std::string page = platform::ProgramFolder::Path() + platform::ProgramFolder::ExecutableBaseName() + ".htm";
    ASSERT_EQ(shell.opened, QStringList{QString::fromStdString(page)});
    EXPECT_EQ(testing_env::ReadFile(page), "<html><body>Help\r\n</body></html>\r\n");
    QFile::remove(QString::fromStdString(page));

    table->Set(27000 + 10001, "Plain text");
    SetStringTable(table);
    std::vector<std::string> shown;
    {
        TMainForm form; // plain text goes to the description window, not to the shell
        // SetDescriptionWindow swaps the window for a callback that receives the lines.
        form.SetDescriptionWindow([&](const std::vector<std::string> &lines) { shown = lines; });
        form.Description().PopisMenuClick();
    }
    SetStringTable(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Plain text", "</body></html>"}));
    // Still 1, because the plain text caused no open.
    EXPECT_EQ(shell.opened.size(), 1);

    TMainForm form; // the built-in description is plain text: nothing goes to the shell
    form.SetDescriptionWindow([](const std::vector<std::string> &) {});
    form.Description().PopisMenuClick();
    EXPECT_EQ(shell.opened.size(), 1);
}

// F1 shows the program description of the language, which tells what every menu command does
// and how a register is connected.
TEST_F(MainWindowShell, TheDescriptionTellsEveryMenuCommandInEachLanguage)
{
    // Four language bases, each of which must bring its own description.
    for (int base : {12000, 27000, 39000, 51000}) {
        SCOPED_TRACE(base);
        TMainForm form;
        form.ApplyLanguage(base);
        std::vector<std::string> lines;
        form.SetDescriptionWindow([&](const std::vector<std::string> &shown) { lines = shown; });
        form.findChild<QAction *>(QStringLiteral("PopisMenu"))->trigger();
        ASSERT_GT(lines.size(), 10u) << "the language has a description";
        QString text;
        for (const std::string &line : lines) {
            EXPECT_FALSE(line.empty());
            text += platform::ToQ(line) + QLatin1Char('\n');
        }
        // said strips & mnemonics and a trailing "..." from a caption before looking for it in the
        // text.
        auto said = [&](QString caption) {
            caption.remove(QLatin1Char('&'));
            if (caption.endsWith(QStringLiteral("...")))
                caption.chop(3);
            return text.contains(caption);
        };
        // And how a register is connected: the USB adapter's stable name, the group, TCP/IP.
        for (const char *word : {"/dev/serial/by-id/", "sudo adduser $USER dialout", "TCP/IP"})
            EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
        // Only visible menus and entries are checked, so commands hidden by switches need no
        // description.
        for (QAction *entry : form.menuBar()->actions()) {
            QMenu *menu = entry->menu();
            if (!menu || !entry->isVisible())
                continue;
            EXPECT_TRUE(said(menu->title())) << menu->title().toStdString();
            for (QAction *action : menu->actions()) {
                // Separators, the conversions of other models and the group transfers named
                // after the groups of the open data ("Receive all" stands for them) are left out.
                const QString name = action->objectName();
                if (action->isSeparator() || !action->isVisible() || name.startsWith(QStringLiteral("Import5")) ||
                    name.startsWith(QStringLiteral("Import8")) || name.startsWith(QStringLiteral("Import9")) ||
                    name.startsWith(QStringLiteral("Progr")) || name.startsWith(QStringLiteral("Rep")) ||
                    name.startsWith(QStringLiteral("System")))
                    continue;
                EXPECT_TRUE(said(action->text())) << action->objectName().toStdString() << " "
                                                  << action->text().toStdString();
            }
        }
    }
}

} // namespace

namespace {

// Where a widget sits in the window's client area.
QRect InWindow(TMainForm &form, QWidget *widget) { return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size()); }

TEST_F(MainWindowShell, IndicatorsKeepToTheRightEdgeWhenTheWindowIsResized)
{
    TNastaveni settings;
    TMoneyPokladna entry;
    entry.Number = 1;
    // With this entry saved and no set open, ResumeAutoClosure shows the indicator.
    entry.AutoDays = "AAAAAAA";
    settings.AddPokladna(entry);
    SaveSettings(settings);
    TMainForm form;
    form.resize(900, 600);
    form.show();
    form.ResumeAutoClosure(); // no set open: the closure indicator shows
    QFrame *autoUzav = Find<QFrame>(form, "AutoUzavPanel");
    QFrame *fiskal = Find<QFrame>(form, "FiskalPanel");
    ASSERT_TRUE(Shown(form, autoUzav));
    for (int width : {1100, 640, 1300}) {
        SCOPED_TRACE(width);
        form.resize(width, 600);
        QApplication::processEvents();
        ASSERT_EQ(form.width(), width);
        // Worked: in a window 1100 wide, an indicator 100 wide sits at 1100 - 100 - 2 = 998, and
        // it must never be squeezed below its size hint.
        EXPECT_EQ(InWindow(form, autoUzav).left(), width - autoUzav->width() - 2);
        EXPECT_GE(autoUzav->width(), autoUzav->sizeHint().width());
    }

    // A fiscal set: its indicator takes the same place.
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 903F";
    set->Fiscal = true;
    form.SetOpenSet(std::move(set));
    form.ShowModelInStatusBar();
    ASSERT_TRUE(Shown(form, fiskal));
    for (int width : {800, 1200}) {
        SCOPED_TRACE(width);
        form.resize(width, 600);
        QApplication::processEvents();
        // FiskalPanel keeps the same 2-pixel gap from the right edge.
        EXPECT_EQ(InWindow(form, fiskal).left(), width - fiskal->width() - 2);
        EXPECT_GE(fiskal->width(), fiskal->sizeHint().width());
    }
}

TEST_F(MainWindowShell, TheHelpPictureIsCentredOrFiveFromTheLeftWhenTheBoxIsNarrower)
{
    TMainForm form;
    form.resize(1000, 700);
    form.show();
    QApplication::processEvents();
    auto *box = Find<QScrollArea>(form, "HelpScrollBox");
    QWidget *picture = Find<QWidget>(form, "HelpImage");
    ASSERT_TRUE(Shown(form, box));
    ASSERT_GT(picture->width(), 100);
    const int pictureWidth = picture->width();
    // The picture's left within the box's client area (the page under it is not scrolled).
    const auto left = [&] { return picture->x() + picture->parentWidget()->x(); };
    for (int width : {1000, 1400, 900}) {
        SCOPED_TRACE(width);
        form.resize(width, 700);
        QApplication::processEvents();
        ASSERT_GT(box->width(), pictureWidth);
        // Worked: a 1000-wide box with a 600-wide picture puts the picture at (1000 - 600) / 2 =
        // 200.
        EXPECT_EQ(left(), (box->width() - pictureWidth) / 2);
    }

    // A box narrower than the picture: 5 pixels from the left, scrolled to the start.
    auto *splitter = Find<QSplitter>(form, "FileSplitter");
    const int narrow = pictureWidth - 40;
    // The splitter gives the help box a width 40 less than the picture, which forces the narrow
    // case.
    splitter->setSizes({form.width() - narrow, narrow});
    QApplication::processEvents();
    ASSERT_LE(box->width(), pictureWidth);
    EXPECT_EQ(left(), 5);
    // The picture keeps its full width in the narrow box.
    EXPECT_EQ(picture->width(), pictureWidth);
}

} // namespace
