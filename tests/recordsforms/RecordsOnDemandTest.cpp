// The records windows the program installs at the start (journal, text, stock and surgery pages,
// the closure archive, the table print) cost the start only their registration: no page and no
// dialog of theirs exists until a node shows it or a command needs it, while their tree nodes
// and commands are there and enabled. Each node or command then builds what it needs, and only
// that.

#include "mainwindow/TMainForm.h"
#include "mainwindow/table/FileTreeNavigator.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "recordsforms/ProgramWindow.h"
#include "recordsforms/TStitkyDialog.h"
#include "recordsforms/TablePrintCommands.h"
#include "recordsforms/closures/ClosureArchiveCommand.h"
#include "recordsforms/closures/TUzaverkyDialog.h"
#include "recordsforms/journal/JournalPage.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "recordsforms/journal/TMMCReaderDialog.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "recordsforms/journal/TZurnalSouborDialog.h"
#include "recordsforms/stock/StockCommands.h"
#include "recordsforms/stock/StockPages.h"
#include "recordsforms/stock/StockPagesInstaller.h"
#include "recordsforms/stock/THodnotaDialog.h"
#include "recordsforms/stock/TProdejSkladDialog.h"
#include "recordsforms/stock/TSklKartaDialog.h"
#include "recordsforms/stock/TVyberPLUDialog.h"
#include "recordsforms/surgery/SurgeryDataPage.h"
#include "recordsforms/surgery/SurgeryPage.h"
#include "recordsforms/surgery/SurgeryPageInstaller.h"
#include "recordsforms/surgery/TLekarTiskDialog.h"
#include "recordsforms/surgery/TPojistovnyDialog.h"
#include "recordsforms/textpages/F24Page.h"
#include "recordsforms/textpages/F28Page.h"
#include "recordsforms/textpages/TextPageInstaller.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/ScriptedFileDialogs.h"
#include "widgets/TTiskForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

template <class W> bool Is(const QWidget *widget) { return dynamic_cast<const W *>(widget) != nullptr; }

// The pages and dialogs of the records windows.
const std::vector<std::pair<std::string, bool (*)(const QWidget *)>> kRecordsClasses = {
    {"JournalPage", &Is<JournalPage>},
    {"F24Page", &Is<F24Page>},
    {"F28Page", &Is<F28Page>},
    {"StockDefPage", &Is<StockDefPage>},
    {"StockListPage", &Is<StockListPage>},
    {"SurgeryPage", &Is<SurgeryPage>},
    {"SurgeryDataPage", &Is<SurgeryDataPage>},
    {"TZurnalDialog", &Is<TZurnalDialog>},
    {"TZurnalSouborDialog", &Is<TZurnalSouborDialog>},
    {"TMMCReaderDialog", &Is<TMMCReaderDialog>},
    {"TUzaverkyDialog", &Is<TUzaverkyDialog>},
    {"TPojistovnyDialog", &Is<TPojistovnyDialog>},
    {"TLekarTiskDialog", &Is<TLekarTiskDialog>},
    {"TSklKartaDialog", &Is<TSklKartaDialog>},
    {"TVyberPLUDialog", &Is<TVyberPLUDialog>},
    {"THodnotaDialog", &Is<THodnotaDialog>},
    {"TProdejSkladDialog", &Is<TProdejSkladDialog>},
    {"TStitkyDialog", &Is<TStitkyDialog>},
    {"TTiskForm", &Is<TTiskForm>}, // the main window has progress windows of its own
};

// How many widgets of each records class live now.
std::map<std::string, int> Live()
{
    std::map<std::string, int> live;
    for (const QWidget *widget : QApplication::allWidgets())
        for (const auto &[name, is] : kRecordsClasses)
            if (is(widget))
                ++live[name];
    return live;
}

// What came since before.
std::map<std::string, int> Came(const std::map<std::string, int> &before)
{
    std::map<std::string, int> came;
    for (const auto &[name, count] : Live())
        if (const auto it = before.find(name); count > (it == before.end() ? 0 : it->second))
            came[name] = count - (it == before.end() ? 0 : it->second);
    return came;
}

// What a main window without the records windows has of their classes (progress windows).
std::map<std::string, int> MainWindowsOwn()
{
    TMainForm bare;
    return Live();
}

// The program's window with the records windows installed as the program does it and the table
// print, the surgery set open and its tree built, shown.
struct Program : ProgramWindow {
    TablePrintCommands *print = new TablePrintCommands(form, form, &form, form.DataGrid());

    Program()
    {
        form.SetPrintCommands([this] { print->PrintTable(); }, [this] { print->TiskPLU2MenuClick(); });
        form.RestoreLayout();
        form.resize(1000, 700);
        form.SetOpenSet(ShopSet("ECR 22T/24T"));
        form.BuildFileTree();
        form.show();
        QApplication::processEvents();
    }

