/*
 * Drives the table print commands through a real main window and checks what reaches the printer.
 * SetUp creates the window after deleting the settings file and opens a set for it. It swaps menu
 * popups for a recorder and wires TablePrintCommands into the window's print button and shortcut.
 * It also gives the commands a fake viewer starter and a temporary program folder that holds an
 * empty Tiskomat file. Each test fills files with rows and selects one in the file tree. It then
 * prints by Ctrl+T, the button, a menu action or a direct call, and checks the popups, the viewer
 * starts and the text written to tisk.tmp.
 */
#include "recordsforms/TStitkyDialog.h"
#include "recordsforms/TablePrintCommands.h"

#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/PrintCommands.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/print/LabelPrintBuilder.h"
#include "support/AllRights.h"
#include "support/Cp1250Text.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "widgets/Mnemonics.h"
#include "widgets/TTiskForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

// QtGui's own entry for shortcuts (what QTest uses to press a key that is a shortcut).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace {

// Gives an empty string when the file cannot be opened, so a print file that was never written
// compares as empty instead of stopping the test.
std::string ReadPrintedFile(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// Replaces starting the print viewer: each call only appends its argument list and reports
// success, so tests count the starts and check the arguments without running a process.
class FakeStarter : public IViewerStarter {
public:
    bool StartDetached(const std::string &, const std::vector<std::string> &arguments, std::string &) override
    {
        starts.push_back(arguments);
        return true;
    }
    std::vector<std::vector<std::string>> starts;
};

// A Czech main window with the table print wired as the program wires it, a fake viewer
// start and a program folder of its own.
class TablePrintWindow : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // Deleting the settings file before the window is created keeps values stored by an
        // earlier run from changing the window; TearDown deletes it again.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form = std::make_unique<TMainForm>();
        form->resize(1000, 600);
        form->SetFileTreeUser(AllRights());
        form->SetOpenSet(ShopSet("ECR 904F"));
        form->BuildFileTree();
        // Popups never open a real menu; the hook records the menu's object name and the global
        // point, so tests can check which menu would appear and where without a blocking menu
        // loop.
        form->SetMenuPopupForTesting([this](QMenu *menu, const QPoint &at) {
            popups.push_back(menu->objectName().toStdString());
            popupAt = at;
        });
        print = new TablePrintCommands(*form, *form, form.get(), form->DataGrid());
        // The window reaches printing only through these two callbacks, so the button, Ctrl+T and
        // the PLU menu items all end in this TablePrintCommands object.
        form->SetPrintCommands([this] { print->PrintTable(); }, [this] { print->TiskPLU2MenuClick(); });
        print->SetViewerStarterForTesting(&starter);
        PrintEnvironment env;
        // Program and cache folders both lie inside the temporary directory; Variable answers an
        // empty string for every name.
        env.ProgramFolder = (dir.path() + QStringLiteral("/program/")).toStdString();
        env.ExecutableFolder = env.ProgramFolder;
        env.CacheFolder = (dir.path() + QStringLiteral("/cache/")).toStdString();
        env.Variable = [](const char *) { return std::string(); };
        QDir().mkpath(QString::fromStdString(env.ProgramFolder));
        // An empty file named Tiskomat in the program folder is all the print needs to find its
        // viewer; NoViewerNoShownFileNoPrint deletes it to get the warning instead.
        QFile viewer(QString::fromStdString(env.ProgramFolder + "Tiskomat"));
        viewer.open(QIODevice::WriteOnly);
        viewer.close();
        printFile = env.ProgramFolder + "tisk.tmp";
        print->SetEnvironmentForTesting(env);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    TSoubor &File(int number) { return *form->GetSoubor(number); }
    // Appends rows numbered 1 to rows in column 0; only file 3 also gets a barcode, a name and a
    // price. For i = 2 that is "85940000000" + "12" = "8594000000012", Cp("Rohlík^") + "2" and 100
    // * 2 + 90 = "290".
    void Fill(int number, int rows)
    {
        TSoubor &file = File(number);
        for (int i = 1; i <= rows; ++i) {
            TRadek &row = file.AddRow(-1, std::string());
            row.SetCell(0, std::to_string(i));
            if (number == 3) {
                row.SetCell(1, "85940000000" + std::to_string(10 + i));
                row.SetCell(2, Cp("Rohlík^") + std::to_string(i));
                row.SetCell(3, std::to_string(100 * i + 90));
            }
        }
    }
    // Selecting the node and processing events lets the window show the file; the assertion
    // records a failure when another file, or none, is shown.
    void Show(int number)
    {
        form->FileTree().SelectFileNode(number);
        QApplication::processEvents();
        ASSERT_EQ(form->ShownFile(), &File(number));
    }
    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    // Makes the form the active window, then sends Ctrl+T as a shortcut override to the focused
    // widget, or to the form when nothing has focus. Processing events afterwards lets the
    // triggered action run before the test checks anything.
    void CtrlT()
    {
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        QApplication::processEvents();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        qt_sendShortcutOverrideEvent(target, 0, Qt::Key_T, Qt::ControlModifier, QStringLiteral("\x14"), false,
                                     1);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    TablePrintCommands *print = nullptr;
    FakeStarter starter;
    std::string printFile;
    std::vector<std::string> popups;
    QPoint popupAt;
};

} // namespace

