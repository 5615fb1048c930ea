// The table editor's row, clipboard, find and sort commands over a small PLU table, without a
// window: the host is answered here and keeps what the commands asked of it.

#include "mainwindow/EditDialogs.h"
#include "mainwindow/table/GridClipboardCommands.h"
#include "mainwindow/table/GridEditCommands.h"
#include "mainwindow/table/GridFindCommands.h"
#include "mainwindow/table/GridRowCommands.h"
#include "mainwindow/table/GridSortCommands.h"
#include "mainwindow/table/IGridHost.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/IProgressDisplay.h"
#include "records/IUserMessages.h"
#include "records/closures/IClosureBracket.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Command = IGridHost::Command;

// The main window's part as the commands see it: a set with one file shown in a model, the
// cursor and selection the test sets, and a record of everything asked.
class FakeGridHost : public IGridHost,
                     public IOpenFileSet,
                     public IClosureBracket,
                     public IProgressDisplay,
                     public IUserMessages {
public:
    // Takes ownership of the set, picks the shown file by number and shows it in the model; the
    // commands listed below start enabled, and any other command is absent from the map until
    // something enables or disables it.
    FakeGridHost(std::unique_ptr<TSoubory> openSet, int fileNumber) : set(std::move(openSet))
    {
        file = set->GetSoubor(fileNumber);
        model.Reset(file, set.get());
        // Cleared so each case starts unmarked and Modified reflects only the commands under test.
        set->Modified = false;
        for (Command c : {Command::Insert, Command::Copy, Command::Paste, Command::Clear, Command::FindNext,
                          Command::Bold})
            enabled[c] = true;
    }

    // IGridHost
    IOpenFileSet &Files() override { return *this; }
    // The host answers all four roles itself, so every counter below sees calls from every part.
    IClosureBracket &Closures() override { return *this; }
    IProgressDisplay &Progress() override { return *this; }
    IUserMessages &Messages() override { return *this; }
    RegisterFileModel &Model() override { return model; }
    bool ShowsReport() const override { return report; }
    GridCoordinates::Cell CurrentCell() const override { return cursor; }
    // GridRect is {left column, top row, right column, bottom row}; without a set selection it is
    // the cursor's single cell, e.g. cursor {1, 2} gives {2, 1, 2, 1}.
    GridRect Selection() const override
    {
        return selection ? *selection : GridRect{cursor.Column, cursor.Row, cursor.Column, cursor.Row};
    }
    // Moves the cursor and logs the cell as (row, column), which the find cases compare with
    // make_pair(row, column).
    void SelectCell(int gridRow, int gridColumn) override
    {
        cursor = {gridRow, gridColumn};
        selected.push_back({gridRow, gridColumn});
    }
    void AutoSizeColumn(int) override {}
    // at() throws std::out_of_range for a command never entered, rather than reading it as false.
    bool Enabled(Command command) const override { return enabled.at(command); }
    void Enable(Command command, bool on) override { enabled[command] = on; }
    void ClipboardChanged() override { ++clipboardChanges; }
    void ShowStatus(const std::string &) override {}
    void PopupMenu(QMenu &menu, const QPoint &) override { popups.push_back(menu.objectName().toStdString()); }
    QPoint SortChoicePoint() const override { return {}; }
    QWidget *DialogParent() override { return nullptr; }
    // Runs the command with no catch, so an exception from a command fails the test.
    void RunCommand(const std::function<void()> &command) override { command(); }
    // IOpenFileSet
    TSoubory *OpenSet() const override { return set.get(); }
    TSoubor *ShownFile() override { return file; }
    // Counts the show and resets the model over the file, so the model reflects rows the command
    // changed.
    void ShowFile() override
    {
        ++shownFiles;
        model.Reset(file, set.get());
    }
    // IClosureBracket
    void SuspendAutoClosure() override { ++suspends; }
    void ResumeAutoClosure() override { ++resumes; }
    bool CheckCommunicationFree() override { return true; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
    // IProgressDisplay
    void BeginProgress(const std::string &, int) override { ++progressDepth; }
    void SetProgress(int) override {}
    // The depth goes up on each begin and down on each end; 0 afterwards means every begin was
    // matched.
    void EndProgress() override { --progressDepth; }
    void SetBusyCursor(bool) override {}
    // IUserMessages
    bool Ask(Title, const std::string &) override { return false; }
    // Keeps icon and text of each message; Ask above always declines, so any question a command
    // asks is answered no.
    void Show(Icon icon, Title, const std::string &text) override { shown.push_back({icon, text}); }

    // Column 2 (the names) of every record.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // Records are 0-based while grid rows start at 1, so record 0 (ALFA) is grid row 1.
        for (int r = 0; r < file->RowCount(); ++r)
            names.push_back(file->Row(r).GetCell(2));
        return names;
    }

    std::unique_ptr<TSoubory> set;
    TSoubor *file = nullptr;
    RegisterFileModel model;
    bool report = false;
    // Grid row 1, column 2: ALFA's name.
    GridCoordinates::Cell cursor{1, 2};
    // Empty means the selection is the cursor's cell.
    std::optional<GridRect> selection;
    std::map<Command, bool> enabled;
    int clipboardChanges = 0;
    std::vector<std::pair<int, int>> selected;
    std::vector<std::string> popups;
    struct Message {
        Icon icon;
        std::string text;
    };
    std::vector<Message> shown;
    int editorCloses = 0;
    // The cell editor's close as the table editor gives it to its commands.
    CellEditorClose EditorClose()
    {
        // Counts each close and reports it as done, so the command goes on.
        return [this] {
            ++editorCloses;
            return true;
        };
    }
    int shownFiles = 0;
    int suspends = 0;
    int resumes = 0;
    int progressDepth = 0;
};

