// The file tree without the main window: a scripted host records what choosing a node asks of
// the window, and fake controls stand for its menu items and timer.

#include "mainwindow/IShellControls.h"
#include "mainwindow/table/FileTreeNavigator.h"
#include "mainwindow/table/IFileTreeHost.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"
#include "support/FileSets.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Stands in for the window's menu items and timer: Action makes one QAction per id on first
// request and hands the same one back afterwards, Timer hands out the single online timer, and any
// button request throws std::logic_error, so a tree that reached for a button would fail the case
// instead of passing.
class FakeControls : public IShellControls {
public:
    QAction &Action(ActionId id) const override
    {
        // operator[] puts an empty pointer in the map on the first request for an id, so the check
        // below builds the action only once and later calls for that id get the same object.
        auto &slot = m_madeActions[id];
        if (!slot)
            slot = std::make_unique<QAction>(QString::fromLatin1(ControlName(id)));
        return *slot;
    }
    QToolButton &Button(ButtonId) const override { throw std::logic_error("no button in the tree"); }
    QTimer &Timer(TimerId id) const override
    {
        // Any other timer id throws; the tests read only this one timer's active state and its
        // "Tag" property.
        if (id != TimerId::OnlineTimer)
            throw std::logic_error("the tree has only the online timer");
        return m_onlineTimer;
    }
    QToolButton &AddToolButton(ButtonId, QWidget &) override { throw std::logic_error("no button in the tree"); }
    // Command state and availability are ignored and not recorded, since no case checks them.
    void ApplyCommandState(CommandControl, bool, bool) override {}
    void ApplyAvailability(const CommandAvailability &) override {}
    // As the window's: an error the command lets out is kept, not passed on.
    void RunCommand(const std::function<void()> &command) override
    {
        // Only exceptions derived from std::exception are caught; their what() text is appended to
        // Errors and the call returns normally.
        try {
            command();
        } catch (const std::exception &e) {
            Errors.push_back(e.what());
        }
    }
    // Records the menu by its objectName, which the right-click case compares with
    // "ProgrPopupMenu" and "RepPopupMenu".
    void PopupMenu(QMenu &menu, const QPoint &) override { Popups.push_back(menu.objectName().toStdString()); }

    std::vector<std::string> Popups;
    std::vector<std::string> Errors;

private:
    // Mutable because Action and Timer are const in the interface yet create actions and return
    // the timer as non-const references.
    mutable std::map<ActionId, std::unique_ptr<QAction>> m_madeActions;
    mutable QTimer m_onlineTimer;
};

// Records the host calls by name; the data area itself is not part of these cases.
class ScriptedTreeHost : public IFileTreeHost {
public:
    IShellControls &Controls() override { return controls; }
    // Both throw, so a case passes only if choosing its node never reaches the data area or the
    // table pages.
    ShownFileView &View() override { throw std::logic_error("no data area"); }
    TablePageHooks &Pages() override { throw std::logic_error("no pages"); }
    // Null until a case sets it; the SelectFileNode case relies on the null set to leave the
    // current item alone.
    TSoubory *OpenSet() const override { return set; }
    bool Closing() const override { return closing; }
    bool JournalOnly() const override { return false; }
    void SetCurrentFile(TSoubor *) override { calls.push_back("SetCurrentFile"); }
    void UpdatePanelsForFile() override { calls.push_back("UpdatePanelsForFile"); }
    void ShowStartPage() override { calls.push_back("ShowStartPage"); }
    void EnableTableMenu(bool) override { calls.push_back("EnableTableMenu"); }
    void ShowNodeName(const std::string &) override { calls.push_back("ShowNodeName"); }
    void ShowFileTable(bool) override { calls.push_back("ShowFileTable"); }
    void FocusShownData() override { calls.push_back("FocusShownData"); }
    // Logs the request and answers with tableShown, which the Enter case switches between false
    // and true.
    bool FocusShownTable() override
    {
        calls.push_back("FocusShownTable");
        return tableShown;
    }
    // Keeps the window numbers asked for in order, so a second opening would show as a second
    // entry.
    void OpenOnlineWindow(int window) override { opened.push_back(window); }

    FakeControls controls;
    TSoubory *set = nullptr;
    bool closing = false;
    bool tableShown = false;
    std::vector<std::string> calls;
    std::vector<int> opened;
};