    void ShowNode(QTreeWidgetItem *node)
    {
        ASSERT_NE(node, nullptr);
        form.findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(node);
        QApplication::processEvents();
    }
    void ShowPageNode(int captionId)
    {
        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        const QList<QTreeWidgetItem *> found = tree->findItems(platform::ToQ(LoadLangString(captionId)),
                                                               Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << captionId;
        ShowNode(found[0]);
    }
    QAction *Action(const char *name) { return form.findChild<QAction *>(QString::fromLatin1(name)); }
    QAbstractButton *Button(const char *name) { return form.findChild<QAbstractButton *>(QString::fromLatin1(name)); }
};

class RecordsOnDemand : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(QString::fromStdString(TNastaveni::IniFileName())); }
    void TearDown() override { QFile::remove(QString::fromStdString(TNastaveni::IniFileName())); }
    LanguageScope m_language{12000};
};

} // namespace

TEST_F(RecordsOnDemand, TheStartBuildsNoPageOrDialogYetRegistersEveryNodeAndCommand)
{
    const std::map<std::string, int> own = MainWindowsOwn();
    Program program;
    EXPECT_EQ(Came(own), (std::map<std::string, int>{}))
        << "built at the start, the set opened and the window shown";
    FileTreeNavigator &tree = program.form.FileTree();
    for (int file : {87, 24})
        EXPECT_NE(tree.FileNode(file), nullptr) << file;
    for (const char *action : {"UzaverkyMenu", "MMCReaderMenu", "TiskPLU1Menu", "TiskPLU2Menu"}) {
        ASSERT_NE(program.Action(action), nullptr) << action;
        EXPECT_TRUE(program.Action(action)->isEnabled()) << action;
    }
    for (const char *button : {"Zurnal5Button", "MMCReaderButton"}) {
        ASSERT_NE(program.Button(button), nullptr) << button;
        EXPECT_TRUE(program.Button(button)->isEnabled()) << button;
    }
    // A language change reaches only what exists.
    program.form.ApplyLanguage(27000);
    EXPECT_EQ(Came(own), (std::map<std::string, int>{})) << "built by the language change";
}

TEST_F(RecordsOnDemand, EachNodeAndCommandBuildsWhatItNeedsAndOnlyThat)
{
    using Built = std::map<std::string, int>;
    const struct {
        const char *what;
        std::function<void(Program &)> run;
        Built built;
    } cases[] = {
        {"journal node", [](Program &p) { p.ShowNode(p.form.FileTree().FileNode(87)); }, {{"JournalPage", 1}}},
        {"messages node (24)", [](Program &p) { p.ShowNode(p.form.FileTree().FileNode(24)); }, {{"F24Page", 1}}},
        // Both stock pages are made together; their dialogs wait for their commands.
        {"stock list node", [](Program &p) { p.ShowPageNode(899); }, {{"StockDefPage", 1}, {"StockListPage", 1}}},
        {"stock definition node", [](Program &p) { p.ShowPageNode(900); }, {{"StockDefPage", 1}, {"StockListPage", 1}}},
        {"surgery node", [](Program &p) { p.ShowPageNode(1809); }, {{"SurgeryPage", 1}}},
        {"surgery data node", [](Program &p) { p.ShowPageNode(1810); }, {{"SurgeryDataPage", 1}}},
        {"journal open of the tool bar",
         [](Program &p) {
             ScriptedFileDialogs cancelled;
             p.Button("Zurnal5Button")->click();
         },
         {{"TZurnalDialog", 1}, {"TZurnalSouborDialog", 1}}},
        {"card reader menu",
         [](Program &p) {
             ScriptedFileDialogs cancelled;
             p.Action("MMCReaderMenu")->trigger();
         },
         {{"TMMCReaderDialog", 1}, {"TZurnalDialog", 1}}},
        // The archive shares the journal page's print size box.
        {"closure archive menu",
         [](Program &p) {
             ClosureArchiveDialog(p.shell)->SetRunnerForTesting([](QDialog &) {});
             p.Action("UzaverkyMenu")->trigger();
         },
         {{"TUzaverkyDialog", 1}, {"TTiskForm", 1}, {"JournalPage", 1}}},
        {"label print",
         [](Program &p) {
             p.form.OpenSet()->GetSoubor(30)->AddRow(-1, "1|2100|1|");
             p.ShowNode(p.form.FileTree().FileNode(30));
             p.print->SetDialogRunnerForTesting([](TStitkyDialog &) { return static_cast<int>(QDialog::Rejected); });
             p.Action("TiskPLU2Menu")->trigger();
         },
         {{"TStitkyDialog", 1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Program program;
        const Built before = Live();
        c.run(program);
        EXPECT_EQ(Came(before), c.built);
    }
}
