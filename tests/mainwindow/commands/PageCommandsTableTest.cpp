// The system-flag pages, the print commands and the flash pages without the main window: which
// page stands for which file, what each button runs, and the firmware upload's refusals.

#include "CommandHostFakes.h"

#include "link/TNastaveni.h"
#include "mainwindow/commands/PrintCommands.h"
#include "mainwindow/flash/FirmwarePage.h"
#include "mainwindow/flash/FlashPages.h"
#include "mainwindow/flash/IFlashHost.h"
#include "mainwindow/sysflags/DateTimePage.h"
#include "mainwindow/sysflags/F21Page.h"
#include "mainwindow/sysflags/F26Page.h"
#include "mainwindow/sysflags/F27Page.h"
#include "mainwindow/sysflags/PortsPage.h"
#include "mainwindow/sysflags/SwitchListPage.h"
#include "mainwindow/sysflags/SysFlagPages.h"
#include "model/files/TSoubor.h"
#include "model/text/LangStrings.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "link/RegSim.h"
#include "support/TestEnvironment.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// --- System-flag pages ----------------------------------------------------------------------

class SysFlagPagesTable : public ::testing::Test {
protected:
    // Builds the pages over a 512T set. Run counts each command as it passes through the error
    // boundary, then runs it. Every table command records its name in ran, and Defaults also
    // records the file number it was given.
    void SetUp() override
    {
        set = NewSet("ECR 512T/512TF");
        SysFlagPages::Sources sources;
        sources.Set = [this] { return set.get(); };
        sources.ShowRawGrid = [] { return false; };
        sources.LanguageBase = [] { return 12000; };
        SysFlagPages::Commands commands;
        commands.Run = [this](const std::function<void()> &command) {
            ++runs;
            command();
        };
        commands.Read = [this] { ran.push_back("Read"); };
        commands.Send = [this] { ran.push_back("Send"); };
        commands.ImportCSV = [this] { ran.push_back("ImportCSV"); };
        commands.ExportCSV = [this] { ran.push_back("ExportCSV"); };
        commands.F21Init = [this] { ran.push_back("F21Init"); };
        commands.F14AktCas = [this] { ran.push_back("F14AktCas"); };
        // The number shows which file a page's defaults button names.
        commands.Defaults = [this](int fileNumber) { ran.push_back("Defaults " + std::to_string(fileNumber)); };
        pages = std::make_unique<SysFlagPages>(registry, std::move(sources), std::move(commands));
    }

    std::unique_ptr<TSoubory> set;
    FakePageRegistry registry;
    std::unique_ptr<SysFlagPages> pages;
    int runs = 0;
    std::vector<std::string> ran;
};

