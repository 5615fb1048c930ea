// The shown-file view over a data area of its own, without the main window: what each kind of
// file shows, which page fill runs, and where the grid's cursor is remembered.

#include "ShownFileHostFake.h"

#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportTableModel.h"
#include "mainwindow/table/ShownFileView.h"
#include "model/files/TSoubor.h"
#include "support/FileSets.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// The data area on its own, without the window.
class ShownFileViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.files.set = NewSet("ECR 512T/512TF");
        view = std::make_unique<ShownFileView>(area, hooks, host);
    }

    void Show(int fileNumber)
    {
        host.files.shown = fileNumber < 0 ? nullptr : host.files.set->GetSoubor(fileNumber);
        area.SetShownFile(host.files.shown);
        view->ShowFile();
    }

    DataArea area;
    TablePageHooks hooks;
    FakeShownFileHost host;
    std::unique_ptr<ShownFileView> view;
};

TEST_F(ShownFileViewTest, EachKindOfFileShowsItsTableReportOrPage)
{
    QWidget page13;
    int fills13 = 0;
    // The fill shows its page, as a page's fill does.
    const auto fill13 = [&] {
        ++fills13;
        area.ShowPage(&page13);
    };
    view->AddFilePage(13, {&page13, fill13});
    // The panel joins the page stack in a scroll area that fits it to the room it gets.
    ASSERT_EQ(area.PageHost().count(), 1);
    const auto *scroll = qobject_cast<QScrollArea *>(area.PageHost().widget(0));
    ASSERT_NE(scroll, nullptr) << "the panel joins the page stack";
    EXPECT_EQ(scroll->widget(), &page13);
    EXPECT_TRUE(scroll->widgetResizable());
    EXPECT_EQ(view->PageParent(), &area.PageHost());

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
        if (k.startPage)
            area.ShowPage(nullptr);
        else
            area.ShowStartPage();
        host.availabilities = host.progressBegun = host.progressEnded = 0;
        fills13 = 0;
        Show(k.fileNumber);
        if (k.startPage) {
            EXPECT_TRUE(area.ShowsStartPage());
        }
        EXPECT_EQ(fills13, k.fills);
        if (k.fills > 0) {
            EXPECT_EQ(area.ShownPage(), &page13) << "the page's fill shows it";
        }
        EXPECT_EQ(host.progressBegun, k.table ? 1 : 0);
        EXPECT_EQ(host.progressEnded, host.progressBegun) << "the progress always ends";
        EXPECT_EQ(host.availabilities, k.fileNumber < 0 ? 0 : 1);
        if (k.table) {
            EXPECT_EQ(area.ShowsReport(), k.report);
            using Model = QAbstractItemModel;
            const Model *shown = k.report ? static_cast<Model *>(&area.ReportModel())
                                          : static_cast<Model *>(&area.FileModel());
            EXPECT_EQ(area.DataGrid()->model(), shown);
            if (!k.report) {
                EXPECT_EQ(area.FileModel().File(), host.files.shown);
            }
        }
        if (k.fileNumber >= 0) {
            EXPECT_FALSE(area.ShownName().empty());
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
    area.SetShownFile(nullptr);
    view->DataGridSelectCell(4, 7); // no shown file: nothing written anywhere
    EXPECT_EQ(plu.GridColumn, 2);
    area.ReleaseFiles();
    EXPECT_EQ(area.FileModel().File(), nullptr) << "the grid lets go of the set's files";
}

} // namespace
