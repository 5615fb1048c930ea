/*
 * Turns a tree layout into tree widget items, and turns the user's choices in that tree into calls
 * on the host. Fill flattens the layout into a node list and stores each item's index into it;
 * NodeOf maps an item back, and both stay valid only until Clear. Changes of the current item and
 * mouse releases run their work through the controls' RunCommand. Online nodes open their window
 * later, when the online timer ends and OnlineTimerTimer runs.
 */
#include "mainwindow/table/FileTreeNavigator.h"

#include "mainwindow/IShellControls.h"
#include "mainwindow/table/IFileTreeHost.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/table/TablePageHooks.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "platform/CodePage.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Item data of a tree node: the index of its FileTreeNode in the navigator's node list.
constexpr int kNodeRole = Qt::UserRole + 1;

// A popup menu of the window holding the shell's own actions, added by pointer, so enabling an
// action shows in the menu too.
QMenu *GroupMenu(QWidget *parent, const char *name, IShellControls &controls, std::initializer_list<ActionId> items)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    for (ActionId id : items)
        menu->addAction(&controls.Action(id));
    return menu;
}

} // namespace

// The tree is the parent, so the navigator goes with the tree widget, while the menus belong to
// the tree's window. The viewport filter sees the clicks, the tree filter the keys.
FileTreeNavigator::FileTreeNavigator(QTreeWidget &tree, IFileTreeHost &host) : QObject(&tree), m_tree(tree), m_host(host)
{
    IShellControls &controls = host.Controls();
    QWidget *window = tree.window();
    m_progrPopupMenu =
        GroupMenu(window, "ProgrPopupMenu", controls, {ActionId::ProgrNacistMenu, ActionId::ProgrOdeslatMenu});
    m_repPopupMenu = GroupMenu(window, "RepPopupMenu", controls, {ActionId::RepNacistMenu});
    m_systemPopupMenu =
        GroupMenu(window, "SystemPopupMenu", controls, {ActionId::SystemNacistMenu, ActionId::SystemOdeslatMenu});
    // A change of the current item is shown as a command of its own through RunCommand, not
    // directly inside the tree's signal.
    connect(&tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        m_host.Controls().RunCommand([this, current] { FileTreeChange(current); });
    });
    tree.viewport()->installEventFilter(this);
    tree.installEventFilter(this);
}

void FileTreeNavigator::Clear()
{
    {
        // Clearing the tree changes the selection; nothing of it is to be shown.
        const QSignalBlocker blocker(&m_tree);
        m_tree.clear();
    }
    // The items these pointed at are gone with clear, so every index, remembered item and the
    // press state go too.
    m_nodes.clear();
    m_fileItems.clear();
    m_group1Node = m_group2Node = m_pluNode = m_journalNode = nullptr;
    m_selectedAtPress = nullptr;
}

void FileTreeNavigator::Fill(const FileTreeLayout &layout)
{
    // Each item stores the index its node gets in m_nodes, and the node is stored without its
    // children, which get entries of their own. In an empty navigator the first group gets 0, its
    // first child 1 and its second child 2.
    auto makeItem = [this](const FileTreeNode &node, QTreeWidgetItem *parent) {
        auto *item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&m_tree);
        item->setText(0, platform::ToQ(node.Caption));
        item->setData(0, kNodeRole, static_cast<int>(m_nodes.size()));
        FileTreeNode flat = node;
        flat.Children.clear();
        m_nodes.push_back(std::move(flat));
        return item;
    };
    for (const FileTreeNode &group : layout.Nodes) {
        QTreeWidgetItem *groupItem = makeItem(group, nullptr);
        // Only register groups are remembered; fixed groups carry group 0.
        if (group.Group == 1)
            m_group1Node = groupItem;
        else if (group.Group == 2)
            m_group2Node = groupItem;
        for (const FileTreeNode &child : group.Children) {
            QTreeWidgetItem *item = makeItem(child, groupItem);
            if (child.NodeKind != FileTreeNode::Kind::File)
                continue;
            // Only file nodes are mapped by number; reset nodes point at a file but are not
            // mapped. A number listed twice keeps its last item.
            m_fileItems[child.File->Number] = item;
            if (child.File->Number == RegisterFile::Plu)
                m_pluNode = item;
            else if (child.File->Number == RegisterFile::Journal)
                m_journalNode = item;
        }
    }
}