TEST_F(TablePrintWindow, CtrlTOnThePluTablePopsTheMenuBelowThePrintButton)
{
    // On the PLU file (3) Ctrl+T only opens the print menu; a list or labels come from its two
    // items.
    Fill(3, 3);
    Show(3);
    EXPECT_EQ(Action("TiskMenu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    ASSERT_TRUE(Action("TiskMenu")->isEnabled());
    EXPECT_TRUE(form->grab().save(ScreenshotPath("main-plu-print-button.png")));
    CtrlT();
    ASSERT_EQ(popups, std::vector<std::string>{"TiskPLUMenu"});
    auto *button = form->findChild<QToolButton *>(QStringLiteral("TiskButton"));
    // The menu is placed at the button's bottom-left corner in global coordinates, which is
    // mapToGlobal of (0, button height).
    EXPECT_EQ(popupAt, button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_TRUE(starter.starts.empty());
    auto *menu = form->findChild<QMenu *>(QStringLiteral("TiskPLUMenu"));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(widgets::WithoutMnemonic(menu->actions()[0]->text()), QStringLiteral("Seznam"));
    EXPECT_EQ(widgets::WithoutMnemonic(menu->actions()[1]->text()), QString::fromUtf8("Štítky"));

    // The list: the PLU table in landscape, its number column fixed.
    Action("TiskPLU1Menu")->trigger();
    ASSERT_EQ(starter.starts.size(), 1u);
    // The viewer is started with the word FILE and the path of the print file.
    EXPECT_EQ(starter.starts[0], (std::vector<std::string>{"FILE", printFile}));
    const std::string text = ReadPrintedFile(printFile);
    // rfind with position 0 finds a match only at the start, so a result of 0 means the text
    // begins with that prefix.
    EXPECT_EQ(text.rfind("TSKS1\r\nPH\r\n[VIT-Manager - ", 0), 0u) << text;
    EXPECT_NE(text.find("[[[TB2W100H[RCWMIN,"), std::string::npos) << text;
    EXPECT_NE(text.find("[D[1][8594000000011][" + Cp("Rohlík 1") + "]"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n[[2][8594000000012][" + Cp("Rohlík 2") + "]"), std::string::npos) << text;
}

TEST_F(TablePrintWindow, CtrlTOnAnotherTablePrintsAtOnceAndTheButtonDoesTheSame)
{
    Fill(1, 2);
    // File 1 has no print menu, so Ctrl+T prints straight away; a click on the button afterwards
    // starts the viewer a second time.
    Show(1);
    CtrlT();
    EXPECT_TRUE(popups.empty());
    ASSERT_EQ(starter.starts.size(), 1u);
    const std::string text = ReadPrintedFile(printFile);
    EXPECT_EQ(text.rfind("TSKS1\r\nPV\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("[[~+04B~" + File(1).Name + "]]"), std::string::npos);
    form->findChild<QToolButton *>(QStringLiteral("TiskButton"))->click();
    EXPECT_EQ(starter.starts.size(), 2u);
}

TEST_F(TablePrintWindow, TheGridAsShownIsWhatPrints)
{
    Fill(3, 2);
    Show(3);
    QTableView *grid = form->DataGrid();
    // Widths are set by hand so the percentages in the print are known: a 50-pixel row header, 200
    // pixels for grid column 0 and 0 for every other column.
    grid->verticalHeader()->setFixedWidth(50);
    grid->setColumnWidth(0, 200);
    for (int c = 1; c < grid->model()->columnCount(); ++c)
        grid->setColumnWidth(c, 0);
    print->PrintTable();
    const std::string text = ReadPrintedFile(printFile);
    // 200 of 250 pixels for grid column 1: 80 per cent; every 0-pixel column "000".
    auto align = [this](int c) { return File(3).GetColumn(c)->Type == TSloupec::TypeText ? "LCW" : "RCW"; };
    // The header column is always MIN and the first grid column gets 080; text columns are aligned
    // LCW and all others RCW.
    std::string columns = std::string("[[[TB2W100H[") + align(0) + "MIN," + align(1) + "080";
    for (int c = 2; c < File(3).ColumnCount(); ++c)
        columns += std::string(",") + align(c) + "000";
    EXPECT_NE(text.find(columns + "]\r\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find("[H0[~I~" + File(3).GetColumn(0)->Caption + "][~I~" + File(3).GetColumn(1)->Caption + "]"),
        std::string::npos)
        << text;
}

TEST_F(TablePrintWindow, ProgressWindowOnlyAboveTwoHundredFiftyRows)
{
    for (int rows : {250, 251}) {
        SCOPED_TRACE(rows);
        // The loop reuses file 1 and Fill only appends, so the rows are cleared first to get
        // exactly 250, then 251.
        File(1).ClearRows();
        Fill(1, rows);
        Show(1);
        form->findChild<QToolButton *>(QStringLiteral("TiskButton"))->click();
        // Only 251 rows show the progress window. Either way it ends hidden with no override
        // cursor, and the bar's maximum still equals the row count.
        EXPECT_EQ(print->ProgressWasShown(), rows > 250);
        EXPECT_FALSE(print->TiskForm().isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(print->TiskForm().ProgressBar()->maximum(), rows);
    }
    EXPECT_EQ(starter.starts.size(), 2u);
    EXPECT_TRUE(form->AutoClosureAllowed() || form->AutoClosures().Entries.empty());
}

TEST_F(TablePrintWindow, NoViewerNoShownFileNoPrint)
{
    Fill(1, 2);
    Show(1);
    // Without the viewer file the print warns once, starts nothing and writes no tisk.tmp.
    QFile::remove(QDir(dir.path()).filePath(QStringLiteral("program/Tiskomat")));
    {
        ScriptedMessages messages;
        print->PrintTable();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].title, QStringLiteral("Tisk"));
        EXPECT_EQ(messages.asked[0].text, QString::fromUtf8("Nemohu najít soubor Tiskomat."));
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    }
    EXPECT_TRUE(starter.starts.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(printFile)));

    ScriptedMessages messages;
    // With no file shown, the direct calls, the label entry and the window's print menu entry all
    // do nothing and ask nothing.
    form->BuildFileTree(); // no table shown any more
    ASSERT_EQ(form->ShownFile(), nullptr);
    print->PrintTable();
    print->TiskPLU2MenuClick();
    form->Print().TiskMenuClick();
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_TRUE(popups.empty());
}

TEST_F(TablePrintWindow, LabelPrintAsksTheDialogStoresTheGeometryAndPrints)
{
    // Without records nothing happens.
    Show(3);
    int dialogs = 0;
    // The comma expression counts the call and then returns Rejected; with no rows the dialog is
    // never asked.
    print->SetDialogRunnerForTesting([&](TStitkyDialog &) { return ++dialogs, int(QDialog::Rejected); });
    Action("TiskPLU2Menu")->trigger();
    EXPECT_EQ(dialogs, 0);

    Fill(3, 3);
    Show(3);
    // These stored values show up in the dialog: Across reads 3, and 3 rows on 3 labels across
    // give 3 labels on 1 page.
    platform::Registry().WriteString("StitkyPLUSirka", "3");
    platform::Registry().WriteString("StitkyPLUVyska", "8");
    platform::Registry().WriteString("StitkyPLUChybi", "1");
    // Cancel: nothing stored, nothing printed.
    print->SetDialogRunnerForTesting([&](TStitkyDialog &d) {
        ++dialogs;
        EXPECT_EQ(d.ItemCount(), 3);
        EXPECT_EQ(d.Edit(LabelDialogRules::Copies)->text(), QStringLiteral("1"));
        EXPECT_EQ(d.Edit(LabelDialogRules::Across)->text(), QStringLiteral("3"));
        EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("StitkuLabel"))->text(), QStringLiteral("3"));
        EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("StranekLabel"))->text(), QStringLiteral("1"));
        d.Edit(LabelDialogRules::Top)->setText(QStringLiteral("9"));
        return int(QDialog::Rejected);
    });
    Action("TiskPLU2Menu")->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(platform::Registry().ReadString("StitkyPLUHorni", "0"), "0");
    EXPECT_TRUE(starter.starts.empty());

    print->SetDialogRunnerForTesting([&](TStitkyDialog &d) {
        d.Edit(LabelDialogRules::Top)->setText(QStringLiteral("7"));
        // Clicking OK inside the runner sets the dialog's result to Accepted, which is what the
        // runner returns; Top 7 is then stored.
        d.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        return d.result();
    });
    Action("TiskPLU2Menu")->trigger();
    EXPECT_EQ(platform::Registry().ReadString("StitkyPLUHorni"), "7");
    ASSERT_EQ(starter.starts.size(), 1u);
    // The expected file is built from the same geometry: Missing 1 from StitkyPLUChybi, Across 3
    // from StitkyPLUSirka, Down 8 from StitkyPLUVyska and Top 7 from the dialog.
    LabelSheet sheet;
    sheet.Missing = 1;
    sheet.Across = 3;
    sheet.Down = 8;
    sheet.Top = 7;
    EXPECT_EQ(ReadPrintedFile(printFile), LabelPrintBuilder::Build(File(3), sheet).FileBytes());
    // These are deleted so the stored geometry does not carry over into later tests.
    for (const char *name : {"StitkyPLUChybi", "StitkyPLUSirka", "StitkyPLUVyska", "StitkyPLUHorni"})
        platform::Registry().DeleteValue(name);
}
