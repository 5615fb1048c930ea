/*
 * Checks MainRecordsShell, which is built on a TMainForm and gives the records windows their
 * roles: pages, layout, files, closures, folders and names. Each role is called through the shell,
 * and the result is looked for in the form's own state, such as its PageHooks, Layout, OpenSet,
 * FileTree or AutoClosureAllowed. Every test starts with no settings file and a fresh form and
 * shell.
 */
#include "mainwindow/MainRecordsShell.h"

#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/closures/IClosureBracket.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

// The main window's adapter for the records windows: each role lands on the window's own state.

namespace {

class MainRecordsShellTest : public ::testing::Test {
protected:
    // Removing the settings file first makes TMainForm start from default TNastaveni rather than
    // from a file left by another test.
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form = std::make_unique<TMainForm>();
        shell = std::make_unique<MainRecordsShell>(*form);
    }
    void TearDown() override
    {
        // The shell was made from *form, so it is destroyed before the form it was given.
        shell.reset();
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    // Built with the fixture, so the language is set before SetUp makes the form and stays set
    // until after TearDown.
    LanguageScope m_language{12000};
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<MainRecordsShell> shell;
};

} // namespace

TEST_F(MainRecordsShellTest, PanelsLandOnTheirTreeNodes)
{
    // Each panel role maps to one tree node; AddPanelPage registers the panel and its fill
    // callback on that node.
    const struct {
        IPageHost::Panel panel;
        TreePage node;
    } cases[] = {
        {IPageHost::Panel::StockList, TreePage::SklSez},
        {IPageHost::Panel::StockDefinition, TreePage::SklDef},
        {IPageHost::Panel::Surgery, TreePage::Lekar},
        {IPageHost::Panel::SurgeryData, TreePage::LekarData},
    };
    for (const auto &c : cases) {
        // The form is the panel's parent, so the form frees it.
        auto *panel = new QLabel(form.get());
        int filled = 0;
        shell->Pages().AddPanelPage(c.panel, panel, [&filled] { ++filled; });
        const TablePageHooks::Page *page = form->PageHooks().PanelPage(c.node);
        ASSERT_NE(page, nullptr) << static_cast<int>(c.node);
        EXPECT_EQ(page->Panel, panel) << static_cast<int>(c.node);
        // Fill is the callback given to AddPanelPage, so one call brings filled to 1.
        page->Fill();
        EXPECT_EQ(filled, 1) << static_cast<int>(c.node);
    }
    auto *journal = new QLabel(form.get());
    // File pages are keyed by file number and looked up by the same number.
    shell->Pages().AddFilePage(87, journal, {});
    ASSERT_NE(form->PageHooks().FilePage(87), nullptr);
    EXPECT_EQ(form->PageHooks().FilePage(87)->Panel, journal);
}

TEST_F(MainRecordsShellTest, LayoutChoicesAreTheWindowsOwn)
{
    IRecordsLayout &layout = shell->Layout();
    // Each setter writes straight into form->Layout(), and each getter reads the value back from
    // there.
    layout.SetZurnalSifra(true);
    EXPECT_TRUE(form->Layout().ZurnalSifra);
    EXPECT_TRUE(layout.ZurnalSifra());
    layout.SetSkladTrideni(2);
    layout.SetSkladNacteni(1);
    EXPECT_EQ(form->Layout().SkladTrideni, 2);
    EXPECT_EQ(form->Layout().SkladNacteni, 1);
    EXPECT_EQ(layout.SkladTrideni(), 2);
    EXPECT_EQ(layout.SkladNacteni(), 1);
    EXPECT_EQ(layout.ZurnalTiskPismo(), form->Layout().ZurnalTiskPismo);

    // grid 0 the definition grid (5 columns), 1 the stock list (10 columns).
    const struct {
        // read is what StockWidth returns after the write.
        int grid, column, width, read;
    } widths[] = {
        {0, 0, 55, 55}, {0, 4, 66, 66}, {1, 9, 77, 77}, {0, 5, 88, 0}, {1, 10, 99, 0}, {1, -1, 44, 0}, {1, 3, 0, 0},
    };
    // Grid 0 accepts columns 0 to 4 and grid 1 columns 0 to 9. Column 5 of grid 0 and columns 10
    // and -1 of grid 1 read 0 afterwards, and a width of 0 also reads back as 0.
    for (const auto &w : widths) {
        layout.SetStockWidth(w.grid, w.column, w.width);
        EXPECT_EQ(layout.StockWidth(w.grid, w.column), w.read) << w.grid << ":" << w.column;
    }
    // The in-range writes land in the matching array slot of the form's layout.
    EXPECT_EQ(form->Layout().SklDefWidths[4], 66);
    EXPECT_EQ(form->Layout().SklSezWidths[9], 77);
}

TEST_F(MainRecordsShellTest, RolesAreTheWindowsRoles)
{
    // Each role gives back the form's own object or value, compared by address where the role
    // returns a reference.
    EXPECT_EQ(shell->Window(), form.get());
    EXPECT_EQ(shell->MainTitle(), TMainForm::MainTitle());
    EXPECT_EQ(shell->ProductName(), TMainForm::ProductName());
    EXPECT_EQ(&shell->Nastaveni(), &form->Nastaveni());
    EXPECT_EQ(shell->ProgramFolder(), form->ProgramFolder());
    EXPECT_EQ(shell->LekarFolder(), form->LekarFolder());

    // Suspend and resume go straight to the form's auto-closure switch.
    shell->Closures().SuspendAutoClosure();
    EXPECT_FALSE(form->AutoClosureAllowed());
    shell->Closures().ResumeAutoClosure();
    EXPECT_TRUE(form->AutoClosureAllowed());

    // A closure's set comes into the window and the tree; nullptr closes it.
    shell->TakeClosureSet(NewSet("ECR 22T/24T"));
    ASSERT_NE(form->OpenSet(), nullptr);
    // Files() reports the very set the form holds, compared by pointer, and the tree gains a node
    // for file 3.
    EXPECT_EQ(shell->Files().OpenSet(), form->OpenSet());
    EXPECT_NE(form->FileTree().FileNode(3), nullptr);
    shell->TakeClosureSet(nullptr);
    EXPECT_EQ(form->OpenSet(), nullptr);
    EXPECT_EQ(&shell->AutoClosures(), &form->AutoClosures());
}