// Eight files, each with its own page type. The pages' file list and the registry must both hold
// exactly these eight. Only 13, 14, 18, 19 and 23 have a defaults button. Every page's four
// buttons run Read, Send, ImportCSV and ExportCSV in that order, each through Run. A fill also
// goes through Run once and leaves the filling guard down.
TEST_F(SysFlagPagesTable, EachFileShowsItsOwnPageAndItsButtonsRunTheTableCommands)
{
    struct Case {
        int fileNumber;
        const std::type_info &page;
        bool defaults;
    };
    const Case cases[] = {
        {13, typeid(F13Page), true},      {14, typeid(DateTimePage), true}, {18, typeid(F18Page), true},
        {19, typeid(F19Page), true},      {23, typeid(PortsPage), true},    {21, typeid(F21Page), false},
        {26, typeid(F26Page), false},     {27, typeid(F27Page), false},
    };
    ASSERT_EQ(SysFlagPages::FileNumbers().size(), std::size(cases));
    ASSERT_EQ(registry.filePages.size(), std::size(cases));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileNumber);
        SysFlagPage *page = pages->PageOf(c.fileNumber);
        ASSERT_NE(page, nullptr);
        // typeid on the dereferenced pointer gives the page's dynamic type, so each file must get
        // exactly its own subclass.
        EXPECT_EQ(typeid(*page), c.page);
        QWidget *place = registry.filePages[c.fileNumber].Panel;
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(page->parentWidget(), place) << "built in the place registered as the file's page";
        EXPECT_EQ(place->parentWidget(), &registry.parent);
        EXPECT_EQ(SysFlagPages::HasDefaults(c.fileNumber), c.defaults);

        ran.clear();
        runs = 0;
        for (QToolButton *button : {page->NacistButton, page->OdeslatButton, page->ImportCSVButton,
                                    page->ExportCSVButton})
            Q_EMIT button->clicked(false);
        EXPECT_EQ(ran, (std::vector<std::string>{"Read", "Send", "ImportCSV", "ExportCSV"}));
        EXPECT_EQ(runs, 4) << "every button goes through the error boundary";
        if (c.defaults) {
            ran.clear();
            EXPECT_TRUE(page->VychoziButton->isEnabled());
            page->VychoziButton->click();
            EXPECT_EQ(ran, (std::vector<std::string>{"Defaults " + std::to_string(c.fileNumber)}));
        }

        runs = 0;
        registry.filePages[c.fileNumber].Fill();
        EXPECT_EQ(runs, 1) << "the fill goes through the error boundary";
        EXPECT_FALSE(pages->Filling().Active()) << "the guard is down after the fill";
    }
    // Files without a system-flag page give nullptr.
    for (int other : {0, 3, 15, 20, 87})
        EXPECT_EQ(pages->PageOf(other), nullptr) << other;

    ran.clear();
    // The two page-specific buttons reach their own commands rather than the shared table
    // commands.
    pages->F21Panel()->F21InitButton->click();
    pages->F14Panel()->F14AktCasButton->click();
    EXPECT_EQ(ran, (std::vector<std::string>{"F21Init", "F14AktCas"}));
}

// Pages are built lazily. Showing the parent with only place 13 visible builds page 13 alone.
// Filling place 23 builds a second page, and asking for F14Panel builds a third.
TEST_F(SysFlagPagesTable, APageIsBuiltWhenItsPlaceIsShownOrItsFillRuns)
{
    EXPECT_TRUE(registry.parent.findChildren<SysFlagPage *>().isEmpty()) << "no page is built before it is needed";
    // As a page stack shows its current page and keeps the others hidden.
    for (const auto &[number, page] : registry.filePages)
        page.Panel->setVisible(number == 13);
    registry.parent.show();
    QWidget *place13 = registry.filePages[13].Panel;
    const QList<SysFlagPage *> shown = place13->findChildren<SysFlagPage *>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front()->isVisible()) << "shown with its place at once";
    EXPECT_EQ(shown.front(), pages->PageOf(13));

    registry.filePages[23].Fill();
    EXPECT_EQ(registry.filePages[23].Panel->findChildren<SysFlagPage *>().size(), 1) << "the fill builds the page it fills";
    EXPECT_EQ(registry.parent.findChildren<SysFlagPage *>().size(), 2) << "the other pages are still not built";
    // Asked for, a page is built with its buttons bound as at once.
    EXPECT_TRUE(pages->F14Panel()->F14AktCasButton->isEnabled());
    EXPECT_EQ(registry.parent.findChildren<SysFlagPage *>().size(), 3);
}

// --- Print commands -------------------------------------------------------------------------

struct FakePrintHost : IPrintHost {
    FakeFiles files;
    int menus = 0;
    int runs = 0;

    IOpenFileSet &Files() override { return files; }
    void ShowPluPrintMenu() override { ++menus; }
    // Counts every call but runs only a non-empty command, so an unset print passes through
    // without throwing.
    void RunCommand(const std::function<void()> &command) override
    {
        ++runs;
        if (command)
            command();
    }
};

