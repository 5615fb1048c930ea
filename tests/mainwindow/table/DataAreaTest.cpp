// The data area without the main window: where the grid's cursor and selection lie in grid
// coordinates for each thing the area can show, and what its change signals set going (the
// commands a table allows, the cursor kept in the file) after an edit, a new row, a cursor
// move and a copy, without the table being shown again.

#include "ShownFileHostFake.h"

#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/GridCommands.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/table/TablePageHooks.h"
#include "model/files/TRadek.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "support/FileSets.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

constexpr int kPlu = 3;
constexpr int kHourlyReport = 83;
constexpr int kPageFile = 13;

// The table editor's host as the window gives it, over the data area alone.
struct AreaGridHost : IGridHost, IProgressDisplay {
    AreaGridHost(DataArea &area, FakeFiles &files) : area(area), files(files) {}

    IOpenFileSet &Files() override { return files; }
    IClosureBracket &Closures() override { return closures; }
    IProgressDisplay &Progress() override { return *this; }
    IUserMessages &Messages() override { return messages; }
    RegisterFileModel &Model() override { return area.FileModel(); }
    bool ShowsReport() const override { return area.ShowsReport(); }
    GridCoordinates::Cell CurrentCell() const override { return area.CurrentCell(); }
    GridRect Selection() const override { return area.Selection(); }
    void SelectCell(int gridRow, int gridColumn) override { area.SelectCell(gridRow, gridColumn); }
    void AutoSizeColumn(int) override {}
    bool Enabled(Command) const override { return true; }
    void Enable(Command, bool) override {}
    void ClipboardChanged() override { area.NoteClipboardChanged(); }
    void ShowStatus(const std::string &) override {}
    void PopupMenu(QMenu &, const QPoint &) override {}
    QPoint SortChoicePoint() const override { return {}; }
    QWidget *DialogParent() override { return nullptr; }
    void RunCommand(const std::function<void()> &command) override { command(); }
    void BeginProgress(const std::string &, int) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    void SetBusyCursor(bool) override {}

    DataArea &area;
    FakeFiles &files;
    FakeClosures closures;
    FakeMessages messages;
};

class DataAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.files.set = NewSet("ECR 512T/512TF");
        view = std::make_unique<ShownFileView>(area, hooks, host);
        TSoubor &plu = File(kPlu);
        plu.ClearRows();
        for (const char *name : {"ALFA", "BETA", "GAMA"})
            plu.AddRow(-1, "").SetCell(2, name);
        plu.Renumber();
    }

    TSoubor &File(int number) { return *host.files.set->GetSoubor(number); }

    // The first table of the set (no page, no report) that is editable or not as asked and has
    // a leading column (the grid's vertical header) or not, given three records.
    TSoubor *TableWith(bool editable, bool leadingColumn)
    {
        for (int number = 0; number < 100; ++number) {
            TSoubor *file = host.files.set->GetSoubor(number);
            if (file == nullptr || file->Editable != editable || (file->FixedColumns > 0) != leadingColumn ||
                TablePageHooks::IsPageFile(number) || TablePageHooks::IsReportFile(number) || file->ResetFlag)
                continue;
            while (file->RowCount() < 3)
                file->AddRow(-1, "");
            return file;
        }
        return nullptr;
    }

    void Show(TSoubor *file)
    {
        host.files.shown = file;
        area.SetShownFile(file);
        view->ShowFile();
    }

    DataArea area;
    TablePageHooks hooks;
    FakeShownFileHost host;
    std::unique_ptr<ShownFileView> view;
};