QTreeWidgetItem *FileTreeNavigator::FileNode(int fileNumber) const
{
    const auto it = m_fileItems.find(fileNumber);
    return it == m_fileItems.end() ? nullptr : it->second;
}

void FileTreeNavigator::SelectFileNode(int fileNumber)
{
    // Nothing happens without an open set, when the set lacks the file or when the tree has no
    // item for it. Making an item current reaches FileTreeChange through the tree's signal.
    const TSoubory *set = m_host.OpenSet();
    if (set == nullptr || set->GetSoubor(fileNumber) == nullptr)
        return;
    if (QTreeWidgetItem *node = FileNode(fileNumber))
        m_tree.setCurrentItem(node);
}

const FileTreeNode *FileTreeNavigator::NodeOf(QTreeWidgetItem *item) const
{
    if (item == nullptr)
        return nullptr;
    // An index outside the node list gives null instead of a read past its end.
    const int index = item->data(0, kNodeRole).toInt();
    if (index < 0 || index >= static_cast<int>(m_nodes.size()))
        return nullptr;
    return &m_nodes[static_cast<size_t>(index)];
}

// --- Selecting a node -----------------------------------------------------------------------

void FileTreeNavigator::FileTreeChange(QTreeWidgetItem *node)
{
    // Nothing is shown while the host is closing.
    if (m_host.Closing())
        return;
    const FileTreeNode *what = NodeOf(node);
    if (what == nullptr)
        return;
    // An item with children shows the start page; a childless group goes on to the switch and only
    // updates the panels.
    if (node->childCount() > 0) {
        m_host.UpdatePanelsForFile();
        m_host.ShowStartPage();
        return;
    }
    IShellControls &controls = m_host.Controls();
    switch (what->NodeKind) {
    // A panel page has no current file, no table menu and no export. Without a page hook only the
    // name panel shows, and the page's Fill runs as a command of its own after the panel is in
    // place.
    case FileTreeNode::Kind::Page: {
        m_host.SetCurrentFile(nullptr);
        m_host.UpdatePanelsForFile();
        m_host.ShowNodeName(what->Caption);
        m_host.EnableTableMenu(false);
        controls.Action(ActionId::ExportMenu).setEnabled(false);
        controls.Button(ButtonId::ExportButton).setEnabled(false);
        const TablePageHooks::Page *page = m_host.Pages().PanelPage(what->Page);
        m_host.View().ShowPage(page != nullptr ? page->Panel : nullptr);
        if (page != nullptr && page->Fill)
            controls.RunCommand(page->Fill);
        break;
    }
    case FileTreeNode::Kind::File:
    case FileTreeNode::Kind::Reset:
        ShowFileNode(*what);
        break;
    // The window is not opened here: the timer's Tag carries its number to OnlineTimerTimer.
    case FileTreeNode::Kind::Online: {
        QTimer &timer = controls.Timer(TimerId::OnlineTimer);
        timer.setProperty("Tag", what->OnlineWindow);
        timer.start();
        break;
    }
    case FileTreeNode::Kind::Group:
        m_host.UpdatePanelsForFile();
        break;
    }
}

