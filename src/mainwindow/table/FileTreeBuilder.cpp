/*
 * Turns a file set, a user's rights and the journal-only mode into a tree layout that the
 * navigator fills its widget from. Build walks groups 1 to 3 and lists, under each group, every
 * register file number from 1 to 99 that passes the checks. Partner files go right after their
 * file, and a group with children ends with its reset command. In journal-only mode that is all;
 * otherwise fixed groups follow: online windows by right, stock always, and surgery and flash by
 * model name and right. Nodes only point at the set's files, so the layout must not outlive the
 * set.
 */
#include "mainwindow/table/FileTreeBuilder.h"

#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <algorithm>
#include <initializer_list>

namespace {

// True when model equals one of names exactly; an empty list gives false.
bool OneOf(const std::string &model, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char *name) { return model == name; });
}

// Caption and group are copied from the file; the file itself is only pointed at.
FileTreeNode FileNode(TSoubor &file)
{
    FileTreeNode node;
    node.NodeKind = FileTreeNode::Kind::File;
    node.Caption = file.Name;
    node.Group = file.Group;
    node.File = &file;
    return node;
}

// Page nodes carry group 0; the fixed groups made from one switch the kind to Group and keep Page
// None.
FileTreeNode PageNode(std::string caption, TreePage page)
{
    FileTreeNode node;
    node.NodeKind = FileTreeNode::Kind::Page;
    node.Caption = std::move(caption);
    node.Page = page;
    return node;
}

// The window number 1 to 4 is what the online timer's Tag later carries to the navigator.
FileTreeNode OnlineNode(int captionId, int window)
{
    FileTreeNode node;
    node.NodeKind = FileTreeNode::Kind::Online;
    node.Caption = LoadLangString(captionId);
    node.OnlineWindow = window;
    return node;
}

// Reset command index shown under a group: the system resets under group 3, the report resets
// under group 2.
int ResetIndexOfGroup(int group)
{
    if (group == 3)
        return 0;
    if (group == 2)
        return 3;
    // Group 1 gets no reset node.
    return -1;
}

} // namespace

// Ten numbers: 25, 67 to 69, 86 and 88 to 92; these files are left out even when present and
// receivable.
bool FileTreeBuilder::IsExcludedNumber(int n)
{
    return n == 25 || n == 67 || n == 68 || n == 69 || n == 86 || (n >= 88 && n <= 92);
}