// An English ECR 904F set with three PLU: ALFA, BETA and GAMA (grid rows 1..3, names in column 2).
class GridCommandsTest : public ::testing::Test {
protected:
    // File 3 is the PLU file of this set.
    GridCommandsTest() : host(PluSet(), 3) {}

    // Empties file 3 and appends three records whose cells are the number, the code (the key
    // column, 101..103) and the name; they become records 0..2.
    static std::unique_ptr<TSoubory> PluSet()
    {
        auto set = ShopSet("ECR 904F");
        TSoubor *plu = set->GetSoubor(3);
        plu->ClearRows();
        plu->AddRow(-1, "1|101|ALFA|");
        plu->AddRow(-1, "2|102|BETA|");
        plu->AddRow(-1, "3|103|GAMA|");
        return set;
    }
    // Answers the next modal dialog of type D.
    template <typename D> static void AnswerDialog(std::function<void(D &)> fill)
    {
        QTimer::singleShot(0, [fill] {
            if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget()))
                fill(*dialog);
        });
    }

    // Declared before host, so the language is in force while the host's set is built.
    LanguageScope english{27000};
    FakeGridHost host;
};

using Names = std::vector<std::string>;

// cursorRow is a grid row (4 is the empty row under the three records); names and changed give the
// file's names and the set's mark after run.
struct RowCase {
    const char *name;
    int cursorRow;
    std::optional<GridRect> selection;
    std::function<void(GridRowCommands &)> run;
    Names names; // after the command
    bool changed;
};