// With no file shown, nothing happens. File 3 opens the PLU print menu and the other files print
// the table once. TiskMenuClick never runs the label print. With only the label command set,
// HasTablePrint stays false and TiskPLU2MenuClick runs the label print once.
TEST(PrintCommandsTable, ThePluTableAsksWhichPrintAnyOtherIsPrintedAtOnce)
{
    auto set = NewSet("ECR 512T/512TF");
    struct Case {
        int fileNumber; // 0: no file shown
        PrintCommands::Choice choice;
    };
    const Case cases[] = {{0, PrintCommands::Choice::Nothing},
                          {3, PrintCommands::Choice::AskPluPrint},
                          {1, PrintCommands::Choice::PrintTable},
                          {13, PrintCommands::Choice::PrintTable},
                          {6, PrintCommands::Choice::PrintTable}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileNumber);
        FakePrintHost host;
        host.files.shown = c.fileNumber == 0 ? nullptr : set->GetSoubor(c.fileNumber);
        ASSERT_TRUE(c.fileNumber == 0 || host.files.shown != nullptr);
        EXPECT_EQ(PrintCommands::ChoiceFor(host.files.shown), c.choice);

        PrintCommands print(host);
        int tables = 0;
        int labels = 0;
        print.SetCommands([&] { ++tables; }, [&] { ++labels; });
        print.TiskMenuClick();
        EXPECT_EQ(tables, c.choice == PrintCommands::Choice::PrintTable ? 1 : 0);
        EXPECT_EQ(host.menus, c.choice == PrintCommands::Choice::AskPluPrint ? 1 : 0);
        EXPECT_EQ(labels, 0);
    }

    FakePrintHost host;
    PrintCommands print(host);
    EXPECT_FALSE(print.HasTablePrint());
    EXPECT_FALSE(print.HasLabelPrint());
    host.files.shown = set->GetSoubor(1);
    print.TiskMenuClick(); // without a print nothing runs, nothing throws
    int labels = 0;
    print.SetCommands({}, [&] { ++labels; });
    EXPECT_FALSE(print.HasTablePrint());
    EXPECT_TRUE(print.HasLabelPrint());
    print.TiskPLU2MenuClick();
    EXPECT_EQ(labels, 1);
}

// --- Flash pages ----------------------------------------------------------------------------

// Counts the paint events a widget gets.
struct PaintCounter : QObject {
    // Installs itself on the widget. eventFilter returns false, so the widget still handles every
    // event, and only Paint events are counted.
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int count = 0;
};

// right grants the firmware right, and file is the dialog's answer, where nullopt means cancel.
// Warn notes whether the line was marked busy at that moment, so a refusal can be shown to leave
// the line untaken. Inform messages go into the same list.
struct FakeFlashHost : IFlashHost {
    FakeFiles files;
    FakeClosures closures;
    TNastaveni settings;
    bool right = true;
    std::optional<platform::Path> file;
    bool answer = false;
    int dialogs = 0;
    int questions = 0;
    std::vector<std::string> warnings;
    bool busyWhenWarned = false;

    IOpenFileSet &Files() override { return files; }
    IClosureBracket &Closures() override { return closures; }
    TNastaveni &Settings() override { return settings; }
    bool MayUploadFirmware() const override { return right; }
    std::optional<platform::Path> ChooseFirmwareFile() override
    {
        ++dialogs;
        return file;
    }
    void Warn(const std::string &text) override
    {
        warnings.push_back(text);
        busyWhenWarned = busyWhenWarned || closures.busy;
    }
    void Inform(const std::string &text) override { warnings.push_back(text); }
    bool AskYes(const std::string &) override
    {
        ++questions;
        return answer;
    }
    void RunCommand(const std::function<void()> &command) override { command(); }
};

