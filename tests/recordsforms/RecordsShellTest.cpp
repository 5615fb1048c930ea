#include "recordsforms/TestRecordsShell.h"

#include "linkforms/ITransferWindowHost.h"
#include "model/text/LangStrings.h"
#include "support/LanguageScope.h"
#include "records/ITextPageCommands.h"
#include "recordsforms/closures/ClosureArchiveCommand.h"
#include "recordsforms/closures/ScheduledClosures.h"
#include "recordsforms/journal/JournalPage.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "recordsforms/stock/StockCommands.h"
#include "recordsforms/stock/StockPages.h"
#include "recordsforms/stock/StockPagesInstaller.h"
#include "recordsforms/textpages/F24Page.h"
#include "recordsforms/textpages/F28Page.h"
#include "recordsforms/textpages/TextPageInstaller.h"
#include "support/FileSets.h"

#include <QCheckBox>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

// The records windows installed into a small shell instead of the main window: what they
// register, and which of the shell's roles their controls reach.

namespace {

// Appends each command's name to Calls in the order the calls arrive; sorting is reported as
// disabled, and ImportLNG always succeeds.
class TextCommands : public ITextPageCommands {
public:
    void Read() override { Calls.emplace_back("Read"); }
    void Send() override { Calls.emplace_back("Send"); }
    void ExportLNG() override { Calls.emplace_back("ExportLNG"); }
    bool ImportLNG() override
    {
        Calls.emplace_back("ImportLNG");
        return true;
    }
    void ExportCSV() override { Calls.emplace_back("ExportCSV"); }
    void ImportCSV() override { Calls.emplace_back("ImportCSV"); }
    bool SortEnabled() const override { return false; }
    void Sort() override { Calls.emplace_back("Sort"); }
    std::vector<std::string> Calls;
};

// No transfer window: nothing may be sent.
class NoTransfers : public ITransferWindowHost {
public:
    TKomDialog *TransferWindow() override { return nullptr; }
    TransferOrder NewTransferOrder(const TSoubory &, bool, std::vector<TSoubor *>) const override
    {
        ADD_FAILURE() << "no transfer expected";
        return {};
    }
    TModemLink &ModemLink() override { throw std::logic_error("no modem in this shell"); }
};

class RecordsShell : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    // The window is declared before the shell because the shell is built with its address, and
    // members initialize in declaration order.
    QWidget window;
    TestRecordsShell shell{&window};
    NoTransfers transfers;
};

} // namespace

TEST_F(RecordsShell, TextPagesRegisterForTheirFilesAndRunTheShellsCommands)
{
    // With this model's set, the text page install registers exactly two file pages, for files 24
    // and 28.
    shell.Set = NewSet("ECR 22T/24T");
    TextCommands commands;
    const TextPages pages = InstallTextPages(shell, commands);
    ASSERT_EQ(shell.FilePages.size(), 2u);
    EXPECT_EQ(shell.FilePages.at(24).Panel, pages.F24);
    EXPECT_EQ(shell.FilePages.at(28).Panel, pages.F28);
    EXPECT_EQ(pages.F24->parent(), &window) << "owned by the shell's window";

    const struct {
        QToolButton *button;
        const char *call;
    } cases[] = {
        {pages.F24Built()->NacistButton, "Read"},
        {pages.F24Built()->OdeslatButton, "Send"},
        {pages.F24Built()->ExportCSVButton, "ExportLNG"}, // file 24 of this model is a translation file
        {pages.F28Built()->NacistButton, "Read"},
        {pages.F28Built()->OdeslatButton, "Send"},
    };
    // Calls is cleared before each click, so every button must produce exactly its one call.
    for (const auto &c : cases) {
        commands.Calls.clear();
        c.button->click();
        EXPECT_EQ(commands.Calls, std::vector<std::string>{c.call}) << c.call;
    }
}

TEST_F(RecordsShell, JournalPageKeepsItsChoiceInTheShellsLayout)
{
    shell.Set = NewSet("ECR 22T/24T");
    // Sifra is set before the page exists, so the check box built later must start checked.
    shell.Sifra = true;
    widgets::LazyPage *place = InstallJournalPage(shell, transfers);
    ASSERT_EQ(shell.FilePages.count(87), 1u);
    EXPECT_EQ(shell.FilePages.at(87).Panel, place);
    EXPECT_TRUE(shell.JournalImport) << "the tool bar's journal open";
    EXPECT_TRUE(shell.CardReader);

    // Filling file 87's registration builds the journal page inside the lazy place.
    shell.FilePages.at(87).Fill();
    auto *page = qobject_cast<JournalPage *>(place->BuiltPage());
    ASSERT_NE(page, nullptr) << "built by the fill";
    EXPECT_TRUE(page->ZurnalSifraCheck->isChecked()) << "as the shell keeps it";
    // Changing the check box writes straight back to the shell's Sifra, both off and on.
    page->ZurnalSifraCheck->setChecked(false);
    EXPECT_FALSE(shell.Sifra);
    page->ZurnalSifraCheck->setChecked(true);
    EXPECT_TRUE(shell.Sifra);

    EXPECT_EQ(JournalViewerDialog(shell), JournalViewerDialog(shell)) << "made once, found on the window";
    EXPECT_EQ(ClosureArchiveDialog(shell), ClosureArchiveDialog(shell)) << "made once, found on the window";
    // Installing the archive sets the shell's ClosureArchive flag and leaves automatic closure not
    // suspended.
    InstallClosureArchive(shell, place);
    EXPECT_TRUE(shell.ClosureArchive);
    EXPECT_FALSE(shell.Suspended);
}

TEST_F(RecordsShell, StockPagesRegisterTheirTwoPanels)
{
    // The returned commands object is a child of the window, and each registered panel is the
    // parent widget of its stock page.
    StockCommands *commands = InstallStockPages(shell, transfers);
    ASSERT_NE(commands, nullptr);
    ASSERT_EQ(shell.PanelPages.size(), 2u);
    EXPECT_EQ(shell.PanelPages.at(IPageHost::Panel::StockList).Panel, commands->ListPage()->parentWidget());
    EXPECT_EQ(shell.PanelPages.at(IPageHost::Panel::StockDefinition).Panel, commands->DefPage()->parentWidget());
    EXPECT_EQ(commands->parent(), &window);
}

// The PLU update after a closure reports on the shell's progress: a caption starts it, a
// position moves it, a maximum below 0 ends it.
TEST_F(RecordsShell, PluUpdateProgressGoesToTheShellsDisplay)
{
    // The host reports to the shell, which records each progress call as strings in ProgressLog.
    ClosurePluUpdateHost host(shell);
    // A caption with maximum 4 logs "PLU/4" and then the position "0"; an empty caption logs only
    // the position; any maximum below 0 logs "end" whatever the position, for example 5 with -1.
    const struct {
        std::string caption;
        int position, max;
        std::vector<std::string> log;
    } cases[] = {
        {"PLU", 0, 4, {"PLU/4", "0"}},
        {"", 3, 4, {"3"}},
        {"", 0, -1, {"end"}},
        {"", 5, -1, {"end"}},
    };
    for (const auto &c : cases) {
        shell.ProgressLog.clear();
        host.Progress(c.caption, c.position, c.max);
        EXPECT_EQ(shell.ProgressLog, c.log) << c.caption << " " << c.position << " " << c.max;
    }
    // After the progress calls, the host still has its own sent list.
    ASSERT_NE(host.SentPlu(), nullptr);
}