TEST_F(GridCommandsTest, RowCommandsChangeTheFileMarkTheSetAndShowItOnlyWhenSomethingMoved)
{
    const Names before{"ALFA", "BETA", "GAMA"};
    // For example "remove the selected rows" uses GridRect{2, 1, 2, 2}, column 2 of grid rows 1
    // and 2, so ALFA and BETA go and GAMA stays.
    const std::vector<RowCase> cases{
        {"insert after the cursor", 1, {}, [](GridRowCommands &c) { c.VlozitButtonClick(); },
         {"ALFA", "", "BETA", "GAMA"}, true},
        {"insert on the empty row appends", 4, {}, [](GridRowCommands &c) { c.VlozitButtonClick(); },
         {"ALFA", "BETA", "GAMA", ""}, true},
        {"up from the second row", 2, {}, [](GridRowCommands &c) { c.NahoruButtonClick(); },
         {"BETA", "ALFA", "GAMA"}, true},
        {"up from the first row", 1, {}, [](GridRowCommands &c) { c.NahoruButtonClick(); }, before, false},
        {"down from the first row", 1, {}, [](GridRowCommands &c) { c.DoluButtonClick(); },
         {"BETA", "ALFA", "GAMA"}, true},
        {"down from the last record", 3, {}, [](GridRowCommands &c) { c.DoluButtonClick(); }, before, false},
        {"remove the selected rows", 1, GridRect{2, 1, 2, 2}, [](GridRowCommands &c) { c.OdebratButtonClick(); },
         {"GAMA"}, true},
        {"remove the cursor's row", 2, {}, [](GridRowCommands &c) { c.OdebratButtonClick(); }, {"ALFA", "GAMA"},
         true},
        {"remove the empty row", 4, {}, [](GridRowCommands &c) { c.OdebratButtonClick(); }, before, false},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per case, so no case sees rows moved by another.
        FakeGridHost fresh(PluSet(), 3);
        fresh.cursor = {c.cursorRow, 2};
        fresh.selection = c.selection;
        GridRowCommands commands(fresh, fresh.EditorClose());
        c.run(commands);
        EXPECT_EQ(fresh.Names(), c.names);
        // shownFiles must be 1 exactly when the file changed.
        EXPECT_EQ(fresh.set->Modified, c.changed);
        EXPECT_EQ(fresh.shownFiles, c.changed ? 1 : 0);
        // The edit is closed once even when nothing moves, e.g. up from the first row.
        EXPECT_EQ(fresh.editorCloses, 1) << "an open edit ends first";
    }
}

TEST_F(GridCommandsTest, RowCommandsWithoutAShownFileDoNothing)
{
    // With no shown file, none of the commands closes the editor, shows a file or marks the set.
    host.file = nullptr;
    GridRowCommands commands(host, host.EditorClose());
    commands.VlozitButtonClick();
    commands.NahoruButtonClick();
    commands.DoluButtonClick();
    commands.OdebratButtonClick();
    commands.GenPLUMenuClick();
    EXPECT_EQ(host.editorCloses, 0);
    EXPECT_EQ(host.shownFiles, 0);
    EXPECT_FALSE(host.set->Modified);
}

