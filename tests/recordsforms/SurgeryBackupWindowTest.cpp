// The surgery page's data buttons in the main window (backup, restore, deletion, export, help)
// and the deletion dialog; screenshots of the page and of the dialog.

#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "recordsforms/surgery/SurgeryDataPage.h"
#include "recordsforms/surgery/SurgeryPage.h"
#include "recordsforms/surgery/SurgeryPageInstaller.h"
#include "recordsforms/surgery/TVymazLekarDialog.h"
#include "support/LanguageScope.h"
#include "support/RecordingShellOpener.h"
#include "support/Screenshots.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "widgets/Mnemonics.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Drives the surgery data page's buttons inside a real main form and checks the files, messages,
// dialogs and registry value they leave behind. SetUp gives each test a fresh form, shell and
// installed surgery pages, with the receipt folder emptied and the stored backup folder deleted,
// so no test sees state left by another. Scripted doubles replace the file and message boxes; they
// record every question and answer from a queue. The deletion dialog's RunModal hook stands in for
// its modal loop. WriteReceiptFile writes a journal whose first receipt is 2 January of the given
// year at 8:00, whose last is 31 January at 9:30, and whose read time is 1 February at 10:00:07.
// The last test also saves screenshots of both pages and of the deletion dialog.
void WriteReceiptFile(const std::string &path, int year)
{
    TDataStream stream(path, 1);
    stream.OpenWrite();
    for (const std::string &line :
         std::vector<std::string>{"LEKARZURNAL1", "2", "1", std::to_string(year), "8", "0", "31", "1",
                                  std::to_string(year), "9", "30", "1", "2", std::to_string(year), "10", "0", "7",
                                  "0", "0", "KONECZURNALU"})
        stream.WriteLine(line);
    stream.Close();
}

class SurgeryBackupWindow : public ::testing::Test {
protected:
    // Base 12000 selects the language whose texts the assertions below expect: the Czech titles
    // and captions, and the cz help folder.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // Removed before each test so that a backup folder stored by an earlier run cannot become
        // the restore dialog's start folder.
        platform::Registry().DeleteValue("ZalohaLekar");
        form = std::make_unique<TMainForm>();
        shell = std::make_unique<MainRecordsShell>(*form);
        form->resize(900, 500);
        // Both pages come from one install. The surgery page keeps the receipt list and the help
        // button, and the data page holds the backup, restore, deletion and export buttons, as the
        // last test checks.
        const SurgeryPages pages = InstallSurgeryPage(*shell, *shell);
        page = pages.Surgery->PageAs<SurgeryPage>();
        data = pages.Data->PageAs<SurgeryDataPage>();
        ASSERT_NE(data, nullptr);
        // The form's receipt folder is wiped and recreated, so every test starts with exactly the
        // receipt files it writes itself.
        lekar = form->LekarFolder().Native();
        QDir(QString::fromStdString(lekar)).removeRecursively();
        QDir().mkpath(QString::fromStdString(lekar));
    }
    void TearDown() override
    {
        // The registry value is removed again after the form goes, so a backup folder stored by a
        // test does not outlive that test.
        form.reset();
        platform::Registry().DeleteValue("ZalohaLekar");
    }

    std::unique_ptr<TMainForm> form;

    std::unique_ptr<MainRecordsShell> shell; // the records windows' view of form
    SurgeryPage *page = nullptr;
    SurgeryDataPage *data = nullptr;
    std::string lekar;
};