// Fills only kind, caption and group (0 unless given); File, Children and OnlineWindow keep their
// defaults for the caller to set.
FileTreeNode Node(FileTreeNode::Kind kind, const std::string &caption, int group = 0)
{
    FileTreeNode node;
    node.NodeKind = kind;
    node.Caption = caption;
    node.Group = group;
    return node;
}

class FileTreeNavigatorTest : public ::testing::Test {
protected:
    // Builds three top-level groups in this order: group 1 with the PLU file and file 24, group 2
    // with the journal, and an ungrouped one holding a single online item for window 3; the tests
    // find nodes by these positions.
    void SetUp() override
    {
        plu.Number = FileNo(RegisterFile::Plu);
        journal.Number = FileNo(RegisterFile::Journal);
        // Given the plain number 24, which the fill case looks up with FileNode(24).
        texts.Number = 24;
        FileTreeNode programming = Node(FileTreeNode::Kind::Group, "Programming", 1);
        for (TSoubor *file : {&plu, &texts}) {
            // Captions follow the file number, e.g. "file 24" for texts.
            FileTreeNode item = Node(FileTreeNode::Kind::File, "file " + std::to_string(file->Number));
            item.File = file;
            programming.Children.push_back(item);
        }
        FileTreeNode reports = Node(FileTreeNode::Kind::Group, "Reports", 2);
        FileTreeNode journalItem = Node(FileTreeNode::Kind::File, "journal");
        journalItem.File = &journal;
        reports.Children.push_back(journalItem);
        FileTreeNode online = Node(FileTreeNode::Kind::Group, "Online");
        FileTreeNode plus = Node(FileTreeNode::Kind::Online, "PLU online");
        plus.OnlineWindow = 3;
        online.Children.push_back(plus);
        layout.Nodes = {programming, reports, online};

        tree.resize(300, 400);
        navigator = std::make_unique<FileTreeNavigator>(tree, host);
        navigator->Fill(layout);
        // Without expanding, each group's children stay hidden and Click would aim at an empty
        // rectangle; resizing and showing lay the rows out so visualItemRect has a real centre.
        tree.expandAll();
        tree.show();
    }

    // Sends a press and then a release to the viewport, where QTreeWidget takes its mouse input,
    // at the centre of the item's rectangle; the release carries NoButton as the buttons still
    // held.
    void Click(QTreeWidgetItem *item, Qt::MouseButton button)
    {
        const QPoint at = tree.visualItemRect(item).center();
        QWidget *viewport = tree.viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }

    // The first child of the third top-level group: the "PLU online" item for window 3.
    QTreeWidgetItem *OnlineItem() const { return tree.topLevelItem(2)->child(0); }

    TSoubor plu, journal, texts;
    FileTreeLayout layout;
    QTreeWidget tree;
    ScriptedTreeHost host;
    // Declared last, so it is destroyed before the tree and host it refers to.
    std::unique_ptr<FileTreeNavigator> navigator;
};

TEST_F(FileTreeNavigatorTest, FillRemembersTheNodesAndClearForgetsThemSilently)
{
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(navigator->Group1Node(), tree.topLevelItem(0));
    EXPECT_EQ(navigator->Group2Node(), tree.topLevelItem(1));
    EXPECT_EQ(navigator->PluNode(), tree.topLevelItem(0)->child(0));
    EXPECT_EQ(navigator->FileNode(24), tree.topLevelItem(0)->child(1));
    EXPECT_EQ(navigator->JournalNode(), tree.topLevelItem(1)->child(0));
    EXPECT_EQ(navigator->FileNode(FileNo(RegisterFile::Journal)), navigator->JournalNode());
    EXPECT_EQ(navigator->FileNode(77), nullptr) << "a file not in the tree";

    // A current item exists before Clear, so an empty call log shows that losing it is not passed
    // on to the host.
    tree.setCurrentItem(tree.topLevelItem(1));
    host.calls.clear();
    navigator->Clear();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_TRUE(host.calls.empty()) << "clearing the tree shows nothing";
    // Every remembered node, and a file lookup by number, must read null after Clear.
    for (QTreeWidgetItem *node : {navigator->Group1Node(), navigator->Group2Node(), navigator->PluNode(),
                                  navigator->JournalNode(), navigator->FileNode(plu.Number)})
        EXPECT_EQ(node, nullptr);
}