TEST_F(GridCommandsTest, GeneratedPluStopAtTheMaximumAndSayHowManyWereAdded)
{
    // Three records under a maximum of five leave room for two, so of the numbers 1..9 only 1 and
    // 2 are added, in records 3 and 4.
    host.file->MaxRows = 5;
    GridRowCommands commands(host, host.EditorClose());
    AnswerDialog<TGenPLUDialog>([](TGenPLUDialog &dialog) {
        dialog.CisloOdEdit->setText(QStringLiteral("1"));
        dialog.CisloDoEdit->setText(QStringLiteral("9"));
        dialog.OKButton->click();
    });
    commands.GenPLUMenuClick();
    ASSERT_EQ(host.file->RowCount(), 5);
    EXPECT_EQ(host.file->Row(3).GetCell(1), "1");
    EXPECT_EQ(host.file->Row(4).GetCell(1), "2");
    EXPECT_TRUE(host.set->Modified);
    // Progress, closure suspension and resumption each balance even though fewer numbers were
    // added than asked.
    EXPECT_EQ(host.progressDepth, 0) << "the progress ends";
    EXPECT_EQ(host.suspends, 1);
    EXPECT_EQ(host.resumes, 1);
    ASSERT_EQ(host.shown.size(), 1u);
    // The single message names the count added, 2.
    EXPECT_NE(host.shown[0].text.find('2'), std::string::npos) << "two of the five numbers up to the maximum fit";

    // Cancelled: nothing added, nothing said.
    host.shown.clear();
    host.set->Modified = false;
    // Cancelling leaves the row count at 5, the mark off and no message.
    AnswerDialog<TGenPLUDialog>([](TGenPLUDialog &dialog) { dialog.StornoButton->click(); });
    commands.GenPLUMenuClick();
    EXPECT_EQ(host.file->RowCount(), 5);
    EXPECT_FALSE(host.set->Modified);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(GridCommandsTest, CopyKeepsTheBlockCutClearsItAndPasteTilesItOverTheSelection)
{
    GridClipboardCommands clipboard(host, host.EditorClose());
    EXPECT_TRUE(clipboard.Cells().IsEmpty());
    host.enabled[Command::Paste] = false;

    // A block one cell wide and two high.
    host.selection = GridRect{2, 1, 2, 2}; // ALFA, BETA
    clipboard.CopyMenuClick();
    EXPECT_EQ(clipboard.Cells().Width(), 1);
    EXPECT_EQ(clipboard.Cells().Height(), 2);
    EXPECT_EQ(host.clipboardChanges, 1) << "what follows the clipboard (paste) hears of the copy";
    EXPECT_FALSE(host.set->Modified) << "a copy changes nothing";

    // The two-high block fills the two-row target exactly once.
    host.selection = GridRect{2, 2, 2, 3}; // BETA, GAMA := ALFA, BETA
    clipboard.PasteMenuClick();
    EXPECT_EQ(host.Names(), (Names{"ALFA", "ALFA", "BETA"}));
    EXPECT_TRUE(host.set->Modified);
    // One editor close over both the copy and the paste.
    EXPECT_EQ(host.editorCloses, 1);

    host.set->Modified = false;
    host.selection = GridRect{2, 1, 2, 1};
    // Cut keeps ALFA on the clipboard, clears record 0's name and marks the set.
    clipboard.CutMenuClick();
    EXPECT_EQ(clipboard.Cells().Height(), 1);
    EXPECT_EQ(clipboard.Cells().At(0, 0), "ALFA");
    EXPECT_EQ(host.file->Row(0).GetCell(2), "") << "cut leaves the column's default";
    EXPECT_TRUE(host.set->Modified);

    host.set->Modified = false;
    host.selection = GridRect{2, 2, 2, 3};
    // While Clear is disabled VymazatMenuClick changes nothing; once enabled it empties both
    // selected names.
    host.enabled[Command::Clear] = false;
    clipboard.VymazatMenuClick();
    EXPECT_EQ(host.Names(), (Names{"", "ALFA", "BETA"})) << "clear waits for its command to be enabled";
    host.enabled[Command::Clear] = true;
    clipboard.VymazatMenuClick();
    EXPECT_EQ(host.Names(), (Names{"", "", ""}));
    EXPECT_TRUE(host.set->Modified);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(GridCommandsTest, PasteRefusesABlockThatDoesNotTileAndTextsHoldingTheSeparator)
{
    GridClipboardCommands clipboard(host, host.EditorClose());
    // Columns 1..2 of grid rows 1..2, a 2x2 block.
    host.selection = GridRect{1, 1, 2, 2};
    clipboard.CopyMenuClick();

    // The target is two wide but one high, which a two-high block cannot fill, so the warning
    // names the block size 2x2 and nothing changes.
    host.selection = GridRect{1, 3, 2, 3};
    clipboard.PasteMenuClick();
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].icon, IUserMessages::Icon::Warning);
    EXPECT_EQ(host.shown[0].text, LoadLangString(81) + " 2x2.\n\n" + LoadLangString(82));
    EXPECT_FALSE(host.set->Modified);

    // A copied text that holds the set's separator stays out; the box counts it.
    host.shown.clear();
    // With ';' as the separator a copied "A;B" is not written; pasting it over two rows skips both
    // cells and the message counts them as (2).
    host.set->Separator = ';';
    host.file->Row(0).SetCell(2, "A;B");
    host.selection = GridRect{2, 1, 2, 1};
    clipboard.CopyMenuClick();
    host.selection = GridRect{2, 2, 2, 3};
    clipboard.PasteMenuClick();
    EXPECT_EQ(host.Names(), (Names{"A;B", "BETA", "GAMA"}));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_NE(host.shown[0].text.find("(2)"), std::string::npos) << host.shown[0].text;
}

