// The stock pages in the main window: shown from the file tree, the stored sort mode and column
// widths applied (definition columns 3 and 4 under each other's names) and written back when the
// window closes, and the sales load refused without a connection.

#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "recordsforms/stock/StockCommands.h"
#include "recordsforms/stock/StockDialogRunner.h"
#include "recordsforms/stock/StockGridModel.h"
#include "recordsforms/stock/StockPages.h"
#include "recordsforms/stock/StockPagesInstaller.h"
#include "recordsforms/stock/TProdejSkladDialog.h"
#include "records/StockReportRecord.h"
#include "support/AllRights.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/StockUnits.h"
#include "support/TestEnvironment.h"
#include "users/TManUser.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

// SetUp removes the settings file and stores sort mode 1, sales load mode 1, and widths for the
// definition grid's columns 3 and 4 and the list grid's column 5. TearDown destroys the window
// before it deletes those values again and removes the settings file.
class StockMainWindowTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        platform::Registry registry;
        registry.WriteInteger("SkladTrideni", 1);
        registry.WriteInteger("SkladNacteni", 1);
        registry.WriteInteger("SklDefWidth3", 222); // column 4
        registry.WriteInteger("SklDefWidth4", 111); // column 3
        registry.WriteInteger("SklSezWidth5", 77);
    }
    void TearDown() override
    {
        form.reset();
        platform::Registry registry;
        for (const char *name : {"SkladTrideni", "SkladNacteni", "SklDefWidth3", "SklDefWidth4", "SklSezWidth5"})
            registry.DeleteValue(name);
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    // The stock pages are installed before RestoreLayout, and the first test expects the stored
    // widths and sort on their grids; the set with its three cards is opened before BuildFileTree
    // builds the tree that ShowNode searches.
    void OpenWindow()
    {
        form = std::make_unique<TMainForm>();
        shell = std::make_unique<MainRecordsShell>(*form);
        form->resize(1000, 600);
        form->SetFileTreeUser(AllRights());
        commands = InstallStockPages(*shell, *shell);
        form->RestoreLayout();
        auto set = NewSet("ECR 512T/512TF");
        // Sorted by name the first test expects the lowercase "anyz" in the top row, ahead of
        // "Mak" and "Zeli".
        for (const auto &[number, name] : std::vector<std::pair<int, const char *>>{{1, "Zeli"}, {2, "anyz"}, {3, "Mak"}}) {
            auto card = std::make_unique<TSkladKarta>();
            card->Number = number;
            card->Name = name;
            card->Unit = "ks";
            set->SkladKarty.Add(std::move(card));
        }
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
        form->show();
        QApplication::processEvents();
    }
    // Finds the tree item whose caption is the language string captionId anywhere in the tree and
    // makes it current; a failed assertion here returns only from this helper, not from the test.
    void ShowNode(int captionId)
    {
        auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        const QString caption = platform::ToQ(LoadLangString(captionId));
        const QList<QTreeWidgetItem *> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        tree->setCurrentItem(found[0]);
        QApplication::processEvents();
    }

    std::unique_ptr<TMainForm> form;

    std::unique_ptr<MainRecordsShell> shell; // the records windows' view of form
    StockCommands *commands = nullptr;

};

