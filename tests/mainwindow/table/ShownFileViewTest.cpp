// The shown-file view over a data area of its own, without the main window: what each kind of
// file shows, which page fill runs, and where the grid's cursor is remembered.

#include "../commands/CommandHostFakes.h"

#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportTableModel.h"
#include "mainwindow/table/ShownFileView.h"
#include "model/files/TSoubor.h"
#include "platform/IProgressDisplay.h"
#include "support/FileSets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

struct FakeShownFileHost : IShownFileHost, IProgressDisplay {
    FakeFiles files;
    int availabilities = 0;
    int runs = 0;
    int progressBegun = 0;
    int progressEnded = 0;

    IOpenFileSet &Files() override { return files; }
    IProgressDisplay &Progress() override { return *this; }
    void ApplyAvailability(const CommandAvailability &) override { ++availabilities; }
    void RunCommand(const std::function<void()> &command) override
    {
        ++runs;
        command();
    }
    bool JournalOnly() const override { return false; }
    bool ClipboardEmpty() const override { return true; }
    void BeginProgress(const std::string &, int) override { ++progressBegun; }
    void SetProgress(int) override {}
    void EndProgress() override { ++progressEnded; }
    void SetBusyCursor(bool) override {}
};

// The data area as the window lays it out, in a widget of the test's own.
class ShownFileViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stack = new QStackedLayout(&area);
        startPage = new QWidget;
        tablePage = new QWidget;
        stack->addWidget(startPage);
        stack->addWidget(tablePage);
        c.Stack = stack;
        c.StartPage = startPage;
        c.TablePage = tablePage;
        c.NamePanel = new QWidget(tablePage);
        c.NameLabel = new QLabel(c.NamePanel);
        c.DataPanel = tablePage;
        c.ToolPanel = new QWidget(tablePage);
        c.Splitter = new QSplitter(tablePage);
        c.Grid = new QTableView(c.Splitter);
        c.Description = new QPlainTextEdit(c.Splitter);
        c.PageHost = new QStackedWidget(tablePage);
        c.FileModel = new RegisterFileModel(&area);
        c.ReportModel = new ReportTableModel(&area);
        c.TextDelegate = new TextCellDelegate(true, &area);
        c.NumberDelegate = new NumberCellDelegate(true, &area);
        c.LinkDelegate = new LinkCellDelegate(true, &area);
        c.ReportTextDelegate = new TextCellDelegate(false, &area);
        c.ReportNumberDelegate = new NumberCellDelegate(false, &area);
        host.files.set = NewSet("ECR 512T/512TF");
        view = std::make_unique<ShownFileView>(c, hooks, host);
    }

    void Show(int fileNumber)
    {
        host.files.shown = fileNumber < 0 ? nullptr : host.files.set->GetSoubor(fileNumber);
        view->ShowFile();
    }

    QWidget area;
    QStackedLayout *stack = nullptr;
    QWidget *startPage = nullptr;
    QWidget *tablePage = nullptr;
    DataAreaControls c;
    TablePageHooks hooks;
    FakeShownFileHost host;
    std::unique_ptr<ShownFileView> view;
};

TEST_F(ShownFileViewTest, EachKindOfFileShowsItsTableReportOrPage)
{
    QWidget page13;
    int fills13 = 0;
    view->AddFilePage(13, {&page13, [&] { ++fills13; }});
    EXPECT_EQ(c.PageHost->indexOf(&page13), 0) << "the panel joins the page stack";
    EXPECT_EQ(view->PageParent(), c.PageHost);

    struct Case {
        int fileNumber; // -1: no file
        bool startPage;
        bool report;
        bool table;
        int fills;
    };
    const Case cases[] = {
        {-1, true, false, false, 0}, // nothing shown: the start page
        {3, false, false, true, 0},  // the PLU table
        {13, false, false, false, 1}, // a page file: its fill, no table
        {83, false, true, true, 0},  // the hourly report in the report grid
        {1, false, false, true, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.fileNumber);
        stack->setCurrentWidget(k.startPage ? tablePage : startPage);
        host.availabilities = host.progressBegun = host.progressEnded = 0;
        fills13 = 0;
        Show(k.fileNumber);
        if (k.startPage) {
            EXPECT_EQ(stack->currentWidget(), startPage);
        }
        EXPECT_EQ(fills13, k.fills);
        EXPECT_EQ(host.progressBegun, k.table ? 1 : 0);
        EXPECT_EQ(host.progressEnded, host.progressBegun) << "the progress always ends";
        EXPECT_EQ(host.availabilities, k.fileNumber < 0 ? 0 : 1);
        if (k.table) {
            EXPECT_EQ(view->ShowsReport(), k.report);
            EXPECT_EQ(c.Grid->model(), k.report ? static_cast<QAbstractItemModel *>(c.ReportModel)
                                                : static_cast<QAbstractItemModel *>(c.FileModel));
            if (!k.report) {
                EXPECT_EQ(c.FileModel->File(), host.files.shown);
            }
        }
        if (k.fileNumber >= 0) {
            EXPECT_FALSE(c.NameLabel->text().isEmpty());
        }
        EXPECT_FALSE(view->GridFilling()) << "the fill flag is down after the show";
    }
}

TEST_F(ShownFileViewTest, TheCursorIsRememberedInTheShownFileOnly)
{
    Show(3);
    TSoubor &plu = *host.files.shown;
    view->DataGridSelectCell(2, 5);
    EXPECT_EQ(plu.GridColumn, 2);
    EXPECT_EQ(plu.GridRow, 5);
    host.files.shown = nullptr;
    view->DataGridSelectCell(4, 7); // no shown file: nothing written anywhere
    EXPECT_EQ(plu.GridColumn, 2);
    view->ReleaseShownFile();
    EXPECT_EQ(c.FileModel->File(), nullptr) << "the grid lets go of the set's files";
}

} // namespace
