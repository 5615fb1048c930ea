/*
 * Drives the whole main window offscreen through mouse events on its file tree and checks what
 * each click shows. Clicks bring up file tables with their empty row, registered and unregistered
 * pages, reset pages and reports through their filler, while online items arm a timer. The fixture
 * opens a TMainForm over a shop set for a given model, user rights and command-line arguments, and
 * replaces the menu popup with a hook that records menu names. Further tests cover journal-only
 * mode, the cursor remembered per file, the extra column of file 6, a tree built from the
 * logged-in user and a report filler that throws. The settings file is removed around each test.
 */
#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportTableModel.h"
#include "widgets/TableRoles.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/AllRights.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "users/TManUser.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

// An English main window, shown offscreen, with a set of one model and its tree built.
class TableDisplay : public ::testing::Test {
protected:
    LanguageScope m_language{27000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void TearDown() override
    {
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    void Open(const std::string &model, std::vector<std::string> args = {}, FileTreeUser user = AllRights())
    {
        // The arguments form the window's command line, e.g. "/ZURNAL" in the journal-only test.
        form = std::make_unique<TMainForm>(args);
        form->resize(1000, 600);
        form->SetFileTreeUser(std::move(user));
        form->SetOpenSet(ShopSet(model));
        form->BuildFileTree();
        // Popups are recorded by object name and never shown, so a test can check which menu a
        // right click would open.
        form->SetMenuPopupForTesting(
            [this](QMenu *menu, const QPoint &) { popups.push_back(menu->objectName().toStdString()); });
        form->show();
        // Every group is expanded, so each child node has a visible rectangle to click.
        Tree()->expandAll();
        QApplication::processEvents();
    }

    QTreeWidget *Tree() const { return form->findChild<QTreeWidget *>(QStringLiteral("FileTree")); }
    QTableView *Grid() const { return form->findChild<QTableView *>(QStringLiteral("DataGrid")); }
    QWidget *Child(const char *name) const { return form->findChild<QWidget *>(QString::fromLatin1(name)); }
    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    std::string NameLabel() const
    {
        return platform::FromQ(form->findChild<QLabel *>(QStringLiteral("NameLabel"))->text());
    }
    QTimer *OnlineTimer() const { return form->Timer(TimerId::OnlineTimer); }
    bool HelpShown() const
    {
        // Help counts as shown when the data panel's stacked layout has the help scroll box on
        // top.
        auto *stack = Child("DataPanel")->findChild<QStackedLayout *>();
        return stack->currentWidget() == Child("HelpScrollBox");
    }
    // Finds a top-level node by its caption and returns null when no node has it.
    QTreeWidgetItem *TopNode(const std::string &caption) const
    {
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            if (platform::FromQ(Tree()->topLevelItem(i)->text(0)) == caption)
                return Tree()->topLevelItem(i);
        return nullptr;
    }
    void Click(QTreeWidgetItem *item, Qt::MouseButton button)
    {
        // Scrolling first makes the item's rectangle visible, so its centre lies inside the
        // viewport.
        Tree()->scrollToItem(item);
        const QPoint at = Tree()->visualItemRect(item).center();
        QWidget *viewport = Tree()->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        // The release reports no buttons held, since the button has just been let go; both events
        // are sent straight to the viewport, bypassing the event queue.
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }

    void WaitForOnlineTimer()
    {
        QElapsedTimer clock;
        clock.start();
        // Runs the event loop in 10 ms slices until the online timer has fired and stopped, giving
        // up after three seconds.
        while (OnlineTimer()->isActive() && clock.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    std::unique_ptr<TMainForm> form;
    std::vector<std::string> popups;
};

TEST_F(TableDisplay, ClicksThroughGroupsFilesAndPages)
{
    Open("ECR 904F");
    // The set that ShopSet builds carries this path, which the title shows.
    EXPECT_EQ(form->windowTitle(), platform::ToQ(TMainForm::MainTitle() + " - [/data/shop.vit]"));
    ASSERT_NE(form->FileTree().Group1Node(), nullptr);
    ASSERT_NE(form->FileTree().PluNode(), nullptr);
    EXPECT_EQ(form->FileTree().Group2Node(), TopNode(form->OpenSet()->GroupCaptions[1]));

    Click(form->FileTree().PluNode(), Qt::LeftButton);
    TSoubor *plu = form->GetSoubor(3);
    EXPECT_EQ(form->ShownFile(), plu);
    EXPECT_FALSE(HelpShown());
    EXPECT_TRUE(Grid()->isVisible());
    EXPECT_EQ(NameLabel(), plu->Name);
    EXPECT_EQ(Grid()->model()->rowCount(), plu->RowCount() + 1) << "and the empty row for a new record";
    EXPECT_TRUE(Action("PridatPLUMenu")->isVisible());
    EXPECT_TRUE(Grid()->hasFocus()) << "the mouse release hands focus to the grid";

    Click(form->FileTree().Group1Node(), Qt::LeftButton);
    EXPECT_TRUE(HelpShown());

    // A file with a page of its own and no page registered: only its name.
    Click(form->FileTree().FileNode(24), Qt::LeftButton);
    // File 24 has no page registered, so only the name panel shows and the grid is hidden.
    EXPECT_EQ(form->ShownFile(), form->GetSoubor(24));
    EXPECT_FALSE(Grid()->isVisible());
    EXPECT_TRUE(Child("NamePanel")->isVisible());
    EXPECT_FALSE(Action("PridatPLUMenu")->isVisible());

    // The stock list is a registered page; the card definitions are not.
    auto *stockPage = new QWidget;
    stockPage->setObjectName(QStringLiteral("SklSezPanel"));
    int fills = 0;
    // The page is registered after the tree is built; clicking its node runs the fill once.
    form->FileView().AddPanelPage(TreePage::SklSez, {stockPage, [&fills] { ++fills; }});
    QTreeWidgetItem *stock = TopNode(LoadLangString(898));
    ASSERT_NE(stock, nullptr);
    Click(stock->child(0), Qt::LeftButton);
    // A page node has no file behind it, and the table menu is disabled.
    EXPECT_EQ(form->ShownFile(), nullptr);
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(stockPage->isVisible());
    EXPECT_EQ(NameLabel(), LoadLangString(899));
    EXPECT_FALSE(form->findChild<QMenu *>(QStringLiteral("TabulkaMenu"))->isEnabled());
    // The second child has no registered page, so the stock page is hidden and the name panel
    // shows instead.
    Click(stock->child(1), Qt::LeftButton);
    EXPECT_FALSE(stockPage->isVisible());
    EXPECT_TRUE(Child("NamePanel")->isVisible());
    EXPECT_EQ(NameLabel(), LoadLangString(900));

    // A report without its filler says that it holds no data.
    Click(form->FileTree().FileNode(70), Qt::LeftButton);
    // Without a filler the report shows one row of placeholder text, and its column header is
    // hidden.
    EXPECT_EQ(Grid()->model()->rowCount(), 1);
    EXPECT_EQ(platform::FromQ(Grid()->model()->index(0, 0).data().toString()), LoadLangString(840));
    EXPECT_TRUE(Grid()->horizontalHeader()->isHidden());
}

TEST_F(TableDisplay, PagesResetsAndReportsGoToTheirHooks)
{
    Open("ECR 904F");
    auto *textsPage = new QWidget;
    int fills = 0;
    form->FileView().AddFilePage(24, {textsPage, [&fills] { ++fills; }});
    auto *resetPage = new QWidget;
    // The reset page is registered with an empty fill.
    form->FileView().AddResetPage(0, {resetPage, {}});
    int reports = 0;
    // The filler writes a heading row carrying the file name, followed by one line of values.
    form->PageHooks().SetReportFiller([&reports](TSoubor &file, TSoubory &, ReportTableModel &model) {
        ++reports;
        model.SetRows(3, {{"~L" + file.Name, "", ""}, {"Cash", "      2x", "      10,00"}});
    });

    Click(form->FileTree().FileNode(24), Qt::LeftButton);
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(textsPage->isVisible());
    EXPECT_FALSE(Grid()->isVisible());
    EXPECT_EQ(NameLabel(), form->GetSoubor(24)->Name);
    EXPECT_FALSE(Action("PridatPLUMenu")->isVisible());

    QTreeWidgetItem *system = TopNode(form->OpenSet()->GroupCaptions[2]);
    ASSERT_NE(system, nullptr);
    // The reset node is the last child of the system group.
    QTreeWidgetItem *reset = system->child(system->childCount() - 1);
    Click(reset, Qt::LeftButton);
    // A reset node shows a file with ResetFlag set and takes the reset title as its name.
    EXPECT_TRUE(form->ShownFile()->ResetFlag);
    EXPECT_EQ(NameLabel(), form->OpenSet()->ResetTitles[0]);
    EXPECT_TRUE(resetPage->isVisible());
    EXPECT_FALSE(textsPage->isVisible());
    EXPECT_FALSE(form->findChild<QMenu *>(QStringLiteral("TabulkaMenu"))->isEnabled());

    Click(form->FileTree().FileNode(72), Qt::LeftButton);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(Grid()->isVisible());
    EXPECT_EQ(Grid()->model()->rowCount(), 2);
    // The heading prefix is stripped, so the first cell reads as the file's name, and the heading
    // mark covers the whole row.
    EXPECT_EQ(platform::FromQ(Grid()->model()->index(0, 0).data().toString()), form->GetSoubor(72)->Name);
    EXPECT_TRUE(Grid()->model()->index(0, 2).data(TableRoles::HeadingRow).toBool());
    EXPECT_TRUE(form->GetSoubor(72)->Shown);
    EXPECT_TRUE(form->findChild<QMenu *>(QStringLiteral("TabulkaMenu"))->isEnabled());
}

TEST_F(TableDisplay, OnlineItemArmsTheTimerAndASecondClickReArmsIt)
{
    std::vector<int> opened;
    Open("ECR 904F");
    TMainForm::StartHooks hooks;
    hooks.OpenOnlineWindow = [&opened](int window) { opened.push_back(window); };
    form->SetStartHooks(hooks);
    QTreeWidgetItem *online = TopNode(LoadLangString(67));
    ASSERT_NE(online, nullptr);
    // There are four online items; the third arms the timer with tag 3 and a 250 ms interval, and
    // the timer's firing opens window 3.
    ASSERT_EQ(online->childCount(), 4);
    Click(online->child(2), Qt::LeftButton);
    EXPECT_TRUE(OnlineTimer()->isActive());
    EXPECT_EQ(OnlineTimer()->property("Tag").toInt(), 3);
    EXPECT_EQ(OnlineTimer()->interval(), 250);
    WaitForOnlineTimer();
    EXPECT_EQ(opened, std::vector<int>{3});
    // The window was closed in between: the second click on the selected item opens it again.
    Click(online->child(2), Qt::LeftButton);
    // Clicking the item that is already selected re-arms the timer, as a second click.
    EXPECT_TRUE(OnlineTimer()->isActive());
    WaitForOnlineTimer();
    EXPECT_EQ(opened, (std::vector<int>{3, 3}));
    // Another item takes one click.
    Click(online->child(0), Qt::LeftButton);
    WaitForOnlineTimer();
    EXPECT_EQ(opened, (std::vector<int>{3, 3, 1}));
    // A second click on a file node does nothing more.
    Click(form->FileTree().FileNode(1), Qt::LeftButton);
    // The remembered row is changed between two clicks. The second click on the same file node
    // must leave it unchanged, since that click neither shows the file again nor arms the timer.
    form->ShownFile()->GridRow = -7;
    Click(form->FileTree().FileNode(1), Qt::LeftButton);
    EXPECT_EQ(form->ShownFile()->GridRow, -7);
    EXPECT_FALSE(OnlineTimer()->isActive());
}

TEST_F(TableDisplay, RightClickOnAGroupPopsItsMenu)
{
    Open("ECR 904F");
    Click(form->FileTree().Group1Node(), Qt::LeftButton);
    // Each right click follows a left click that selects the node first.
    Click(form->FileTree().Group1Node(), Qt::RightButton);
    Click(form->FileTree().Group2Node(), Qt::LeftButton);
    Click(form->FileTree().Group2Node(), Qt::RightButton);
    QTreeWidgetItem *system = TopNode(form->OpenSet()->GroupCaptions[2]);
    ASSERT_NE(system, nullptr);
    Click(system, Qt::LeftButton);
    Click(system, Qt::RightButton);
    // Fixed groups and files have none.
    Click(TopNode(LoadLangString(898)), Qt::LeftButton);
    Click(TopNode(LoadLangString(898)), Qt::RightButton);
    Click(form->FileTree().PluNode(), Qt::LeftButton);
    Click(form->FileTree().PluNode(), Qt::RightButton);
    // Only the three groups that have a menu record a popup, in the order they were clicked.
    EXPECT_EQ(popups, (std::vector<std::string>{"ProgrPopupMenu", "RepPopupMenu", "SystemPopupMenu"}));
}

TEST_F(TableDisplay, JournalOnlyShowsTheJournalAndKeepsExportDisabled)
{
    // With "/ZURNAL" the tree holds just the second group, which contains only the journal node
    // for file 87.
    Open("ECR 904F", {"/ZURNAL"});
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Tree()->topLevelItem(0), form->FileTree().Group2Node());
    ASSERT_EQ(form->FileTree().Group2Node()->childCount(), 1);
    EXPECT_EQ(form->FileTree().Group2Node()->child(0), form->FileTree().JournalNode());
    Click(form->FileTree().JournalNode(), Qt::LeftButton);
    EXPECT_EQ(form->ShownFile(), form->GetSoubor(87));
    Click(form->FileTree().Group2Node(), Qt::LeftButton);
    Click(form->FileTree().Group2Node(), Qt::RightButton);
    // Only that group's popup is recorded.
    EXPECT_EQ(popups, std::vector<std::string>{"RepPopupMenu"});
}

TEST_F(TableDisplay, CursorIsRememberedAndSelectionsDuringTheFillAreIgnored)
{
    Open("ECR 904F");
    TSoubor *plu = form->GetSoubor(3);
    // Five new records are added, and the last one is then cleared cell by cell.
    for (int i = 0; i < 5; ++i)
        plu->AddRow(-1, "");
    const int rows = plu->RowCount();
    for (int c = 0; c < plu->ColumnCount(); ++c)
        plu->Row(rows - 1).SetCell(c, "");
    // A remembered cell beyond the rows: the grid clamps it, the memory keeps it.
    plu->GridRow = rows + 40;
    // The remembered row lies 40 rows past the last record.
    plu->GridColumn = 3;
    Click(form->FileTree().PluNode(), Qt::LeftButton);
    auto *model = static_cast<RegisterFileModel *>(Grid()->model());
    GridCoordinates::Cell cell = model->Grid().FromIndex(Grid()->currentIndex());
    // The grid clamps the cursor to grid row rows, the last record, while GridRow keeps the
    // remembered value.
    EXPECT_EQ(cell.Row, rows);
    EXPECT_EQ(cell.Column, 3);
    EXPECT_EQ(plu->GridRow, rows + 40);
    EXPECT_FALSE(form->FileView().GridFilling());

    // The user moves; the cell is remembered across another file.
    Grid()->setCurrentIndex(model->Grid().ToIndex(*model, 2, 4));
    // Moving the grid's current cell writes the file's GridRow and GridColumn at once.
    EXPECT_EQ(plu->GridRow, 2);
    EXPECT_EQ(plu->GridColumn, 4);
    // Showing another file leaves the PLU file's memory as it was, and coming back restores the
    // cursor from it.
    Click(form->FileTree().FileNode(1), Qt::LeftButton);
    EXPECT_EQ(plu->GridRow, 2);
    EXPECT_EQ(plu->GridColumn, 4);
    Click(form->FileTree().PluNode(), Qt::LeftButton);
    EXPECT_EQ(plu->GridColumn, 4);
    cell = model->Grid().FromIndex(Grid()->currentIndex());
    EXPECT_EQ(cell.Row, 2);
    EXPECT_EQ(cell.Column, 4);

    // Empty cells of the new rows got their defaults; the set is not modified by showing.
    EXPECT_FALSE(form->OpenSet()->Modified);
    // Non-text columns of the cleared record must now hold their defaults; the number column of a
    // numbered file is left out.
    for (int c = 0; c < plu->ColumnCount(); ++c)
        if (plu->GetColumn(c)->Type != TSloupec::TypeText && !(c == 0 && plu->Numbered)) {
            EXPECT_EQ(plu->Row(rows - 1).GetCell(c), plu->GetColumn(c)->DefaultText()) << c;
        }
}

TEST_F(TableDisplay, File6HasItsLinkColumnAndHeadersCarryTheColumns)
{
    Open("ECR 904F");
    Click(form->FileTree().FileNode(6), Qt::LeftButton);
    const QAbstractItemModel *model = Grid()->model();
    // The last model column is file 6's extra column.
    const int last = model->columnCount() - 1;
    EXPECT_EQ(platform::FromQ(model->headerData(last, Qt::Horizontal).toString()), LoadLangString(187));
    EXPECT_EQ(model->headerData(last, Qt::Horizontal, TableRoles::ColumnObject).value<void *>(), nullptr);
    EXPECT_NE(model->headerData(0, Qt::Horizontal, TableRoles::ColumnObject).value<void *>(), nullptr);
    // The extra column gets a width above 8 pixels even though no column object stands behind it.
    EXPECT_GT(Grid()->columnWidth(last), 8);
}

} // namespace

TEST_F(TableDisplay, WithoutAnInjectedUserTheTreeFollowsTheLoggedInUser)
{
    // Nobody hands the window a user: the tree asks the logged-in one when it is built.
    auto groupsFor = [this](const char *rights, const char *denied) {
        // The window is built without a user, so the tree reads the rights of Users().Current;
        // each call replaces the window and rebuilds the tree.
        form = std::make_unique<TMainForm>();
        TManUser &user = form->Users().Current;
        user.Name = "U";
        user.Rights = rights;
        user.DeniedFiles = denied;
        form->SetOpenSet(ShopSet("ECR 707T/707TF"));
        form->BuildFileTree();
        return Tree()->topLevelItemCount();
    };
    // Full rights are compared against blank rights with all files denied.
    const int all = groupsFor("XXXXXXXX", "");
    const int none = groupsFor("        ", "ALLFILES");
    EXPECT_GT(all, none);
    EXPECT_GT(none, 0); // the programming files are listed for everybody
}

TEST_F(TableDisplay, AFailingReportFillIsReportedAndTheWindowGoesOn)
{
    Open("ECR 904F");
    // The filler throws on every call.
    form->PageHooks().SetReportFiller([](TSoubor &, TSoubory &, ReportTableModel &) {
        throw std::runtime_error("report could not be filled");
    });
    ScriptedMessages messages;
    // Selecting the node through the tree rather than by a click still shows the report, and so
    // still calls the filler.
    Tree()->setCurrentItem(form->FileTree().FileNode(72)); // the tree's selection change
    // The exception's text is shown exactly once, as a warning.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("report could not be filled"));
    // No override cursor is left behind after the failed fill.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stays after the failed fill";
    // Tree clicks still work afterwards: the PLU table shows, and the report's filler runs again
    // and adds another message.
    Click(form->FileTree().FileNode(3), Qt::LeftButton); // and clicks, through the tree's mouse handling
    EXPECT_TRUE(Grid()->isVisible());
    Click(form->FileTree().FileNode(72), Qt::LeftButton);
    EXPECT_GE(messages.asked.size(), 2u);
}