TEST_F(GridCommandsTest, ClipboardLeavesReportsAndReadOnlyFilesAlone)
{
    GridClipboardCommands clipboard(host, host.EditorClose());
    // In a report, copy and cut leave the clipboard empty and do not notify.
    host.report = true;
    clipboard.CopyMenuClick();
    clipboard.CutMenuClick();
    EXPECT_TRUE(clipboard.Cells().IsEmpty());
    EXPECT_EQ(host.clipboardChanges, 0);

    host.report = false;
    // A file that is not editable still gives up its cells to copy, but paste and VymazatMenuClick
    // leave it as it was.
    host.file->Editable = false;
    host.selection = GridRect{2, 1, 2, 1};
    clipboard.CopyMenuClick();
    EXPECT_EQ(host.clipboardChanges, 1) << "a file that is not editable may be copied from";
    host.selection = GridRect{2, 2, 2, 2};
    clipboard.PasteMenuClick();
    clipboard.VymazatMenuClick();
    EXPECT_EQ(host.Names(), (Names{"ALFA", "BETA", "GAMA"}));
    EXPECT_FALSE(host.set->Modified);
}

TEST_F(GridCommandsTest, FindSelectsEachMatchThenSaysTheEndAndDisablesFindNext)
{
    GridFindCommands find(host);
    // Starting with find-next disabled shows that a successful find turns it on.
    host.enabled[Command::FindNext] = false;
    // The cursor is on grid row 3, column 1, yet the first match is ALFA in grid row 1: the search
    // starts at the top and ignores case.
    host.cursor = {3, 1};
    AnswerDialog<THledatDialog>([](THledatDialog &dialog) {
        dialog.HledatEdit->setText(QStringLiteral("a"));
        dialog.OKButton->click();
    });
    find.HledatMenuClick();
    ASSERT_EQ(host.selected.size(), 1u);
    EXPECT_EQ(host.selected[0], std::make_pair(1, 2)) << "from the first row, case ignored";
    EXPECT_TRUE(host.enabled[Command::FindNext]);
    // Each find-next takes the next match down: BETA in row 2, then GAMA in row 3.
    find.HledatDalsiMenuClick();
    find.HledatDalsiMenuClick();
    ASSERT_EQ(host.selected.size(), 3u);
    EXPECT_EQ(host.selected[1], std::make_pair(2, 2));
    EXPECT_EQ(host.selected[2], std::make_pair(3, 2));
    EXPECT_TRUE(host.shown.empty());
    // No match is left: nothing new is selected, find-next turns off and an information message
    // quotes the search text.
    find.HledatDalsiMenuClick();
    EXPECT_EQ(host.selected.size(), 3u);
    EXPECT_FALSE(host.enabled[Command::FindNext]);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].icon, IUserMessages::Icon::Information);
    EXPECT_NE(host.shown[0].text.find("\"a\""), std::string::npos) << host.shown[0].text;
    // Every suspension is matched by a resume.
    EXPECT_EQ(host.suspends, host.resumes);
}

TEST_F(GridCommandsTest, FindInAColumnWithCaseStaysInTheCursorsColumn)
{
    GridFindCommands find(host);
    // Record 1 (grid row 2) gets the lower-case name "beta".
    host.file->Row(1).SetCell(2, "beta");
    // With both of the dialog's checks set, the search keeps to column 2, the cursor's column.
    host.cursor = {1, 2};
    AnswerDialog<THledatDialog>([](THledatDialog &dialog) {
        dialog.HledatEdit->setText(QStringLiteral("be"));
        dialog.PismenaCheck->setChecked(true);
        dialog.SloupecCheck->setChecked(true);
        dialog.OKButton->click();
    });
    find.HledatMenuClick();
    ASSERT_EQ(host.selected.size(), 1u);
    // The first match is "beta" in grid row 2.
    EXPECT_EQ(host.selected[0], std::make_pair(2, 2));
    find.HledatDalsiMenuClick();
    EXPECT_EQ(host.selected.size(), 1u) << "\"BE\" of other rows does not match with case";
    EXPECT_FALSE(host.enabled[Command::FindNext]);
}

