// The print commands against a stand-in of the main window: only its closure bracket, the shown
// file and a grid.
#include "recordsforms/GridSnapshotFromView.h"
#include "recordsforms/TablePrintCommands.h"

#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportTableModel.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubor.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/closures/IClosureBracket.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Plays the main window in both roles. It counts how often automatic closure is suspended and
// resumed, so a test can check that each print is bracketed. Communication is always free, there
// is no open set, and ShownFile returns whatever the test puts in shown, where null means no file
// is shown.
class FakeServices : public IClosureBracket, public IOpenFileSet {
public:
    void SuspendAutoClosure() override { ++suspends; }
    void ResumeAutoClosure() override { ++resumes; }
    bool CheckCommunicationFree() override { return true; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
    TSoubory *OpenSet() const override { return nullptr; }
    TSoubor *ShownFile() override { return shown; }
    void ShowFile() override {}

    TSoubor *shown = nullptr;
    int suspends = 0;
    int resumes = 0;
};

// Counts viewer starts and reports success without starting any process.
class CountingStarter : public IViewerStarter {
public:
    bool StartDetached(const std::string &, const std::vector<std::string> &, std::string &) override
    {
        ++starts;
        return true;
    }
    int starts = 0;
};

// A file that cannot be opened reads as an empty string, so a missing print file just makes the
// finds fail.
std::string Read(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

class PrintCommandsServices : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // The grid is a child of owner, and services serves as both the closure bracket and the
        // open file set.
        grid = new QTableView(&owner);
        commands = new TablePrintCommands(services, services, &owner, grid);
        commands->SetViewerStarterForTesting(&starter);
        PrintEnvironment env;
        // Both folders point at the temporary directory, and Variable answers an empty string for
        // every name, so no environment variable steers the print.
        env.ProgramFolder = dir.path().toStdString() + "/";
        env.ExecutableFolder = env.ProgramFolder;
        env.Variable = [](const char *) { return std::string(); };
        // An empty Tiskomat file in the program folder is what lets a print go ahead; the first
        // test removes it to see the print refused.
        QFile viewer(dir.filePath(QStringLiteral("Tiskomat")));
        viewer.open(QIODevice::WriteOnly);
        viewer.close();
        printFile = env.ProgramFolder + "tisk.tmp";
        commands->SetEnvironmentForTesting(env);
        report.Number = 74;
        report.Name = "Hodiny";
    }

    QTemporaryDir dir;
    QWidget owner;
    QTableView *grid = nullptr;
    TablePrintCommands *commands = nullptr;
    FakeServices services;
    CountingStarter starter;
    std::string printFile;
    TSoubor report;
    ReportTableModel reportModel;
};

} // namespace

TEST_F(PrintCommandsServices, AReportGridPrintsWithoutFixedRowsInsideTheClosureBracket)
{
    // Three columns, a header row and one data row; the cell "1^2" comes out as "1 2" in the
    // printed text.
    reportModel.SetRows(3, {{"~LHodina", Cp("Počet"), Cp("Tržba")}, {"08:00", "1^2", "10,00"}});
    grid->setModel(&reportModel);
    // With the vertical header hidden, no header width is added, so the widths are just the three
    // 50s; in the register test, the header's 30 becomes the first width.
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    for (int c = 0; c < 3; ++c)
        grid->setColumnWidth(c, 50);
    services.shown = &report;

    const GridSnapshot snapshot = GridSnapshotFromView(*grid, report);
    EXPECT_EQ(snapshot.FixedRows, 0);
    EXPECT_EQ(snapshot.FixedColumns, 0);
    EXPECT_EQ(snapshot.TextColumns, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(snapshot.Widths, (std::vector<int>{50, 50, 50}));

    // One print starts the viewer once and suspends and resumes automatic closure once each.
    commands->PrintTable();
    EXPECT_EQ(starter.starts, 1);
    EXPECT_EQ(services.suspends, 1);
    EXPECT_EQ(services.resumes, 1);
    const std::string text = Read(printFile);
    // The header row prints as the table's first row rather than as fixed rows, and the data row
    // and the closing brackets follow it.
    EXPECT_NE(text.find("[[[TB0W100[LCWMIN,RCWMIN,RCWMIN,LCWMAX000]\r\n[[~E02~Hodina][~E02~" + Cp("Počet")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[[08:00][1 2][10,00][]]\r\n]]]\r\n]\r\n"), std::string::npos) << text;

    // Refused for want of a viewer: the bracket still closes.
    QFile::remove(dir.filePath(QStringLiteral("Tiskomat")));
    // ScriptedMessages records what the refused print asks; exactly one message is expected.
    ScriptedMessages messages;
    commands->PrintTable();
    EXPECT_EQ(messages.asked.size(), 1u);
    // The counts rise to 2 even though the print was refused, and the starter is not called again.
    EXPECT_EQ(services.suspends, 2);
    EXPECT_EQ(services.resumes, 2);
    EXPECT_EQ(starter.starts, 1);
}

TEST_F(PrintCommandsServices, ARegisterGridGivesItsTitleRowAndFixedColumn)
{
    TSoubor file;
    file.Number = 5;
    file.Name = "Skupiny";
    // The file's single fixed column becomes the snapshot's fixed column, and the captions give it
    // one fixed title row.
    file.FixedColumns = 1;
    file.AddColumn(TSloupec::TypeBcd, 2).Caption = Cp("Č.");
    file.AddColumn(TSloupec::TypeText, 12).Caption = Cp("Název");
    file.AddRow(-1, "1|" + Cp("Pe^čivo") + "|");
    file.AddRow(-1, "2|Maso|");
    RegisterFileModel model;
    model.Reset(&file, nullptr);
    grid->setModel(&model);
    // The vertical header's fixed 30 and column 0's 90 are the snapshot's two widths.
    grid->verticalHeader()->setFixedWidth(30);
    grid->setColumnWidth(0, 90);
    const GridSnapshot snapshot = GridSnapshotFromView(*grid, file);
    EXPECT_EQ(snapshot.FixedRows, 1);
    EXPECT_EQ(snapshot.FixedColumns, 1);
    EXPECT_EQ(snapshot.FileColumns, 2);
    EXPECT_EQ(snapshot.Widths, (std::vector<int>{30, 90}));
    EXPECT_EQ(snapshot.TextColumns, (std::vector<bool>{false, true}));
    // Three rows: the captions, then the two file rows with their text kept as is.
    ASSERT_EQ(snapshot.Cells.size(), 3u);
    EXPECT_EQ(snapshot.Cells[0], (std::vector<std::string>{Cp("Č."), Cp("Název")}));
    EXPECT_EQ(snapshot.Cells[1], (std::vector<std::string>{"1", Cp("Pe^čivo")}));
    EXPECT_EQ(snapshot.Cells[2], (std::vector<std::string>{"2", "Maso"}));

    // Without a shown file nothing is printed and nothing bracketed.
    commands->PrintTable();
    // shown is still null here, so neither the table print nor the label print starts a viewer or
    // suspends automatic closure.
    commands->TiskPLU2MenuClick();
    EXPECT_EQ(starter.starts, 0);
    EXPECT_EQ(services.suspends, 0);
}