TEST_F(StockMainWindowTest, PagesFollowTheTreeAndKeepTheirLayoutInTheRegistry)
{
    OpenWindow();
    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
    QApplication::setActiveWindow(form.get());
    tree->setFocus();
    // Node 900 shows the definition page and node 899 the list page, as the visibility checks
    // below show.
    ShowNode(900);
    EXPECT_TRUE(commands->DefPage()->isVisible());
    // The focus stays in the tree, so that the arrows walk on.
    EXPECT_TRUE(tree->hasFocus());
    EXPECT_EQ(commands->DefPage()->Model->Text(0, 1), QStringLiteral("anyz")); // by name
    // Column 3 gets 111 from "SklDefWidth4" and column 4 gets 222 from "SklDefWidth3".
    EXPECT_EQ(commands->DefPage()->SklDefGrid->columnWidth(3), 111);
    EXPECT_EQ(commands->DefPage()->SklDefGrid->columnWidth(4), 222);
    ShowNode(899);
    EXPECT_TRUE(commands->ListPage()->isVisible());
    EXPECT_FALSE(commands->DefPage()->isVisible());
    EXPECT_EQ(commands->ListPage()->SklSezGrid->columnWidth(5), 77);
    EXPECT_EQ(commands->ListPage()->Model->rowCount(), 3);

    // The first sort menu item sorts by number: card 1 comes to the top of the list page, and the
    // closing window stores 0 as the sort mode.
    commands->DefPage()->SklTridMenu1->trigger();
    EXPECT_EQ(commands->ListPage()->Model->Text(0, 0), QStringLiteral("1"));
    // The same swap holds on writing: column 3's 99 goes to "SklDefWidth4" and column 4's 250 to
    // "SklDefWidth3".
    commands->DefPage()->SklDefGrid->horizontalHeader()->resizeSection(3, 99);
    commands->DefPage()->SklDefGrid->horizontalHeader()->resizeSection(4, 250);
    commands->ListPage()->SklSezGrid->horizontalHeader()->resizeSection(5, 66);
    form->OpenSet()->Modified = false; // no question at close
    form->close();
    const platform::Registry registry;
    EXPECT_EQ(registry.ReadInteger("SklDefWidth4", 0), 99);
    EXPECT_EQ(registry.ReadInteger("SklDefWidth3", 0), 250);
    EXPECT_EQ(registry.ReadInteger("SklSezWidth5", 0), 66);
    EXPECT_EQ(registry.ReadInteger("SkladTrideni", -1), 0);
}

TEST_F(StockMainWindowTest, SalesLoadWithoutAConnectionIsRefused)
{
    OpenWindow();
    ShowNode(899);
    // With no connection the load is refused after the sales dialog is answered; the runner stands
    // in for the user and picks daily and replace.
    form->Nastaveni().Connections.clear();
    ScriptedMessages messages;
    ScopedStockDialogRunner runner([](QDialog &dialog) {
        auto &prodej = dynamic_cast<TProdejSkladDialog &>(dialog);
        EXPECT_TRUE(prodej.PeriodickaRadio->isChecked()); // "SkladNacteni" 1
        prodej.DenniRadio->setChecked(true);
        prodej.NahraditRadio->setChecked(true);
        prodej.OKButtonClick();
        return prodej.result();
    });
    form->OpenSet()->SkladKarty.Card(0).Sales = Units(5);
    commands->ListPage()->SklSezProdejButton->click();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(platform::FromQ(messages.asked[0].text), LoadLangString(1945));
    // The refusal leaves the card's sales at 5, frees communication and allows scheduled closures
    // again, while the daily choice is kept as mode 0.
    EXPECT_EQ(form->OpenSet()->SkladKarty.Card(0).Sales, Units(5));
    EXPECT_FALSE(form->IsCommBusy());
    EXPECT_TRUE(form->AutoClosureAllowed());
    EXPECT_EQ(form->Layout().SkladNacteni, 0);
}