TEST_F(GridCommandsTest, SortOrdersTheShownFileOrAnyFileAndThePluButtonAsksTheColumn)
{
    // ALFA becomes ZETA so a sort by name moves record 0 to the end.
    host.file->Row(0).SetCell(2, "ZETA");
    QWidget panel;
    GridSortCommands sort(host, &panel, host.EditorClose());
    // Sorting by column 2 gives BETA, GAMA, ZETA; it closes the editor, marks the set, shows the
    // file once and brackets the work with one suspension and one resume.
    sort.SortCurrentFile(2);
    EXPECT_EQ(host.Names(), (Names{"BETA", "GAMA", "ZETA"}));
    EXPECT_TRUE(host.set->Modified);
    EXPECT_EQ(host.shownFiles, 1);
    EXPECT_EQ(host.editorCloses, 1);
    EXPECT_EQ(host.suspends, 1);
    EXPECT_EQ(host.resumes, 1);

    // By the key column (the code): back to 1, 2, 3.
    sort.TriditMenu1Click();
    // ZETA keeps code 101, so it leads, followed by BETA (102) and GAMA (103).
    EXPECT_EQ(host.Names(), (Names{"ZETA", "BETA", "GAMA"}));

    // The PLU sort button asks by which column; another file sorts at once.
    sort.SetriditButtonClick();
    EXPECT_EQ(host.popups, (std::vector<std::string>{"TriditMenu"}));
    // The choice menu for the PLU file has exactly two actions.
    EXPECT_EQ(sort.SortChoice().actions().size(), 2);
    sort.SortChoice().actions().at(1)->trigger();
    EXPECT_EQ(host.Names(), (Names{"BETA", "GAMA", "ZETA"})) << "the second choice sorts by name";

    TSoubor *other = nullptr;
    // Takes the first file numbered 1..99, other than PLU, that has a key column and is editable;
    // the loop stops as soon as one is found.
    for (int number = 1; number < 100 && other == nullptr; ++number)
        if (TSoubor *file = host.set->GetSoubor(number); file != nullptr && number != RegisterFile::Plu &&
                                                          file->KeyColumn >= 0 && file->Editable)
            other = file;
    ASSERT_NE(other, nullptr);
    host.file = other;
    host.shownFiles = 0;
    sort.SetriditButtonClick();
    // Still one popup: for this file the button sorted without asking.
    EXPECT_EQ(host.popups.size(), 1u);
    EXPECT_EQ(host.shownFiles, 1) << "sorted at once";

    // Without a shown file nothing happens; a file not shown sorts by its key without showing.
    host.file = nullptr;
    host.shownFiles = 0;
    sort.SetriditMenuClick();
    sort.SetriditButtonClick();
    // With no shown file, neither command shows anything.
    EXPECT_EQ(host.shownFiles, 0);
    TSoubor &plu = *host.set->GetSoubor(3);
    // Records now read BETA (102), GAMA (103), ZETA (101); giving BETA the code 999 sorts it to
    // the end as ZETA, GAMA, BETA, so record 2 holds 999.
    plu.Row(0).SetCell(1, "999");
    sort.SortFileByKey(plu);
    EXPECT_EQ(plu.Row(2).GetCell(1), "999");
    // Sorting a file by its key does not show it.
    EXPECT_EQ(host.shownFiles, 0);
}