// The host gets the file first; export and the table menu then depend on whether the file is a
// reset file and on the journal-only mode.
void FileTreeNavigator::ShowFileNode(const FileTreeNode &what)
{
    TSoubor &file = *what.File;
    m_host.SetCurrentFile(&file);
    m_host.View().ShowFile();
    m_host.UpdatePanelsForFile();
    const bool reset = file.ResetFlag;
    m_host.EnableTableMenu(!reset);
    IShellControls &controls = m_host.Controls();
    controls.ApplyCommandState(ActionId::ExportMenu, !reset && !m_host.JournalOnly(), false);
    controls.ApplyCommandState(ButtonId::ExportButton, !reset && !m_host.JournalOnly(), false);
    const TablePageHooks &pages = m_host.Pages();
    const TablePageHooks::Page *page = nullptr;
    // A reset file numbered 0 takes reset page 0; any other number takes page 1.
    if (reset)
        page = pages.ResetPage(file.Number == 0 ? 0 : 1);
    else if (TablePageHooks::IsPageFile(file.Number))
        page = pages.FilePage(file.Number);
    // Reset and page files show their panel, or the name panel alone when none is found. Other
    // files show the grid, with the description only when the file has descriptions.
    if (reset || TablePageHooks::IsPageFile(file.Number)) {
        m_host.View().ShowPage(page != nullptr ? page->Panel : nullptr);
    } else {
        m_host.View().ShowPage(nullptr);
        m_host.ShowFileTable(!file.Descriptions.empty());
    }
}

void FileTreeNavigator::OnlineTimerTimer()
{
    QTimer &timer = m_host.Controls().Timer(TimerId::OnlineTimer);
    // Stopping first lets one tick open one window, and the Tag goes back to 0, which opens
    // nothing on a later tick.
    timer.stop();
    const int window = timer.property("Tag").toInt();
    timer.setProperty("Tag", 0);
    // Only 1 to 4 name an online window.
    if (window >= 1 && window <= 4)
        m_host.Controls().RunCommand([this, window] { m_host.OpenOnlineWindow(window); });
}

// --- Mouse and keys -------------------------------------------------------------------------

bool FileTreeNavigator::eventFilter(QObject *watched, QEvent *event)
{
    // Return or Enter is consumed only when the host moved the focus into the shown table;
    // otherwise the tree handles the key itself.
    if (watched == &m_tree) {
        // Enter takes the focus into the shown table.
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        return (key == Qt::Key_Return || key == Qt::Key_Enter) && m_host.FocusShownTable();
    }
    if (watched != m_tree.viewport())
        return false;
    // Clicks in the tree run commands: nothing may leave here.
    if (event->type() == QEvent::MouseButtonPress) {
        // The filter runs before the tree handles the press, so this is the item that was current
        // before the click.
        m_selectedAtPress = m_tree.currentItem();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::MouseButton button = mouse->button();
        const QPoint position = mouse->position().toPoint();
        // The button and the position are copied, since the event is gone by the time the command
        // runs.
        m_host.Controls().RunCommand([this, button, position] { MouseUp(button, position); });
    }
    // Returning false lets the tree handle every mouse event as usual.
    return false;
}

void FileTreeNavigator::MouseUp(Qt::MouseButton button, const QPoint &position)
{
    m_host.FocusShownData();
    QTreeWidgetItem *selected = m_tree.currentItem();
    const FileTreeNode *what = NodeOf(selected);
    if (what == nullptr)
        return;
    // A click on the item that is already current changes nothing in the tree, so no signal comes.
    // The release must also be over the item that was current at the press.
    if (button == Qt::LeftButton) {
        // A second click on the selected online item opens its window again.
        if (what->NodeKind == FileTreeNode::Kind::Online && selected == m_selectedAtPress &&
            m_tree.itemAt(position) == selected)
            FileTreeChange(selected);
    } else if (button == Qt::RightButton && selected->parent() == nullptr) {
        // A right click on a top-level item opens the menu of groups 1, 2 or 3; fixed groups carry
        // group 0 and get none.
        QMenu *menu = what->Group == 1   ? m_progrPopupMenu
                      : what->Group == 2 ? m_repPopupMenu
                      : what->Group == 3 ? m_systemPopupMenu
                                         : nullptr;
        if (menu == nullptr)
            return;
        m_host.Controls().PopupMenu(*menu, m_tree.viewport()->mapToGlobal(position));
    }
    // The press state is forgotten after a handled release.
    m_selectedAtPress = nullptr;
}