TEST(FlashPagesTable, UploadRefusalsAskNothingFurtherAndLeaveTheLineFree)
{
    LanguageScope language(12000);
    const std::string dir = transfer_test::MakeDataDir("flash-pages-table");
    // bad.mot exists but holds plain text. none.mot is never written.
    testing_env::WriteFile(dir + "/bad.mot", "not a firmware file\r\n");
    struct Case {
        const char *name;
        bool right;
        bool lineFree;
        std::optional<std::string> file;
        int dialogs;
        int warnings;
    };
    // No right gives one warning and no dialog. A busy line refuses with no dialog and no warning.
    // A cancelled dialog refuses with nothing more. A bad or missing file opens the dialog and
    // then gives one warning. No case asks a yes/no question.
    const Case cases[] = {
        {"no firmware right", false, true, dir + "/bad.mot", 0, 1},
        {"line busy", true, false, dir + "/bad.mot", 0, 0},
        {"dialog cancelled", true, true, std::nullopt, 1, 0},
        {"not a firmware file", true, true, dir + "/bad.mot", 1, 1},
        {"missing file", true, true, dir + "/none.mot", 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePageRegistry registry;
        FakeFlashHost host;
        host.right = c.right;
        host.closures.lineFree = c.lineFree;
        if (c.file)
            host.file = platform::Path(*c.file);
        FlashPages flash(registry, host);
        flash.Flash3SouborButtonClick();
        EXPECT_EQ(host.dialogs, c.dialogs);
        EXPECT_EQ(host.questions, 0);
        ASSERT_EQ(static_cast<int>(host.warnings.size()), c.warnings);
        if (!c.right) {
            EXPECT_EQ(host.warnings[0], LoadLangString(759));
        }
        EXPECT_FALSE(host.busyWhenWarned) << "the line is taken only for the upload itself";
        EXPECT_FALSE(host.closures.busy);
        // Every suspend made for the attempt is matched by a resume, whichever refusal ended it.
        EXPECT_EQ(host.closures.suspended, host.closures.resumed);
    }
}

// Flash1 and Flash3 are both registered, but the firmware page is built only when Flash3Panel is
// first asked for, inside the place registered for Flash3.
TEST(FlashPagesTable, BothPagesRegisteredAndOpeningTheFirmwarePageFillsThePicture)
{
    FakePageRegistry registry;
    FakeFlashHost host;
    FlashPages flash(registry, host);
    ASSERT_EQ(registry.panelPages.count(TreePage::Flash1), 1u);
    ASSERT_EQ(registry.panelPages.count(TreePage::Flash3), 1u);
    EXPECT_TRUE(registry.parent.findChildren<FirmwarePage *>().isEmpty()) << "built when first needed";
    EXPECT_EQ(flash.Flash3Panel()->parentWidget(), registry.panelPages[TreePage::Flash3].Panel)
        << "built in the place registered as the page";
    // The upload runs without an event loop: the picture must be painted by the time the call returns.
    registry.parent.resize(600, 400);
    registry.panelPages[TreePage::Flash3].Panel->resize(600, 400);
    registry.parent.show();
    // A widget that has not been exposed is not painted, so the count below could stay at zero
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&registry.parent));
    // Installed after the window is exposed, so the paints from the first show are not counted.
    PaintCounter paints(*flash.Flash3Panel()->Flash3Paint);
    flash.FlashProgress = 37;
    flash.PaintFlashProgress();
    EXPECT_EQ(flash.Flash3Panel()->Flash3Paint->Progress(), 37);
    EXPECT_EQ(paints.count, 1) << "painted at once, without an event loop";
    // Filling the Flash3 page sets the progress to 100, and the picture shows 100 too.
    registry.panelPages[TreePage::Flash3].Fill();
    EXPECT_EQ(flash.FlashProgress, 100);
    EXPECT_EQ(flash.Flash3Panel()->Flash3Paint->Progress(), 100);
    // Without a set the information page shows empty rows rather than failing.
    registry.panelPages[TreePage::Flash1].Fill();
}

} // namespace