TEST_F(SurgeryBackupWindow, BackupAndRestoreThroughTheButtons)
{
    WriteReceiptFile(lekar + "Uctenky_20250201_100000.bin", 2025);
    WriteReceiptFile(lekar + "Uctenky_20250301_100000.bin", 2025);
    const QString target = QString::fromStdString(testing_env::ProgramDir()) + QStringLiteral("zalohy/b.zip");
    QDir().mkpath(QString::fromStdString(testing_env::ProgramDir()) + QStringLiteral("zalohy"));
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;

    // A cancelled save dialog must leave no zip, no message and no stored folder. The offered file
    // name still starts with the program folder and Zaloha_uctenky_.
    dialogs.Cancel();
    data->LekarZalohaButton->click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(dialogs.asked[0].save);
    EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("Určete soubor, do kterého se uloží záloha dat"));
    EXPECT_EQ(dialogs.asked[0].filter, QStringLiteral("ZIP soubory (*.zip)|*.zip"));
    EXPECT_TRUE(platform::PathToQ(dialogs.asked[0].folder).startsWith(platform::PathToQ(form->ProgramFolder()) +
                                                   QStringLiteral("Zaloha_uctenky_")));
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_FALSE(platform::Registry().ValueExists("ZalohaLekar"));

    // Choosing the target writes the zip and reports its path under the product name. The target's
    // folder is stored as ZalohaLekar, with a trailing slash.
    dialogs.Choose(target);
    data->LekarZalohaButton->click();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].title, QString::fromStdString(TMainForm::ProductName()));
    EXPECT_TRUE(messages.asked[0].text.contains(target)) << messages.asked[0].text.toStdString();
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(platform::Registry().ReadString("ZalohaLekar"),
              QString::fromStdString(testing_env::ProgramDir()).toStdString() + "zalohy/");

    // One receipt file is removed and the list is rescanned down to 1 row. A restore that brings
    // the file back then shows in the count of 2 and in the rebuilt list.
    QFile::remove(QString::fromStdString(lekar + "Uctenky_20250201_100000.bin"));
    page->ScanLekarFiles();
    ASSERT_EQ(page->LekarSoubory().size(), 1u);
    dialogs.Choose(target);
    data->LekarObnovaButton->click();
    // The restore dialog is the third question asked, after the cancelled and the chosen save
    // dialogs. It opens an existing file and starts in the folder that the backup stored.
    ASSERT_EQ(dialogs.asked.size(), 3u);
    EXPECT_FALSE(dialogs.asked[2].save);
    EXPECT_TRUE(dialogs.asked[2].mustExist);
    EXPECT_EQ(dialogs.asked[2].title, QStringLiteral("Určete záložní soubor s daty k obnově"));
    EXPECT_EQ(dialogs.asked[2].folder, platform::Path(testing_env::ProgramDir() + "zalohy/"));
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_TRUE(messages.asked[1].text.endsWith(QStringLiteral("Počet obnovených souborů s účtenkami: 2")))
        << messages.asked[1].text.toStdString();
    EXPECT_EQ(page->LekarSoubory().size(), 2u); // the list was rebuilt
    // After the restore finishes, no override cursor may remain set.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(SurgeryBackupWindow, DeletionAskedThroughTheDialog)
{
    // One file is dated last year and one this year. Only the first falls inside the span that the
    // dialog offers by default.
    WriteReceiptFile(lekar + "Uctenky_old.bin", QDate::currentDate().year() - 1);
    WriteReceiptFile(lekar + "Uctenky_new.bin", QDate::currentDate().year());
    // Parented to the form, so Qt frees it with the form. Its RunModal records the offered span
    // and accepts without showing anything. The span assertions depend on the button's handler
    // running this dialog.
    auto *dialog = new TVymazLekarDialog(form.get());
    QDate offeredFrom, offeredTo;
    dialog->RunModal = [&](QDialog &) {
        offeredFrom = dialog->DatumOd->date();
        offeredTo = dialog->DatumDo->date();
        return static_cast<int>(QDialog::Accepted);
    };
    ScriptedMessages messages;
    // The single queued Yes answers the confirmation. A second message is recorded after the
    // deletion.
    messages.answers = {QMessageBox::Yes};
    data->LekarVymazButton->click();
    // The default span is the whole previous calendar year: with a current year of 2025 it runs
    // from 1 January to 31 December 2024.
    const int last = QDate::currentDate().year() - 1;
    EXPECT_EQ(offeredFrom, QDate(last, 1, 1));
    EXPECT_EQ(offeredTo, QDate(last, 12, 31));
    ASSERT_EQ(messages.asked.size(), 2u);
    // The confirmation defaults to No. Its text counts the one file inside the span.
    EXPECT_EQ(messages.asked[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("Počet nalezených souborů s účtenkami: 1")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(lekar + "Uctenky_old.bin")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(lekar + "Uctenky_new.bin")));
    ASSERT_EQ(page->LekarSoubory().size(), 1u);
}