TEST_F(StockMainWindowTest, SalesLoadThroughTheTransferWindowAgainstTheSimulatedRegister)
{
    OpenWindow();
    // The simulated register reads its models and the periodic report record (PLU "100", 2500)
    // from this folder; the settings then point the connection at its port.
    const std::string dir = transfer_test::MakeDataDir("stock-window");
    transfer_test::WriteModels(dir + "/models.json", *form->OpenSet(), 11, 12);
    testing_env::WriteFile(dir + "/75.hex", stock_test::ReportRecord(1, "100", 2500) + "\n");
    transfer_test::RegSim sim(dir, {"--model", "ECR 512T/512TF", "--models", dir + "/models.json"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    TNastaveni &settings = form->Nastaveni();
    settings.NotConfirm = true;
    settings.TCPIP = true;
    settings.TCPIPAddr = "127.0.0.1";
    settings.TCPIPPort = sim.Port();
    // Both connections and the skipping clock given to the transfer window keep the exchange with
    // the simulator short.
    settings.TimeOut[PortKindRegister] = 400;
    settings.Connections.clear();
    settings.Connections.push_back(TPripojeni{});
    settings.Connections.back().Name = "Bar";
    settings.Current = 0;
    transfer_test::SkippingClock clock;
    form->KomDialog()->SetClock(&clock);
    // The sale document goes to a viewer that does nothing.
    qputenv("VITM_PRINT_VIEWER", "/bin/true");
    TSkladKarta *card = nullptr;
    for (int i = 0; i < form->OpenSet()->SkladKarty.Count(); ++i)
        if (form->OpenSet()->SkladKarty.Card(i).Number == 2)
            card = &form->OpenSet()->SkladKarty.Card(i);
    ASSERT_NE(card, nullptr);
    // Card 2 is linked to PLU "100" with 2 units and already has 1 unit of sales, which gives the
    // 6 checked below.
    card->Links[0] = {"100", Units(2)};
    card->Sales = Units(1);
    form->OpenSet()->Modified = false;
    ShowNode(899);
    ScriptedMessages messages;
    ScopedStockDialogRunner runner([](QDialog &dialog) {
        auto &prodej = dynamic_cast<TProdejSkladDialog &>(dialog);
        // The runner chooses to add the loaded sales to the existing ones rather than replace
        // them.
        prodej.PricistRadio->setChecked(true);
        prodej.OKButtonClick();
        return prodej.result();
    });
    commands->ListPage()->SklSezProdejButton->click();
    qunsetenv("VITM_PRINT_VIEWER");
    EXPECT_TRUE(messages.asked.empty()) << messages.asked[0].text.toStdString();
    EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    EXPECT_EQ(card->Sales, Units(6)); // 1 + 2.5 x 2 from the periodic report
    EXPECT_TRUE(form->OpenSet()->Modified);
    EXPECT_EQ(form->Layout().SkladNacteni, 1);
    EXPECT_FALSE(form->IsCommBusy());
    // After the load the transfer order holds no files and the printed sale document carries the
    // connection name "Bar".
    EXPECT_TRUE(form->KomDialog()->Order().Files.empty());
    const std::string printed = testing_env::ReadFile(form->ProgramFolder().Native() + "tisk.tmp");
    EXPECT_NE(printed.find("[[~+02BALC~Bar]]"), std::string::npos) << printed;
}

} // namespace

// Without a mouse: the arrows walk every page of the tree and the focus stays in the tree; Tab
// then reaches every command of the two stock pages and Space presses it.
TEST_F(StockMainWindowTest, TheKeysAloneWalkTheTreeAndReachEveryStockCommand)
{
    OpenWindow();
    QApplication::setActiveWindow(form.get());
    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
    tree->setFocus();
    // The walk starts on the first top-level item, which counts as page 1. A collapsed item with
    // children is opened with Right before Down moves on. The walk ends when Down no longer
    // changes the current item, the last one.
    tree->setCurrentItem(tree->topLevelItem(0));
    int pages = 1;
    for (;;) {
        QTreeWidgetItem *before = tree->currentItem();
        if (before->childCount() > 0 && !before->isExpanded())
            QTest::keyClick(tree, Qt::Key_Right);
        QTest::keyClick(tree, Qt::Key_Down);
        if (tree->currentItem() == before)
            break;
        ++pages;
        ASSERT_EQ(QApplication::focusWidget(), tree) << tree->currentItem()->text(0).toStdString();
    }
    EXPECT_GT(pages, 10);

    // For each stock page the tree gets the focus back and the page is shown, so Tab starts from
    // the tree.
    for (int node : {900, 899}) {
        QApplication::processEvents(); // whatever the last page of the walk left to do
        QApplication::setActiveWindow(form.get());
        tree->setFocus();
        ShowNode(node);
        QFrame *page = node == 900 ? static_cast<QFrame *>(commands->DefPage()) : commands->ListPage();
        ASSERT_TRUE(page->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), tree)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        std::set<QPushButton *> reached;
        // At most 200 Tab presses, so a focus chain that loops or never reaches a button still
        // ends; only buttons inside the shown page are collected.
        for (int i = 0; i < 200 && QApplication::focusWidget() != nullptr; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget()); button && page->isAncestorOf(button))
                reached.insert(button);
        }
        const QList<QPushButton *> buttons = page->findChildren<QPushButton *>();
        // The definition page has 5 buttons and the list page 10, and every one must have been
        // reached by Tab.
        EXPECT_EQ(buttons.size(), node == 900 ? 5 : 10);
        for (QPushButton *button : buttons) {
            EXPECT_TRUE(reached.count(button)) << button->objectName().toStdString();
            // The command itself is tested with its page; here only that the key presses it.
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
            // The spy counts clicked after the page's own connections are gone, so Space is shown
            // to press the focused button exactly once.
            QSignalSpy pressed(button, &QPushButton::clicked);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            EXPECT_EQ(pressed.count(), 1) << button->objectName().toStdString();
        }
    }
}
