/*
 * Runs the system-flag pages inside a full TMainForm. Each test opens a model's shop set seeded
 * with fixed records, selects file nodes in the tree and checks the page the data area shows.
 * Pages are reached through SysFlags() and may stand behind a LazyPage placeholder that builds
 * them on first show. The tests cover filling from the set, writing a change back, the registry
 * grids, a send and receive against a register simulator over TCP, and the pages of files 21, 26
 * and 27. They also take screenshots for language bases 12000 and 27000.
 */
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/sysflags/SysFlagPages.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/sysflags/DateTimePage.h"
#include "mainwindow/sysflags/F21Page.h"
#include "mainwindow/sysflags/F26Page.h"
#include "mainwindow/sysflags/F27Page.h"
#include "mainwindow/sysflags/PortsPage.h"
#include "mainwindow/sysflags/SwitchListPage.h"
#include "mainwindow/sysflags/SysFlagCells.h"
#include "model/files/TSoubory.h"
#include "model/sysflags/SysFlagCodec.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/AllRights.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "widgets/LazyPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using sysflag_test::SetCells;

class SysFlagWindow : public ::testing::Test {
protected:
    LanguageScope m_language;
    // The settings file is removed before and after each test, so no test reads settings saved by
    // another.
    void SetUp() override { QFile::remove(QString::fromStdString(TNastaveni::IniFileName())); }
    void TearDown() override
    {
        form.reset();
        sim.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void Open(int languageBase, const std::string &model = "ECR 904F")
    {
        // The base is set before the form exists, so the form is built under this base.
        m_language.Get().SetBase(languageBase);
        form = std::make_unique<TMainForm>(std::vector<std::string>{});
        form->resize(1000, 700);
        form->SetFileTreeUser(AllRights());
        auto set = ShopSet(model);
        // Files 13, 18 and 19 get 16, 3 and 3 records of "13"; a file the model lacks is skipped.
        for (int n : {13, 18, 19})
            if (TSoubor *file = set->GetSoubor(n))
                SetCells(*file, std::vector<std::string>(static_cast<size_t>(n == 13 ? 16 : 3), "13"));
        if (TSoubor *file = set->GetSoubor(14))
            SetCells(*file, {"071224", "235907", "01A210"});
        // Record 1 is a full port record, record 2 is zeros and record 3 is the short "12345".
        if (TSoubor *file = set->GetSoubor(23))
            SetCells(*file, {"030120", "000000", "12345"});
        // Cleared so that every test starts from an unmodified set.
        set->Modified = false;
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
        form->show();
        // Lets the shown form handle its pending events before a test reads widget state.
        QApplication::processEvents();
    }
    void Select(int fileNumber)
    {
        ASSERT_NE(form->FileTree().FileNode(fileNumber), nullptr) << fileNumber;
        // Selecting the tree item is what shows the file's page, and processEvents lets the
        // selection reach the data area.
        form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(form->FileTree().FileNode(fileNumber));
        QApplication::processEvents();
    }
    // The page the stack shows; a page stands in the stack in its place, built when the place
    // was first shown.
    QWidget *ShownPage() const
    {
        QWidget *shown = form->findChild<DataArea *>(QStringLiteral("DataPanel"))->ShownPage();
        auto *place = qobject_cast<widgets::LazyPage *>(shown);
        return place != nullptr ? place->BuiltPage() : shown;
    }

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<transfer_test::RegSim> sim;
    // Directory created for the simulator's data.
    std::string dir;
};

TEST_F(SysFlagWindow, EachFileShowsItsPageFilledFromTheSet)
{
    Open(12000);
    Select(13);
    EXPECT_EQ(form->SysFlags().F13Panel()->objectName(), QStringLiteral("F13Panel"));
    EXPECT_TRUE(form->SysFlags().F13Panel()->isVisible());
    EXPECT_GT(form->SysFlags().F13Panel()->ListViews[0]->count(), 0);
    Select(14);
    EXPECT_TRUE(form->SysFlags().F14Panel()->isVisible());
    EXPECT_EQ(form->SysFlags().F14Panel()->DatumPicker->date(), QDate(2007, 12, 24));
    // The third character 'A' of file 14's record 3 selects 144 index 2.
    EXPECT_EQ(form->SysFlags().F14Panel()->Combo(144)->currentIndex(), 2);
    Select(18);
    EXPECT_TRUE(form->SysFlags().F18Panel()->isVisible());
    // File 18's record 3 is "13", so F181 takes its first digit, index 1.
    EXPECT_EQ(form->SysFlags().F18Panel()->F181Combo->currentIndex(), 1);
    Select(23);
    EXPECT_TRUE(form->SysFlags().F23Panel()->isVisible());
    // File 23's record 1 "030120" selects 232 index 3.
    EXPECT_EQ(form->SysFlags().F23Panel()->Combo(232)->currentIndex(), 3);
    EXPECT_FALSE(form->OpenSet()->Modified);
    EXPECT_FALSE(form->SysFlags().Filling().Active());

    // A change on a shown page goes into the set at once.
    form->SysFlags().F23Panel()->Combo(235)->setCurrentIndex(0);
    // Combo 235 index 0 writes the fifth character, so "030120" becomes "030100".
    EXPECT_EQ(form->GetSoubor(23)->Row(0).GetCell(1), "030100");
    EXPECT_TRUE(form->OpenSet()->Modified);
}

TEST_F(SysFlagWindow, TheRegistryOptionShowsAndHidesTheRawGrids)
{
    Open(12000);
    for (bool on : {true, false}) {
        form->Nastaveni().Registry = on;
        for (int n : {13, 18, 19}) {
            Select(n == 13 ? 14 : 13); // away and back: the page is filled again
            Select(n);
            auto *page = static_cast<SwitchListPage *>(ShownPage());
            // The grid has one column per record: 16 for file 13, and 3 for files 18 and 19.
            EXPECT_EQ(page->Grid->isVisible(), on) << n;
            EXPECT_EQ(page->Grid->columnCount(), form->GetSoubor(n)->RowCount()) << n;
        }
    }
}

TEST_F(SysFlagWindow, AReceiveFromTheRegisterRefillsThePage)
{
    Open(27000);
    Select(14);
    // The simulator reads its models from a file written in this directory from the open set.
    dir = transfer_test::MakeDataDir("sysflag-receive-14");
    transfer_test::WriteModels(dir + "/models.json", *form->OpenSet(), 18, 19);
    sim = std::make_unique<transfer_test::RegSim>(
        dir, std::vector<std::string>{"--model", form->OpenSet()->ModelName, "--models", dir + "/models.json"});
    ASSERT_TRUE(sim->Ready()) << sim->StartError();
    // The settings point a single connection at the simulator over TCP on localhost, with a
    // register timeout of 400.
    TNastaveni &s = form->Nastaveni();
    s.NotConfirm = true;
    s.Connections.clear();
    s.Connections.push_back(TPripojeni{});
    s.Connections.back().Name = "shop";
    s.Current = 0;
    s.TCPIP = true;
    s.TCPIPAddr = "127.0.0.1";
    s.TCPIPPort = sim->Port();
    s.TimeOut[PortKindRegister] = 400;
    ScriptedMessages messages;
    // The register keeps what it was sent; the page is then changed here and read back.
    form->SysFlags().F14Panel()->OdeslatButton->click();
    // The send must finish without errors before the local change is made.
    ASSERT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    form->SysFlags().F14Panel()->DatumPicker->setDate(QDate(2010, 1, 2));
    // The picker change is written at once: 2010-01-02 as "100102".
    ASSERT_EQ(form->GetSoubor(14)->Row(0).GetCell(1), "100102");
    form->SysFlags().F14Panel()->NacistButton->click();
    ASSERT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    ASSERT_GE(form->GetSoubor(14)->RowCount(), 3);
    // Receiving brings back the sent "071224" and refills the page, and the guard is clear
    // afterwards.
    EXPECT_EQ(form->GetSoubor(14)->Row(0).GetCell(1), "071224");
    EXPECT_EQ(form->SysFlags().F14Panel()->DatumPicker->date(), QDate(2007, 12, 24));
    EXPECT_TRUE(form->SysFlags().F14Panel()->DatumPicker->isEnabled());
    EXPECT_FALSE(form->SysFlags().Filling().Active());
}

TEST_F(SysFlagWindow, TheNetworkRightsAndMacroPagesShowFromTheirNodes)
{
    for (const auto &[base, language] : {std::pair{12000, "cs"}, std::pair{27000, "en"}}) {
        Open(base, "ECR 707T/707TF");
        // Adds one record of 15 cells to file 21.
        TRadek &net = form->GetSoubor(21)->AddRow(-1, "");
        const char *cells[] = {"1", "192", "168", "1", "5", "255", "255", "255", "0", "192", "168", "1", "1", "18", "52"};
        for (int c = 0; c < 15; ++c)
            net.SetCell(c, cells[c]);
        SetCells(*form->GetSoubor(26), {"F0000000000000", "90000000000000"});
        SetCells(*form->GetSoubor(27), {"123F000000000000" "ABCF000000000000" "00000000000000000000000000000000"});
        form->OpenSet()->Modified = false;

        Select(21);
        EXPECT_EQ(ShownPage(), form->SysFlags().F21Panel());
        // Cells 1 to 4 show as an address with each part padded to three places; Edits[3] shows
        // 4660, which matches 18 × 256 + 52 from the last two cells.
        EXPECT_EQ(form->SysFlags().F21Panel()->Edits[0]->displayText(), QStringLiteral("192.168.  1.  5"));
        EXPECT_EQ(form->SysFlags().F21Panel()->Edits[3]->text(), QStringLiteral("4660"));
        EXPECT_TRUE(form->SysFlags().F21Panel()->F21Group->isEnabled());
        EXPECT_TRUE(form->grab().save(ScreenshotPath(("page-21-" + std::string(language) + ".png").c_str())));

        // File 26 sits right after the clerks' file 6.
        ASSERT_NE(form->FileTree().FileNode(26), nullptr);
        ASSERT_NE(form->FileTree().FileNode(6), nullptr);
        QTreeWidgetItem *group = form->FileTree().FileNode(6)->parent();
        ASSERT_EQ(form->FileTree().FileNode(26)->parent(), group);
        // File 26's node is the next child after file 6's under the same parent.
        EXPECT_EQ(group->indexOfChild(form->FileTree().FileNode(26)), group->indexOfChild(form->FileTree().FileNode(6)) + 1);
        Select(26);
        EXPECT_EQ(ShownPage(), form->SysFlags().F26Panel());
        EXPECT_EQ(form->SysFlags().F26Panel()->F26ListView->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(form->SysFlags().F26Panel()->F26ListView->item(4)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(form->grab().save(ScreenshotPath(("page-26-" + std::string(language) + ".png").c_str())));

        Select(27);
        EXPECT_EQ(ShownPage(), form->SysFlags().F27Panel());
        // The record's leading "123F" shows as "1 2 3 " followed by language string 858.
        EXPECT_EQ(form->SysFlags().F27Panel()->DataLabels[0]->text(), QStringLiteral("1 2 3 %1 ").arg(platform::ToQ(LoadLangString(858))));
        form->SysFlags().F27Panel()->Buttons[2]->click();
        form->SysFlags().F27Panel()->Keys[4]->click();
        form->SysFlags().F27Panel()->Keys[12]->click();
        EXPECT_TRUE(form->SysFlags().F27Panel()->F27Klavesy->isVisible());
        EXPECT_TRUE(form->grab().save(ScreenshotPath(("page-27-" + std::string(language) + ".png").c_str())));
        EXPECT_TRUE(form->OpenSet()->Modified);
        EXPECT_FALSE(form->SysFlags().Filling().Active());
        // Each language gets a fresh form, and the old one is dropped before the next Open.
        form.reset();
    }
}

TEST_F(SysFlagWindow, ScreenshotsOfTheFivePages)
{
    for (const auto &[base, language] : {std::pair{12000, "cs"}, std::pair{27000, "en"}}) {
        Open(base);
        // Registry on, so the raw grids appear in the screenshots of files 13, 18 and 19.
        form->Nastaveni().Registry = true;
        for (int n : {13, 14, 18, 19, 23}) {
            Select(n);
            const std::string name = "sysflag-page-" + std::to_string(n) + "-" + language + ".png";
            EXPECT_TRUE(form->grab().save(ScreenshotPath(name.c_str())));
        }
        form.reset();
    }
}

} // namespace