TEST_F(DataAreaTest, TheCursorAndTheSelectionInGridCoordinates)
{
    TSoubor &plu = File(kPlu);
    ASSERT_GT(plu.FixedColumns, 0) << "the record number is the PLU table's leading column";
    TSoubor *plain = TableWith(false, false);
    ASSERT_NE(plain, nullptr) << "the set has a table without a leading column";
    using Cell = GridCoordinates::Cell;
    struct Case {
        const char *name;
        TSoubor *file;
        Cell start; // where the cursor is put first
        std::function<void(DataArea &)> act;
        Cell cell;
        int record;
        GridRect selection;
    };
    const auto select = [](int row, int column) {
        return [row, column](DataArea &a) { a.SelectCell(row, column); };
    };
    const auto none = [](DataArea &) {};
    const Case cases[] = {
        {"a record's cell", &plu, {1, 1}, select(3, 2), {3, 2}, 2, {2, 3, 2, 3}},
        {"the title row is no cell: the cursor stays", &plu, {2, 1}, select(0, 2), {2, 1}, 1, {1, 2, 1, 2}},
        {"the empty row below the records", &plu, {1, 1}, select(4, 2), {4, 2}, 3, {2, 4, 2, 4}},
        {"past the last row: the cursor stays", &plu, {2, 2}, select(9, 2), {2, 2}, 1, {2, 2, 2, 2}},
        {"past the last column: the cursor stays", &plu, {2, 2}, select(2, 99), {2, 2}, 1, {2, 2, 2, 2}},
        {"the leading column is the header, no cell", &plu, {1, 1}, select(2, 0), {1, 1}, 0, {1, 1, 1, 1}},
        {"right of the leading column", &plu, {1, 2}, select(2, 1), {2, 1}, 1, {1, 2, 1, 2}},
        {"without a leading column, column 0 is a cell",
         plain,
         {1, 1},
         select(2, 0),
         {2, 0},
         1,
         {0, 2, 0, 2}},
        {"without an empty row, past the records", plain, {2, 1}, select(4, 1), {2, 1}, 1, {1, 2, 1, 2}},
        {"a block of cells",
         &plu,
         {1, 1},
         [](DataArea &a) {
             const RegisterFileModel &model = a.FileModel();
             const QItemSelection block(model.Grid().ToIndex(model, 1, 1), model.Grid().ToIndex(model, 3, 2));
             a.DataGrid()->selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
         },
         {1, 1},
         0,
         {1, 1, 2, 3}},
        {"a cell of the shown file by number",
         &plu,
         {1, 1},
         [&plu](DataArea &a) { a.SelectCellOf(plu, 3, 2); },
         {3, 2},
         2,
         {2, 3, 2, 3}},
        {"by number, a row outside keeps the cursor's row",
         &plu,
         {2, 1},
         [&plu](DataArea &a) { a.SelectCellOf(plu, 40, 2); },
         {2, 2},
         1,
         {2, 2, 2, 2}},
        {"by number, another file's cell moves nothing",
         &plu,
         {2, 1},
         [plain](DataArea &a) { a.SelectCellOf(*plain, 1, 1); },
         {2, 1},
         1,
         {1, 2, 1, 2}},
        {"a report shown: no cell of the file",
         &File(kHourlyReport),
         {1, 1},
         none,
         {-1, -1},
         -1,
         {-1, -1, -1, -1}},
        {"a page shown over the grid left behind: no cell",
         &plu,
         {2, 2},
         [this](DataArea &) { Show(&File(kPageFile)); },
         {-1, -1},
         -1,
         {-1, -1, -1, -1}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Show(k.file);
        area.SelectCell(k.start.Row, k.start.Column);
        k.act(area);
        const Cell cell = area.CurrentCell();
        EXPECT_EQ(cell.Row, k.cell.Row);
        EXPECT_EQ(cell.Column, k.cell.Column);
        EXPECT_EQ(area.CurrentRecord(), k.record);
        const GridRect selection = area.Selection();
        EXPECT_EQ(selection.Left, k.selection.Left);
        EXPECT_EQ(selection.Top, k.selection.Top);
        EXPECT_EQ(selection.Right, k.selection.Right);
        EXPECT_EQ(selection.Bottom, k.selection.Bottom);
        EXPECT_EQ(area.ShowsTableOf(*k.file), cell.Row >= 0);
    }
    // The titles of the shown table only.
    plu.GetColumn(2)->Caption = "NAZEV";
    Show(&plu);
    EXPECT_EQ(area.ColumnTitle(plu, 2), "NAZEV");
    EXPECT_EQ(area.ColumnTitle(*plain, 2), "");
}

TEST_F(DataAreaTest, EditsRowsCursorAndCopiesAreSignalledAndTheCommandsFollow)
{
    AreaGridHost gridHost(area, host.files);
    GridCommands commands(gridHost, *area.DataGrid(), area, area.ToolPanel());
    area.SetClipboardState([&commands] { return commands.Clipboard.Cells().IsEmpty(); });
    TSoubor &plu = File(kPlu);
    plu.ClearRows();
    Show(&plu);
    ASSERT_TRUE(host.applied.has_value());
    EXPECT_FALSE(host.applied->Odebrat) << "an empty table has nothing to remove";
    QSignalSpy rows(&area, &DataArea::RowsChanged);
    QSignalSpy cursor(&area, &DataArea::CursorMoved);
    QSignalSpy selection(&area, &DataArea::SelectionChanged);
    QSignalSpy clipboard(&area, &DataArea::ClipboardChanged);
    const int shows = host.progressBegun;
    RegisterFileModel &model = area.FileModel();

    // A name typed into the empty row makes a record: the rows change, and the commands of a
    // table with records follow at once.
    host.availabilities = 0;
    ASSERT_TRUE(model.setData(model.Grid().ToIndex(model, 1, 2), QStringLiteral("ALFA")));
    ASSERT_EQ(plu.RowCount(), 1);
    EXPECT_GE(rows.count(), 1);
    EXPECT_GE(host.availabilities, 1);
    EXPECT_TRUE(host.applied->Odebrat);
    EXPECT_TRUE(host.applied->Tisk);
    EXPECT_FALSE(host.applied->Paste) << "nothing copied yet";

    // An edit of a cell of a record.
    rows.clear();
    ASSERT_TRUE(model.setData(model.Grid().ToIndex(model, 1, 2), QStringLiteral("BETA")));
    EXPECT_GE(rows.count(), 1);

    // The cursor moves: the file keeps where it is, and a selection changes with it.
    area.SelectCell(1, 2);
    ASSERT_GE(cursor.count(), 1);
    EXPECT_EQ(cursor.last().at(0).toInt(), 1);
    EXPECT_EQ(cursor.last().at(1).toInt(), 2);
    EXPECT_EQ(plu.GridRow, 1);
    EXPECT_EQ(plu.GridColumn, 2);
    EXPECT_GE(selection.count(), 1);

    // A copy: the clipboard's owner says so, and paste follows.
    commands.Clipboard.CopyMenuClick();
    EXPECT_EQ(clipboard.count(), 1);
    EXPECT_FALSE(area.ClipboardEmpty());
    EXPECT_TRUE(host.applied->Paste);

    // A file that cannot be edited takes no paste even with cells copied.
    TSoubor *readOnly = TableWith(false, false);
    if (readOnly == nullptr)
        readOnly = TableWith(false, true);
    ASSERT_NE(readOnly, nullptr);
    Show(readOnly);
    area.SelectCell(1, 1);
    commands.Clipboard.CopyMenuClick();
    EXPECT_EQ(clipboard.count(), 2);
    EXPECT_FALSE(host.applied->Paste);
    EXPECT_EQ(host.progressBegun, shows + 1) << "only the read-only file was shown again";
}

} // namespace

namespace {

// The grid makes a selection model for every model it is given. One left behind from an earlier
// switch between a table and a report still follows the file model and would report cursor moves
// of its own; the area keeps only the grid's current one.
TEST_F(DataAreaTest, SwitchingBetweenATableAndAReportKeepsOneSelection)
{
    for (int round = 0; round < 3; ++round) {
        Show(&File(kPlu));
        Show(&File(kHourlyReport));
    }
    Show(&File(kPlu));
    QTableView &grid = *area.DataGrid();
    EXPECT_EQ(grid.findChildren<QItemSelectionModel *>(Qt::FindDirectChildrenOnly).size(), 1);
    QSignalSpy cursor(&area, &DataArea::CursorMoved);
    area.SelectCell(2, 2);
    EXPECT_EQ(cursor.count(), 1);
}

} // namespace
