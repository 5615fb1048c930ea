// The PLU update after a closure in the program: what its host does with the main window (the
// status-bar progress, the sort dialog in its automatic mode, the communication flag, the
// window's sent-PLU list) and the program log.

#include "records/exchange/PluUpdateAfterClosure.h"

#include "link/TNastaveni.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/closures/TMoneyPLUList.h"
#include "recordsforms/MainWindowPluUpdateHost.h"
#include "recordsforms/closures/ScheduledClosures.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

class PluUpdateMainWindow : public ::testing::Test {
protected:
    // The language with base 12000 stays in force for as long as the fixture lives, so the
    // window's strings come from that one table.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // Removing the settings file first makes the window start from its defaults rather than
        // from settings an earlier test saved.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form = std::make_unique<TMainForm>();
        shell = std::make_unique<MainRecordsShell>(*form);
        form->resize(900, 600);
        // The form is shown and pending events are processed because the bar's isVisible can only
        // become true inside a shown window.
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
    }

    std::unique_ptr<TMainForm> form;

    std::unique_ptr<MainRecordsShell> shell; // the records windows' view of form
};

// MainWindowPluUpdateHost works on the whole form: its progress calls drive the status-bar bar and
// panel 0, its communication flag is the form's own, and its sent-PLU list is the one the form
// holds.
TEST_F(PluUpdateMainWindow, ProgressFlagAndListReachTheWindow)
{
    MainWindowPluUpdateHost host(*form);
    auto *bar = form->findChild<QProgressBar *>(QStringLiteral("ProgressBar"));
    auto *panel0 = form->findChild<QLabel *>(QStringLiteral("StatusPanel0"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(panel0, nullptr);
    // Panel 0 gets a known text first, so the test can see the caption replace it and then see the
    // text come back when the progress ends.
    panel0->setText(QStringLiteral("Model"));
    host.Progress(platform::FromQ(QString::fromUtf8("Načítá se seznam PLU...")), 0, 3);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(panel0->text(), QString::fromUtf8("Načítá se seznam PLU..."));
    // An empty caption with position 2 of 3 only moves the bar.
    host.Progress({}, 2, 3);
    EXPECT_EQ(bar->value(), 2);
    // A maximum below zero ends the progress: the bar hides and panel 0 shows "Model" again.
    host.Progress({}, 0, -1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(panel0->text(), QStringLiteral("Model"));

    host.SetCommBusy(true);
    EXPECT_TRUE(form->IsCommBusy());
    host.SetCommBusy(false);
    EXPECT_FALSE(form->IsCommBusy());

    // The host reports no list until the form has one; the pointer check then shows it hands out
    // the very object the form holds.
    EXPECT_EQ(host.SentPlu(), nullptr);
    auto list = std::make_shared<TMoneyPLUList>();
    form->SetSentPluList(list);
    EXPECT_EQ(host.SentPlu(), list.get());
}

// After a scheduled closure: the same status-bar progress, but the communication flag stays
// the queue runner's and the sent list is the update's own.
TEST_F(PluUpdateMainWindow, AfterAScheduledClosureTheBarShowsCaptionAndPosition)
{
    // This host is built over only the form's progress display, so the communication flag and the
    // sent list do not come from the form.
    ClosurePluUpdateHost host(form->Progress());
    auto *bar = form->findChild<QProgressBar *>(QStringLiteral("ProgressBar"));
    auto *panel0 = form->findChild<QLabel *>(QStringLiteral("StatusPanel0"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(panel0, nullptr);
    panel0->setText(QStringLiteral("Model"));
    host.Progress(platform::FromQ(QString::fromUtf8("Odesílá se seznam PLU...")), 0, 4);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(panel0->text(), QString::fromUtf8("Odesílá se seznam PLU..."));
    // Each position from 1 to 3 of 4 must reach the bar's value.
    for (int position = 1; position <= 3; ++position) {
        host.Progress({}, position, 4);
        EXPECT_EQ(bar->value(), position);
    }
    host.Progress({}, 0, -1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(panel0->text(), QStringLiteral("Model"));

    // The form's flag is set directly, and the host's SetCommBusy(false) must leave it set; the
    // form's flag is then cleared by hand.
    form->SetCommBusy(true);
    host.SetCommBusy(false);
    EXPECT_TRUE(form->IsCommBusy());
    form->SetCommBusy(false);
    auto list = std::make_shared<TMoneyPLUList>();
    form->SetSentPluList(list);
    ASSERT_NE(host.SentPlu(), nullptr);
    // The host's list exists even though the form has its own, and it is a different object.
    EXPECT_NE(host.SentPlu(), list.get());
}

TEST_F(PluUpdateMainWindow, TheSortDialogPutsFile3InOrderByItsKeyAndClosesItself)
{
    TSoubory set;
    // Applying this model lays out the set's files; file 3 is the PLU file, and its key column
    // must exist before rows are added.
    set.ModelName = "ECR 512T/512TF";
    set.ApplyModel();
    TSoubor &plu = *set.GetSoubor(3);
    ASSERT_GE(plu.KeyColumn, 0);
    // The rows go in with keys 300, 100, 200, so the sort must reorder them to 100, 200, 300.
    for (const char *row : {"1|300|Chleba|3250|0|2|0|2|0|0|0|0|0|0|00|", "2|100|Rohlik|350|0|2|0|2|0|0|0|0|0|0|00|",
                            "3|200|Houska|420|0|2|0|2|0|0|0|0|0|0|00|"})
        plu.AddRow(-1, row);
    MainWindowPluUpdateHost host(*form);
    // The 5-second bound, together with the check that no modal widget remains active, shows the
    // sort dialog ran in its automatic mode and closed without user input.
    QElapsedTimer took;
    took.start();
    host.SortPluFile(plu);
    EXPECT_LT(took.elapsed(), 5000);
    std::vector<std::string> keys;
    for (int r = 0; r < plu.RowCount(); ++r)
        keys.push_back(plu.Row(r).GetCell(plu.KeyColumn));
    EXPECT_EQ(keys, (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PluUpdateMainWindow, LinesGoToTheProgramLog)
{
    // The log is removed before so the finds see only this test's lines, and again at the end so
    // none are left.
    QFile::remove(QString::fromStdString(AppLogFileName()));
    MainWindowPluUpdateHost host(*form);
    // The expected text is the prefix, a space, then the line: "   " plus a space plus the text
    // gives four leading spaces.
    host.Log("   ", "Aktualizace PLU");
    host.Log("!!!", "Chyba");
    const std::string log = testing_env::ReadFile(AppLogFileName());
    EXPECT_NE(log.find("    Aktualizace PLU"), std::string::npos) << log;
    EXPECT_NE(log.find("!!! Chyba"), std::string::npos) << log;
    QFile::remove(QString::fromStdString(AppLogFileName()));
}

} // namespace