FileTreeLayout FileTreeBuilder::Build(TSoubory &set, const FileTreeUser &user, bool journalOnly)
{
    FileTreeLayout layout;
    // A number qualifies under group g only when the set has the file, it is not excluded, its own
    // group is g, the user may receive it and, in journal-only mode, it is the journal.
    auto qualifies = [&](int n, int g) {
        const TSoubor *file = set.GetSoubor(n);
        // The required-rows flag is not asked: the pages of files that carry it (13, 18, 24,
        // the logo ...) would otherwise never be reachable.
        return file != nullptr && !IsExcludedNumber(n) && file->Group == g &&
               (!journalOnly || n == RegisterFile::Journal) && user.MayReceive(n, g);
    };
    // The file listed directly after another, for example the clerk rights right after the clerks.
    auto partner = [&](int n) -> TSoubor * {
        switch (static_cast<RegisterFile>(n)) {
        case RegisterFile::Clerks:
            return set.GetSoubor(RegisterFile::ClerkRights); // clerk rights masks beside the clerks
        case RegisterFile::Messages:
            return set.GetSoubor(RegisterFile::Messages2);
        case RegisterFile::KitchenFiles:
            return set.GetSoubor(RegisterFile::DallasKeys);
        default:
            return nullptr;
        }
    };

    // In journal-only mode only group 2 is built, holding at most the journal node.
    for (int g = 1; g <= 3; ++g) {
        if (journalOnly && g != 2)
            continue;
        FileTreeNode group;
        group.NodeKind = FileTreeNode::Kind::Group;
        group.Caption = set.GroupCaptions[static_cast<size_t>(g - 1)];
        group.Group = g;
        for (int n = 1; n <= 99; ++n) {
            // ClerkRights and Messages2 are skipped in the number pass, so they appear only as
            // partners, right after the clerks and the messages.
            if (!qualifies(n, g) || n == RegisterFile::ClerkRights || n == RegisterFile::Messages2)
                continue;
            group.Children.push_back(FileNode(*set.GetSoubor(n)));
            if (TSoubor *next = partner(n))
                group.Children.push_back(FileNode(*next));
        }
        // An empty group gets no node and therefore no reset node.
        if (group.Children.empty())
            continue;
        const int reset = ResetIndexOfGroup(g);
        // Worked example: group 2 gives reset index 3, so ResetCommand(3) with title 1; group 3
        // gives index 0 and title 0.
        if (!journalOnly && reset >= 0) {
            if (TSoubor *command = set.ResetCommand(reset)) {
                FileTreeNode node;
                node.NodeKind = FileTreeNode::Kind::Reset;
                node.Caption = set.ResetTitles[reset == 0 ? 0 : 1];
                node.Group = g;
                node.File = command;
                group.Children.push_back(std::move(node));
            }
        }
        layout.Nodes.push_back(std::move(group));
    }
    // Journal-only mode shows no fixed groups and leaves every online menu flag false.
    if (journalOnly)
        return layout;

    const std::string &model = set.ModelName;
    FileTreeNode online = PageNode(LoadLangString(67), TreePage::None);
    online.NodeKind = FileTreeNode::Kind::Group;
    // Each online item needs its own right; the open-tables item also needs a model name outside
    // the listed ones.
    layout.FinOLVisible = user.Right(UserRight::OnlineReport);
    layout.ZurnalOLVisible = user.Right(UserRight::OnlineJournal);
    layout.PluOLVisible = user.Right(UserRight::OnlinePlu);
    layout.StolyOLVisible =
        user.Right(UserRight::OnlineTables) &&
        !OneOf(model, {"ECR 511T", "ECR 21T", "ECR 22T/24T", "ECR 512T/512TF", "ECR 514T/514TF", "ECR 815"});
    if (layout.FinOLVisible)
        online.Children.push_back(OnlineNode(68, 1));
    if (layout.ZurnalOLVisible)
        online.Children.push_back(OnlineNode(69, 2));
    if (layout.PluOLVisible)
        online.Children.push_back(OnlineNode(434, 3));
    if (layout.StolyOLVisible)
        online.Children.push_back(OnlineNode(508, 4));
    // A user with only the open-tables right on a model without open tables gets no empty group:
    // a childless node would be taken for an online item.
    layout.OnlineMenuVisible = !online.Children.empty();
    if (layout.OnlineMenuVisible)
        layout.Nodes.push_back(std::move(online));

    // The stock group and both its pages are shown outside journal-only mode whatever the user's
    // rights.
    FileTreeNode stock = PageNode(LoadLangString(898), TreePage::None);
    stock.NodeKind = FileTreeNode::Kind::Group;
    stock.Children.push_back(PageNode(LoadLangString(899), TreePage::SklSez));
    stock.Children.push_back(PageNode(LoadLangString(900), TreePage::SklDef));
    layout.Nodes.push_back(std::move(stock));

    // The surgery group is shown for one model name only.
    if (model == "ECR 22T/24T") {
        // ui: 1035, 1809, 1810
        FileTreeNode surgery = PageNode(LoadLangString(1035), TreePage::None);
        surgery.NodeKind = FileTreeNode::Kind::Group;
        surgery.Children.push_back(PageNode(LoadLangString(1809), TreePage::Lekar));
        surgery.Children.push_back(PageNode(LoadLangString(1810), TreePage::LekarData));
        layout.Nodes.push_back(std::move(surgery));
    }

    // A flash model is either a set with the Meridan flag whose model is not the one excluded
    // name, or one of the listed names; the group also needs the Flash right.
    const bool flashModel = (set.Meridan && model != "KX-620/622") ||
                            OneOf(model, {"ECR 904F", "ECR 906F", "ECR 512T/512TF", "ECR 514T/514TF",
                                          "ECR 841F", "ECR 707T/707TF", "ECR 708T/708TF", "ECR 702T/702TF"});
    if (user.Right(UserRight::Flash) && flashModel) {
        FileTreeNode flash = PageNode(LoadLangString(528), TreePage::None);
        flash.NodeKind = FileTreeNode::Kind::Group;
        flash.Children.push_back(PageNode(LoadLangString(529), TreePage::Flash1));
        // The firmware upload sits beside the system information, under the same right.
        flash.Children.push_back(PageNode(LoadLangString(589), TreePage::Flash3));
        layout.Nodes.push_back(std::move(flash));
    }
    return layout;
}

// Each of the seven menu items comes back true only when m is exactly its model name, so one name
// can enable two items and an unknown name disables all.
std::vector<std::pair<ActionId, bool>> FileTreeBuilder::ConversionMenus(const std::string &m)
{
    return {
        {ActionId::Import511512Menu, m == "ECR 512T/512TF"}, {ActionId::Import511514Menu, m == "ECR 514T/514TF"},
        {ActionId::Import512514Menu, m == "ECR 514T/514TF"}, {ActionId::Import538904Menu, m == "ECR 904F"},
        {ActionId::Import538906Menu, m == "ECR 906F"},       {ActionId::Import904906Menu, m == "ECR 906F"},
        {ActionId::Import841841FMenu, m == "ECR 841F"},
    };
}