// What choosing each kind of node without a file asks of the window.
TEST_F(FileTreeNavigatorTest, ChoosingANodeAsksTheWindowForItsKind)
{
    // Each case sets host.closing, lists the host calls expected in order and says whether the
    // online timer should run afterwards.
    struct Case {
        const char *name;
        QTreeWidgetItem *item;
        bool closing;
        std::vector<std::string> calls;
        bool timerRuns;
    };
    const Case cases[] = {
        {"a group with items shows the start page", tree.topLevelItem(0), false,
         {"UpdatePanelsForFile", "ShowStartPage"}, false},
        {"an online item starts the online timer", OnlineItem(), false, {}, true},
        {"nothing while the window closes", tree.topLevelItem(1), true, {}, false},
        {"no item", nullptr, false, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        host.closing = c.closing;
        // The timer is stopped first so isActive reflects only this case's FileTreeChange.
        QTimer &timer = host.controls.Timer(TimerId::OnlineTimer);
        timer.stop();
        // Called directly, so even a null item reaches the navigator; the tree's selection is not
        // touched.
        navigator->FileTreeChange(c.item);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(timer.isActive(), c.timerRuns);
    }
}

TEST_F(FileTreeNavigatorTest, TheOnlineTimerOpensTheChosenWindowOnce)
{
    // Selecting the online item starts the timer and stores its OnlineWindow, 3, in the timer's
    // "Tag" property.
    tree.setCurrentItem(OnlineItem());
    QTimer &timer = host.controls.Timer(TimerId::OnlineTimer);
    ASSERT_TRUE(timer.isActive());
    EXPECT_EQ(timer.property("Tag").toInt(), 3);
    // The first tick opens window 3 and stops the timer; the second tick finds nothing left to
    // open.
    navigator->OnlineTimerTimer();
    EXPECT_EQ(host.opened, std::vector<int>{3});
    EXPECT_FALSE(timer.isActive());
    navigator->OnlineTimerTimer();
    EXPECT_EQ(host.opened, std::vector<int>{3}) << "the timer's choice is used up";

    // A second click on the selected online item asks for its window again.
    timer.stop();
    // The item is still current, so no selection change happens; only the click itself can start
    // the timer again.
    Click(OnlineItem(), Qt::LeftButton);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.property("Tag").toInt(), 3);
}

TEST_F(FileTreeNavigatorTest, RightClickOnAGroupPopsItsMenuUp)
{
    struct Case {
        QTreeWidgetItem *item;
        std::vector<std::string> popups;
    };
    // Group 1 and group 2 each pop their own menu; the ungrouped online group and a file item pop
    // none.
    for (const Case &c : {Case{tree.topLevelItem(0), {"ProgrPopupMenu"}}, Case{tree.topLevelItem(1), {"RepPopupMenu"}},
                          Case{tree.topLevelItem(2), {}}, Case{tree.topLevelItem(0)->child(0), {}}}) {
        SCOPED_TRACE(c.item->text(0).toStdString());
        host.controls.Popups.clear();
        tree.setCurrentItem(c.item);
        Click(c.item, Qt::RightButton);
        EXPECT_EQ(host.controls.Popups, c.popups);
    }
}

TEST_F(FileTreeNavigatorTest, EnterAsksForTheShownTable)
{
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "table shown" : "no table");
        host.tableShown = shown;
        host.calls.clear();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // With shown false both sides are false whatever sendEvent returns; with shown true
        // sendEvent must return true, i.e. the key is taken only when a table gets the focus.
        EXPECT_EQ(QApplication::sendEvent(&tree, &enter) && shown, shown);
        // Each Enter press asks the host exactly once.
        EXPECT_EQ(host.calls, std::vector<std::string>{"FocusShownTable"});
    }
}

TEST_F(FileTreeNavigatorTest, SelectFileNodeNeedsTheFileInTheOpenSet)
{
    tree.setCurrentItem(tree.topLevelItem(1));
    // No open set yet, so the PLU node is not selected and the Reports group stays current.
    navigator->SelectFileNode(plu.Number);
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(1)) << "no open set";

    auto set = NewSet("ECR 22T/24T");
    host.set = set.get();
    // The set must hold a file with the PLU number for the next selection to succeed.
    ASSERT_NE(set->GetSoubor(plu.Number), nullptr);
    // Showing the file needs the data area, which these cases leave out.
    navigator->SelectFileNode(plu.Number);
    EXPECT_EQ(tree.currentItem(), navigator->PluNode());
    // 77 is not in the set, so the selection stays on the PLU node.
    navigator->SelectFileNode(77);
    EXPECT_EQ(tree.currentItem(), navigator->PluNode()) << "a file the set lacks";
}

} // namespace
