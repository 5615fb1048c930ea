#include "mainwindow/table/FileTreeBuilder.h"

#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// By hand: the tree lists every file a set holds, also the logo file 44 that "New" drops for
// a model without a logo.
std::unique_ptr<TSoubory> MakeSet(const std::string &model, bool fiscal = false)
{
    LanguageScope language(27000); // English description texts for the captions
    auto set = std::make_unique<TSoubory>();
    set->ModelName = model;
    set->Fiscal = fiscal;
    set->ApplyModel();
    set->LoadDescriptions();
    return set;
}

// The tree in one line: "G1:1,2,3,R0" per register group (R = reset command index), the
// online windows as "OL:1,2", then the fixed groups as their pages.
std::string Dump(const FileTreeLayout &layout)
{
    std::ostringstream out;
    for (const FileTreeNode &node : layout.Nodes) {
        if (!out.str().empty())
            out << ' ';
        if (node.Group > 0)
            out << 'G' << node.Group << ':';
        else if (!node.Children.empty() && node.Children[0].NodeKind == FileTreeNode::Kind::Online)
            out << "OL:";
        else
            out << "P:";
        bool first = true;
        for (const FileTreeNode &child : node.Children) {
            if (!first)
                out << ',';
            first = false;
            switch (child.NodeKind) {
            case FileTreeNode::Kind::File:
                out << child.File->Number;
                break;
            case FileTreeNode::Kind::Reset:
                out << 'R' << child.File->Number;
                break;
            case FileTreeNode::Kind::Online:
                out << child.OnlineWindow;
                break;
            case FileTreeNode::Kind::Page:
                out << static_cast<int>(child.Page);
                break;
            case FileTreeNode::Kind::Group:
                out << '?';
                break;
            }
        }
    }
    return out.str();
}

FileTreeUser Rights(std::set<int> rights, std::set<int> denied = {})
{
    FileTreeUser user;
    user.HasRight = [rights](int n) { return rights.count(n) > 0; };
    user.CanReceiveFile = [denied](int n, int always) { return always == 1 || denied.count(n) == 0; };
    return user;
}

const std::set<int> kAll = {1, 2, 3, 4, 5, 6, 7, 8};

std::string Tree(const std::string &model, const FileTreeUser &user, bool journalOnly = false,
                 bool fiscal = false)
{
    auto set = MakeSet(model, fiscal);
    return Dump(FileTreeBuilder::Build(*set, user, journalOnly));
}

