#pragma once

#include "mainwindow/table/FileTreeBuilder.h"

#include <QObject>

#include <map>
#include <vector>

class IFileTreeHost;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

// The main window's file tree: fills it from a tree layout, remembers what each item stands
// for, and shows the chosen node through its host (a file's table or page, a reset page, a
// panel page, an online window). Owns the nodes, the remembered items, the mouse press state
// and the group menus; the window owns the tree widget.
class FileTreeNavigator : public QObject {
public:
    FileTreeNavigator(QTreeWidget &tree, IFileTreeHost &host);

    // Empties the tree; nothing of the change is shown.
    void Clear();
    // Fills the (empty) tree with the groups and items of layout.
    void Fill(const FileTreeLayout &layout);
    // Shows what node stands for; a group with items shows the start page.
    void FileTreeChange(QTreeWidgetItem *node);
    // Makes the item of register file fileNumber current, when the open set has the file.
    void SelectFileNode(int fileNumber);
    // The online timer's end: opens the online window the tree asked for.
    void OnlineTimerTimer();

    // Remembered nodes; null when not built.
    QTreeWidgetItem *Group1Node() const { return m_group1Node; }
    QTreeWidgetItem *Group2Node() const { return m_group2Node; }
    QTreeWidgetItem *PluNode() const { return m_pluNode; }
    QTreeWidgetItem *JournalNode() const { return m_journalNode; }
    QTreeWidgetItem *FileNode(int fileNumber) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const FileTreeNode *NodeOf(QTreeWidgetItem *item) const;
    void ShowFileNode(const FileTreeNode &what);
    void MouseUp(Qt::MouseButton button, const QPoint &position);

    QTreeWidget &m_tree;
    IFileTreeHost &m_host;
    std::vector<FileTreeNode> m_nodes; // what each tree item stands for, by its index
    std::map<int, QTreeWidgetItem *> m_fileItems;
    QTreeWidgetItem *m_group1Node = nullptr;
    QTreeWidgetItem *m_group2Node = nullptr;
    QTreeWidgetItem *m_pluNode = nullptr;
    QTreeWidgetItem *m_journalNode = nullptr;
    QTreeWidgetItem *m_selectedAtPress = nullptr;
    QMenu *m_progrPopupMenu = nullptr;
    QMenu *m_repPopupMenu = nullptr;
    QMenu *m_systemPopupMenu = nullptr;
};
