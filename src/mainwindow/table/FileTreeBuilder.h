#pragma once

#include "mainwindow/MainControlIds.h"
#include "model/files/RegisterFileNo.h"

#include <functional>
#include <string>
#include <vector>

class TSoubor;
class TSoubory;

// What the file tree asks of the logged-in user. The window fills it from the current user;
// tests give plain rights. Without a function the user has no right and sees only the files of
// group 1, which every user may receive.
struct FileTreeUser {
    std::function<bool(int right)> HasRight;
    // always = the file's group: group 1 files are listed for every user, the other groups ask
    // the user's denied files.
    std::function<bool(int fileNumber, int always)> CanReceiveFile;

    bool Right(UserRight right) const { return HasRight && HasRight(RightNo(right)); }
    bool MayReceive(int fileNumber, int group) const
    {
        return CanReceiveFile ? CanReceiveFile(fileNumber, group) : group == 1;
    }
};

// Pages of the fixed groups that a tree node can stand for.
enum class TreePage { None, SklSez, SklDef, Lekar, LekarData, Flash1, Flash3 };

// One node of the file tree before it becomes a widget item.
struct FileTreeNode {
    enum class Kind { Group, File, Reset, Online, Page };
    Kind NodeKind = Kind::Group;
    std::string Caption;     // code page 1250
    int Group = 0;           // register file group 1..3 of a group node; 0 for fixed groups
    TSoubor *File = nullptr; // file and reset nodes
    int OnlineWindow = 0;    // 1 financial, 2 journal, 3 PLU, 4 open tables
    TreePage Page = TreePage::None;
    std::vector<FileTreeNode> Children;
};

// The whole tree and the menu items that follow it.
struct FileTreeLayout {
    std::vector<FileTreeNode> Nodes;
    bool OnlineMenuVisible = false; // OnlineSep and the online group
    bool FinOLVisible = false;
    bool ZurnalOLVisible = false;
    bool PluOLVisible = false;
    bool StolyOLVisible = false;
};

// Builds the file tree of a file set for a user and a mode: which register files are listed in
// which group and order, and the fixed groups for the online windows, stock, surgery and flash.
// The tree is rebuilt, never patched; it only points at the files of the set.
class FileTreeBuilder {
public:
    static FileTreeLayout Build(TSoubory &set, const FileTreeUser &user, bool journalOnly);

    // Files that never get a node of their own in the number-order pass.
    static bool IsExcludedNumber(int fileNumber);
    // Model conversion menu items visible for a model, by menu name.
    static std::vector<std::pair<ActionId, bool>> ConversionMenus(const std::string &modelName);
};