TEST(FileTreeBuilder, NodeListsForModelsAndUsers)
{
    struct Case {
        const char *name;
        std::string model;
        FileTreeUser user;
        bool journalOnly;
        std::string tree;
        bool fiscal = false;
    };
    const Case cases[] = {
        {"904F all rights", "ECR 904F", Rights(kAll), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,68,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,87,R3 G3:11,12,13,14,15,18,19,23,24,27,44,R0 "
         "OL:1,2,3,4 P:1,2 P:5,6"},
        {"904F only right 4", "ECR 904F", Rights({4}), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,68,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,87,R3 G3:11,12,13,14,15,18,19,23,24,27,44,R0 "
         "OL:3 P:1,2"},
        {"904F none of 2-5, right 7", "ECR 904F", Rights({1, 6, 7, 8}), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,68,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,87,R3 G3:11,12,13,14,15,18,19,23,24,27,44,R0 "
         "P:1,2 P:5,6"},
        {"904F without right 7", "ECR 904F", Rights({2, 3, 4, 5}), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,68,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,87,R3 G3:11,12,13,14,15,18,19,23,24,27,44,R0 "
         "OL:1,2,3,4 P:1,2"},
        {"904F journal only", "ECR 904F", Rights(kAll), true, "G2:87"},
        {"22T/24T all rights", "ECR 22T/24T", Rights(kAll), false,
         "G1:1,2,3,4,5,6,26,8,9,10,16,20,30,31,32,65,66 G2:70,71,72,73,74,75,76,77,78,79,80,83,84,85,87,R3 "
         "G3:11,12,13,14,15,18,23,24,27,44,R0 OL:1,2,3 P:1,2 P:3,4"},
        {"512T no open tables", "ECR 512T/512TF", Rights(kAll), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,87,R3 G3:11,12,13,14,15,18,19,23,24,27,44,R0 "
         "OL:1,2,3 P:1,2 P:5,6"},
        {"MERIDAN KX-2730F", "KX-2730F", Rights(kAll), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,87,R3 G3:11,12,13,14,15,18,19,23,24,27,44,R0 "
         "OL:1,2,3,4 P:1,2 P:5,6"},
        {"MERIDAN KX-620/622", "KX-620/622", Rights(kAll), false,
         "G1:1,2,3,4,5,6,8,9,10,16,20,30,31,32,40,41,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,83,84,85,87,R3 G3:11,12,13,14,15,18,23,24,27,44,R0 OL:1,2,3,4 "
         "P:1,2"},
        {"707T all rights", "ECR 707T/707TF", Rights(kAll), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,68,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,87,R3 G3:11,12,13,14,15,18,19,21,23,24,27,44,R0 "
         "OL:1,2,3,4 P:1,2 P:5,6"},
        {"904F fiscal", "ECR 904F", Rights(kAll), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,68,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,87,R3 G3:11,12,13,14,15,18,19,23,24,27,44,R0 "
         "OL:1,2,3,4 P:1,2 P:5,6",
         true},
        {"512T only right 5", "ECR 512T/512TF", Rights({5}), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,65,66 "
         "G2:70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,87,R3 G3:11,12,13,14,15,18,19,23,24,27,44,R0 "
         "P:1,2"},
        {"707T files denied", "ECR 707T/707TF",
         Rights(kAll, {3, 24, 43, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 87}), false,
         "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,68,65,66 "
         "G3:11,12,13,14,15,18,19,21,23,27,44,R0 OL:1,2,3,4 P:1,2 P:5,6"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Tree(c.model, c.user, c.journalOnly, c.fiscal), c.tree) << c.name;
}

TEST(FileTreeBuilder, CaptionsAndWhatEachNodeStandsFor)
{
    LanguageScope language(27000);
    auto set = MakeSet("ECR 22T/24T");
    const FileTreeLayout layout = FileTreeBuilder::Build(*set, Rights(kAll), false);
    ASSERT_EQ(layout.Nodes.size(), 6u);
    for (int g = 0; g < 3; ++g) {
        const FileTreeNode &group = layout.Nodes[static_cast<size_t>(g)];
        EXPECT_EQ(group.Caption, set->GroupCaptions[static_cast<size_t>(g)]);
        EXPECT_EQ(group.Group, g + 1);
        for (const FileTreeNode &child : group.Children) {
            ASSERT_NE(child.File, nullptr);
            if (child.NodeKind == FileTreeNode::Kind::File) {
                EXPECT_EQ(child.File, set->GetSoubor(child.File->Number));
                EXPECT_EQ(child.Caption, child.File->Name);
            }
        }
    }
    const FileTreeNode &systemReset = layout.Nodes[2].Children.back();
    EXPECT_EQ(systemReset.NodeKind, FileTreeNode::Kind::Reset);
    EXPECT_EQ(systemReset.File, set->ResetCommand(0));
    EXPECT_EQ(systemReset.Caption, set->ResetTitles[0]);
    const FileTreeNode &reportReset = layout.Nodes[1].Children.back();
    EXPECT_EQ(reportReset.File, set->ResetCommand(3));
    EXPECT_EQ(reportReset.Caption, set->ResetTitles[1]);

    const FileTreeNode &online = layout.Nodes[3];
    EXPECT_EQ(online.Caption, LoadLangString(67));
    ASSERT_EQ(online.Children.size(), 3u);
    EXPECT_EQ(online.Children[0].Caption, LoadLangString(68));
    EXPECT_EQ(online.Children[1].Caption, LoadLangString(69));
    EXPECT_EQ(online.Children[2].Caption, LoadLangString(434));
    EXPECT_TRUE(layout.FinOLVisible && layout.ZurnalOLVisible && layout.PluOLVisible &&
                layout.OnlineMenuVisible);
    EXPECT_FALSE(layout.StolyOLVisible) << "no open tables on this model";

    EXPECT_EQ(layout.Nodes[4].Caption, LoadLangString(898));
    EXPECT_EQ(layout.Nodes[4].Children[0].Caption, LoadLangString(899));
    EXPECT_EQ(layout.Nodes[4].Children[1].Caption, LoadLangString(900));
    // The surgery module speaks the language too.
    EXPECT_EQ(layout.Nodes[5].Caption, LoadLangString(1035));
    EXPECT_EQ(layout.Nodes[5].Children[0].Caption, LoadLangString(1809));
    EXPECT_EQ(layout.Nodes[5].Children[1].Caption, LoadLangString(1810));
    EXPECT_EQ(layout.Nodes[5].Children[1].Page, TreePage::LekarData);
}

TEST(FileTreeBuilder, NoGroupNodeIsWithoutACaptionInAnyLanguage)
{
    LanguageScope language;
    for (int base : {12000, 27000, 39000, 51000}) {
        auto set = MakeSet("ECR 22T/24T");
        Language::Current().SetBase(base);
        const FileTreeLayout layout = FileTreeBuilder::Build(*set, Rights(kAll), false);
        for (const FileTreeNode &node : layout.Nodes)
            EXPECT_FALSE(node.Caption.empty()) << base << " group " << static_cast<int>(node.Page);
        ASSERT_EQ(layout.Nodes.size(), 6u);
        EXPECT_EQ(layout.Nodes[5].Caption, LoadLangString(1035)) << base;
        Language::Current().SetBase(0);
    }
}

TEST(FileTreeBuilder, WithoutRightsOnlyTheProgrammingFiles)
{
    auto set = MakeSet("ECR 904F");
    const FileTreeLayout layout = FileTreeBuilder::Build(*set, FileTreeUser{}, false);
    EXPECT_EQ(Dump(layout), "G1:1,2,3,4,5,6,26,7,8,9,10,16,17,20,30,31,32,33,40,41,42,43,68,65,66 P:1,2");
    EXPECT_FALSE(layout.OnlineMenuVisible);
}

TEST(FileTreeBuilder, ConversionMenusOneModelEach)
{
    auto visible = [](const std::string &model) {
        std::string names;
        for (const auto &[name, on] : FileTreeBuilder::ConversionMenus(model))
            if (on)
                names += std::string(ControlName(name)) + " ";
        return names;
    };
    EXPECT_EQ(visible("ECR 512T/512TF"), "Import511512Menu ");
    EXPECT_EQ(visible("ECR 514T/514TF"), "Import511514Menu Import512514Menu ");
    EXPECT_EQ(visible("ECR 904F"), "Import538904Menu ");
    EXPECT_EQ(visible("ECR 906F"), "Import538906Menu Import904906Menu ");
    EXPECT_EQ(visible("ECR 841F"), "Import841841FMenu ");
    EXPECT_EQ(visible("ECR 841"), "");
}

} // namespace