TEST_F(SurgeryBackupWindow, ExportAndHelpButtons)
{
    ScriptedMessages messages;
    // This local opener hides the fixture's shell member within this test. It records each path it
    // is given and reports result as the outcome of opening it.
    RecordingShellOpener shell;
    data->LekarExportButton->click();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Information);
    EXPECT_EQ(messages.asked[0].text,
              QStringLiteral("Export není prozatím funkční nebo jej obsahuje vyšší verze programu."));

    page->LekarHelpButton->click();
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(shell.opened[0].endsWith(QStringLiteral("help/cz/lekar/lekar.htm")));
    EXPECT_TRUE(QFile::exists(shell.opened[0]));
    // With the opener failing, the help button shows a message that starts with the fixed help
    // text and names xdg-open.
    shell.result = false;
    page->LekarHelpButton->click();
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_TRUE(messages.asked[1].text.startsWith(QStringLiteral("Nápověda nelze zobrazit.\r\rStránku nápovědy ")))
        << messages.asked[1].text.toStdString();
    EXPECT_TRUE(messages.asked[1].text.contains(QStringLiteral("xdg-open"))) << messages.asked[1].text.toStdString();
}

TEST_F(SurgeryBackupWindow, PageAndDeletionDialogAsTheUserSeesThem)
{
    EXPECT_EQ(data->LekarZalohaButton->text(), QStringLiteral("Vytvořit zálohu dat"));
    EXPECT_EQ(data->LekarObnovaButton->text(), QStringLiteral("Obnova dat za zálohy"));
    EXPECT_EQ(data->LekarVymazButton->text(), QStringLiteral("Výmaz dat"));
    EXPECT_EQ(data->LekarExportButton->text(), QStringLiteral("Export"));
    EXPECT_EQ(page->LekarHelpButton->text(), QStringLiteral("Nápověda"));
    // The data buttons sit on the data page only; the surgery page keeps its help.
    for (const char *name : {"LekarExportButton", "LekarZalohaButton", "LekarObnovaButton", "LekarVymazButton"})
        EXPECT_EQ(page->findChild<QPushButton *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(data->findChild<QPushButton *>(QStringLiteral("LekarHelpButton")), nullptr);
    // The exports grid has three columns with fixed widths and Czech headings.
    ASSERT_EQ(data->LekarExportyGrid->columnCount(), 3);
    const int widths[] = {150, 150, 400};
    const char *headings[] = {"Datum exportu", "Pojišťovna", "Soubor"};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(data->LekarExportyGrid->columnWidth(column), widths[column]);
        EXPECT_EQ(data->LekarExportyGrid->horizontalHeaderItem(column)->text(), QString::fromUtf8(headings[column]));
    }
    data->resize(900, 300);
    data->show();
    QApplication::processEvents();
    // The data page is captured while empty. The surgery page is captured only after one receipt
    // file is written and scanned, so its list has a row.
    data->grab().save(ScreenshotPath("surgery-data-page.png"));
    WriteReceiptFile(lekar + "Uctenky_a.bin", 2025);
    page->resize(900, 400);
    page->ScanLekarFiles();
    page->show();
    QApplication::processEvents();
    page->grab().save(ScreenshotPath("surgery-page.png"));

    // Made on the stack without a parent and driven through Ask directly, apart from the data
    // page.
    TVymazLekarDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vymazání souborů s účtenkami"));
    EXPECT_TRUE(dialog.WarningLabel->font().bold());
    EXPECT_EQ(dialog.WarningLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(widgets::WithoutMnemonic(dialog.OKButton->text()), QStringLiteral("Vymazání"));
    QDate from(2025, 1, 1), to(2025, 12, 31);
    // Storno after the start date is changed: Ask returns false and from keeps 1 January 2025, so
    // the edit is not copied back when the dialog is cancelled.
    dialog.RunModal = [&](QDialog &d) {
        d.show();
        QApplication::processEvents();
        d.grab().save(ScreenshotPath("surgery-delete-dialog.png"));
        dialog.DatumOd->setDate(QDate(2024, 3, 1));
        dialog.StornoButton->click();
        return d.result();
    };
    EXPECT_FALSE(dialog.Ask(from, to));
    EXPECT_EQ(from, QDate(2025, 1, 1));
    // The same edit, confirmed with OK: Ask returns true, from becomes 1 March 2024, and to keeps
    // the 31 December 2025 it was given.
    dialog.RunModal = [&](QDialog &d) {
        dialog.DatumOd->setDate(QDate(2024, 3, 1));
        dialog.OKButton->click();
        return d.result();
    };
    EXPECT_TRUE(dialog.Ask(from, to));
    EXPECT_EQ(from, QDate(2024, 3, 1));
    EXPECT_EQ(to, QDate(2025, 12, 31));
}

} // namespace