// The grid's own keys reach the row and clipboard commands while their commands are enabled;
// an open editor, a report or no file leaves them to the grid. The grid is never shown.
TEST_F(GridCommandsTest, GridKeysRunTheRowAndClipboardCommandsTheyStandFor)
{
    // The view is never shown; key events go straight to GridEvent, whose result says whether the
    // commands took the key.
    QWidget panel;
    QTableView view(&panel);
    view.setModel(&host.model);
    GridRowCommands rows(host, host.EditorClose());
    GridClipboardCommands clipboard(host, host.EditorClose());
    GridEditCommands edit(host, view, panel, rows, clipboard);
    // Bold started enabled in the host, yet is off once the commands are built.
    EXPECT_FALSE(host.enabled[Command::Bold]) << "bold waits for an editor on a text cell";
    // Sends one key press to GridEvent and returns whether it was taken.
    auto key = [&](int code, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, mods);
        return edit.GridEvent(&view, &press);
    };
    host.cursor = {2, 2};
    view.setCurrentIndex(host.model.Grid().ToIndex(host.model, 2, 2));

    host.enabled[Command::Copy] = false;
    // Ctrl+Insert is taken even while copy is disabled, but copies nothing.
    EXPECT_TRUE(key(Qt::Key_Insert, Qt::ControlModifier));
    EXPECT_TRUE(clipboard.Cells().IsEmpty()) << "copy is disabled";
    host.enabled[Command::Copy] = true;
    // Enabled, it copies the cursor's cell at grid row 2, column 2: BETA.
    EXPECT_TRUE(key(Qt::Key_Insert, Qt::ControlModifier));
    EXPECT_EQ(clipboard.Cells().At(0, 0), "BETA");

    host.enabled[Command::Insert] = false;
    // Insert is taken while disabled, adds no row and shows the message built from strings 760 and
    // 761.
    EXPECT_TRUE(key(Qt::Key_Insert));
    EXPECT_EQ(host.file->RowCount(), 3);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, LoadLangString(760) + "\n\n" + LoadLangString(761));
    host.enabled[Command::Insert] = true;
    // Enabled, it adds an empty record after grid row 2.
    EXPECT_TRUE(key(Qt::Key_Insert));
    EXPECT_EQ(host.Names(), (Names{"ALFA", "BETA", "", "GAMA"}));

    host.cursor = {1, 2};
    // From grid row 1, Shift+Insert pastes BETA over ALFA.
    EXPECT_TRUE(key(Qt::Key_Insert, Qt::ShiftModifier));
    EXPECT_EQ(host.Names(), (Names{"BETA", "BETA", "", "GAMA"}));
    // Delete empties the cursor's name.
    EXPECT_TRUE(key(Qt::Key_Delete));
    EXPECT_EQ(host.Names(), (Names{"", "BETA", "", "GAMA"}));
    EXPECT_FALSE(key(Qt::Key_Delete, Qt::ShiftModifier)) << "Shift+Delete is the grid's";

    view.setCurrentIndex(host.model.Grid().ToIndex(host.model, 1, 2)); // the model was reset
    // Ctrl+Page Down selects grid row 4, the last of the four records, while row 5 is the empty
    // row.
    EXPECT_TRUE(key(Qt::Key_PageDown, Qt::ControlModifier));
    ASSERT_FALSE(host.selected.empty());
    EXPECT_EQ(host.selected.back(), std::make_pair(4, 2)) << "the last record, not the empty row";
    EXPECT_FALSE(key(Qt::Key_PageDown)) << "a plain Page Down is the grid's";

    host.report = true;
    // A report leaves Delete to the grid, and no shown file leaves Insert to it.
    EXPECT_FALSE(key(Qt::Key_Delete));
    host.report = false;
    host.file = nullptr;
    EXPECT_FALSE(key(Qt::Key_Insert));

    // Bold marks need an editor with selected text.
    host.shown.clear();
    edit.TucneMenuClick();
    // With no editor holding selected text, TucneMenuClick only shows message 106.
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, LoadLangString(106));
}

} // namespace
