// The card-reader journal import in the main window: the command shown in Czech and Slovak only,
// the dialog filled from the head, the conversion with and without the viewer, the registry
// values kept, the copy in "SRR_Files", and the failures: a bad head, a file that ends early, No
// to the overwrite question and a user without the right; a screenshot of the dialog.

#include "recordsforms/journal/TMMCReaderDialog.h"

#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/SrrFixture.h"
#include "recordsforms/RecordsLanguageWindows.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "support/Cp1250Text.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "users/TManUser.h"
#include "widgets/Mnemonics.h"
#include "widgets/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Passes the label's text through platform::FromQ so it can be compared directly with the
// std::string expectations, including the Cp(...) ones.
std::string Text(const QLabel *label)
{
    return platform::FromQ(label->text());
}

// Each test gets a main form with its shell, the journal page, the card-reader dialog and the
// journal viewer, plus a card file written from the fixture below.
class CardReaderImportTest : public ::testing::Test {
protected:
    // Declared first, so the language base 12000 is in force before any other member or window in
    // SetUp is built, and it is released last.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // Removing the three remembered values makes every test start from the defaults, so what a
        // test reads back later was written by the import itself.
        platform::Registry registry;
        for (const char *name : {"MMCReader", "MMCReaderZurnal", "ZurnalDir"})
            registry.DeleteValue(name);
        form = std::make_unique<TMainForm>();
        form->Users().Current.Name = "U";
        shell = std::make_unique<MainRecordsShell>(*form);
        // The card's own flag decides how the journal is stored.
        form->SetOpenSet(NewSet("ECR 512T/512TF", true));
        // The page is installed before the dialog is fetched; CardReaderDialog returns the same
        // instance on every later call, as the first test checks.
        InstallJournalPage(*shell, *shell);
        dialog = CardReaderDialog(*shell);
        RegisterRecordsLanguageWindows();
        viewer = JournalViewerDialog(*shell);
        // By default the viewer runs no modal loop: it only keeps the memo text in shown and
        // reports Accepted, so an empty shown means the viewer never opened.
        viewer->RunModal = [this](QDialog &d) {
            shown = static_cast<TZurnalDialog &>(d).ZurnalMemo->toPlainText();
            return static_cast<int>(QDialog::Accepted);
        };
        // The trailing slash lets file names be appended directly, and it is kept in the ZurnalDir
        // value compared later.
        folder = dir.path().toStdString() + "/";
        source = card.Write("karta.srr");
    }
    void TearDown() override
    {
        // The form is released explicitly here, before the remaining members are destroyed.
        form.reset();
    }

    std::string ProgramFolder() const { return form->ProgramFolder().Native(); }

    std::unique_ptr<TMainForm> form;

    std::unique_ptr<MainRecordsShell> shell; // the records windows' view of form
    TMMCReaderDialog *dialog = nullptr;
    TZurnalDialog *viewer = nullptr;
    QString shown;
    QTemporaryDir dir;
    std::string folder;
    // A head text and two lines; the viewer test expects exactly these texts after the header
    // block.
    SrrFixture card = [] {
        SrrFixture f;
        f.HeaderText = "FIRMA S.R.O.";
        f.Lines = {{0x40, "UCTENKA"}, {0x80, "KONEC"}};
        return f;
    }();
    std::string source;

};

} // namespace

TEST_F(CardReaderImportTest, TheCommandIsThereInCzechAndSlovakOnly)
{
    auto *menu = form->findChild<QAction *>(QStringLiteral("MMCReaderMenu"));
    auto *button = form->findChild<QToolButton *>(QStringLiteral("MMCReaderButton"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(button, nullptr);
    // Only bases 12000 and 39000 count as local. The button stays enabled in every base and only
    // its visibility changes; isVisibleTo is used because the form itself is never shown.
    for (int base : {12000, 27000, 39000, 51000}) {
        SCOPED_TRACE(base);
        form->ApplyLanguage(base);
        const bool local = base == 12000 || base == 39000;
        EXPECT_EQ(menu->isVisible(), local);
        EXPECT_EQ(button->isVisibleTo(form.get()), local);
        EXPECT_EQ(menu->isEnabled(), local); // a hidden action is never enabled
        EXPECT_TRUE(button->isEnabled());
        // The check box keeps language string 1965 in every one of the four bases.
        EXPECT_EQ(platform::FromQ(widgets::WithoutMnemonic(dialog->ZurnalCheck->text())), LoadLangString(1965));
    }
    // Switched back to 12000 so the texts below are compared in that language.
    form->ApplyLanguage(12000);
    EXPECT_EQ(platform::FromQ(widgets::WithoutMnemonic(menu->text())),
              Cp("Načíst soubor ze ZEFA MMC Readeru..."));
    EXPECT_EQ(platform::FromQ(button->toolTip()), Cp("Načíst soubor ze ZEFA MMC Readeru"));
    EXPECT_EQ(platform::FromQ(dialog->windowTitle()), Cp("Soubor ze ZEFA MMC Readeru"));
    // An empty result means every control named in LanguageTexts exists in the dialog.
    EXPECT_TRUE(widgets::MissingControls(*dialog, TMMCReaderDialog::LanguageTexts()).empty());
    EXPECT_TRUE(dialog->PrevestButton->isDefault());
    // Opened, the window has the focus on the conversion: Enter converts, it does not close.
    dialog->show();
    // The dialog is made active so that focusWidget reports where its focus landed.
    QApplication::setActiveWindow(dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog->PrevestButton);
    dialog->hide();
    EXPECT_EQ(dialog, CardReaderDialog(*shell)) << "made once";
}

TEST_F(CardReaderImportTest, ConvertsAndShowsTheJournal)
{
    const std::string target = folder + "prevedeny.txt";
    bool barShownWhileConverting = false;
    bool barHiddenBefore = false;
    // This stands in for the user at the modal dialog: it checks the labels filled from the head,
    // saves a screenshot, converts, hides the dialog and returns its result.
    dialog->RunModal = [&](QDialog &) {
        EXPECT_EQ(Text(dialog->lblSoubor), QDir::toNativeSeparators(QString::fromStdString(source)).toStdString());
        EXPECT_EQ(Text(dialog->lblModel), "ECR  512TF");
        EXPECT_EQ(Text(dialog->lblCislo), "A1234567");
        EXPECT_EQ(Text(dialog->lblVytvoren), Cp("pátek 14.03.2025 10:20:30"));
        EXPECT_EQ(Text(dialog->lblPrvni), Cp("sobota 01.03.2025 08:05"));
        EXPECT_EQ(Text(dialog->lblPosledni), Cp("pátek 14.03.2025 09:59"));
        EXPECT_EQ(Text(dialog->lblPocet), "2");
        // Sampled inside the dialog because after the conversion the bar is checked to be hidden
        // again.
        barHiddenBefore = dialog->pgbPrevod->isHidden();
        dialog->resize(460, 240);
        dialog->show();
        QApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(ScreenshotPath("card-reader-dialog-cs.png")));
        // Swapped in while the dialog is up, so the viewer samples the progress bar at the moment
        // it opens; the bar must then stand at 4 of 4.
        viewer->RunModal = [&](QDialog &d) {
            barShownWhileConverting = dialog->pgbPrevod->maximum() == 4 && dialog->pgbPrevod->value() == 4;
            shown = static_cast<TZurnalDialog &>(d).ZurnalMemo->toPlainText();
            return static_cast<int>(QDialog::Accepted);
        };
        dialog->PrevestButton->click();
        dialog->hide();
        return dialog->result();
    };
    // Answers are taken in order: the first for the card file to open, the second for the save
    // dialog asking for the target.
    ScriptedFileDialogs dialogs;
    dialogs.Choose(QString::fromStdString(source));
    dialogs.Choose(QString::fromStdString(target));
    ScriptedMessages messages;
    form->findChild<QAction *>(QStringLiteral("MMCReaderMenu"))->trigger();

    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(platform::FromQ(dialogs.asked[0].title), Cp("Určete soubor ze ZEFA MMC Readeru"));
    // With MMCReader removed in SetUp, the open dialog starts in the program folder; the next test
    // shows that a stored value is used instead.
    EXPECT_EQ(dialogs.asked[0].folder.Native(), ProgramFolder());
    EXPECT_EQ(dialogs.asked[0].defaultSuffix, QStringLiteral("srr"));
    EXPECT_TRUE(dialogs.asked[0].mustExist);
    EXPECT_TRUE(dialogs.asked[1].save);
    // The streamed text indexes asked[0] only when the expectation fails, and then the list is not
    // empty.
    EXPECT_TRUE(messages.asked.empty()) << messages.asked[0].text.toStdString();
    EXPECT_TRUE(barHiddenBefore);
    EXPECT_TRUE(barShownWhileConverting);
    EXPECT_TRUE(dialog->pgbPrevod->isHidden());
    // The viewer: header lines, an empty line, the texts.
    EXPECT_EQ(shown, QStringLiteral("FIRMA S.R.O.\n\n\n\n\n\n\n\nUCTENKA\nKONEC"));
    // A non-fiscal card gives a masked journal although the open set is fiscal.
    TDataStream stream(target, 0);
    stream.OpenRead();
    EXPECT_EQ(stream.ReadLine(), "ZURNALZEFAMANAGERSOUBOR2");
    // The copy is kept under the card file's own name and must be identical to it byte for byte.
    EXPECT_EQ(testing_env::ReadFile(ProgramFolder() + "SRR_Files/karta.srr"), testing_env::ReadFile(source));
    platform::Registry registry;
    EXPECT_EQ(registry.ReadString("MMCReader"), testing_env::ProgramDir());
    // "A" because the check box was left as it was; ZurnalDir stores the target's folder with its
    // trailing slash.
    EXPECT_EQ(registry.ReadString("MMCReaderZurnal"), "A");
    EXPECT_EQ(registry.ReadString("ZurnalDir"), folder);
}

TEST_F(CardReaderImportTest, WithoutTheViewerTheSuccessMessageComes)
{
    platform::Registry().WriteString("MMCReaderZurnal", "N");
    platform::Registry().WriteString("MMCReader", folder);
    // Filled beforehand, so the empty memo checked below shows that the old content did not
    // survive the conversion.
    viewer->Fill({"OLD"}, "old.txt");
    const std::string target = folder + "bez.txt";
    dialog->RunModal = [&](QDialog &) {
        EXPECT_FALSE(dialog->ZurnalCheck->isChecked());
        dialog->PrevestButton->click();
        return dialog->result();
    };
    ScriptedFileDialogs dialogs;
    dialogs.Choose(QString::fromStdString(source));
    dialogs.Choose(QString::fromStdString(target));
    ScriptedMessages messages;
    form->findChild<QToolButton *>(QStringLiteral("MMCReaderButton"))->click();
    EXPECT_EQ(dialogs.asked.at(0).folder.Native(), folder);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Information);
    EXPECT_EQ(platform::FromQ(messages.asked[0].title), Cp("Soubor ze ZEFA MMC Readeru"));
    EXPECT_EQ(platform::FromQ(messages.asked[0].text),
              Cp("Obsah elektronického žurnálu se v pořádku převedl do souboru \"") + target + "\".");
    // Still empty, so the viewer's RunModal never ran; the success message came instead.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(viewer->ZurnalMemo->toPlainText().isEmpty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(target)));
    EXPECT_EQ(platform::Registry().ReadString("MMCReaderZurnal"), "N");
    // Checked again by the user: kept for the next time.
    dialog->RunModal = [&](QDialog &) {
        dialog->ZurnalCheck->setChecked(true);
        return static_cast<int>(QDialog::Rejected);
    };
    // Only the open dialog is scripted: the dialog is rejected, so no target is asked for, yet the
    // checked box is still written back as "A".
    ScriptedFileDialogs again;
    again.Choose(QString::fromStdString(source));
    form->findChild<QAction *>(QStringLiteral("MMCReaderMenu"))->trigger();
    EXPECT_EQ(platform::Registry().ReadString("MMCReaderZurnal"), "A");
}

TEST_F(CardReaderImportTest, FailuresAreReportedAndNothingIsLost)
{
    const std::string caption = Cp("Soubor ze ZEFA MMC Readeru");
    // A head with a bad fiscal byte: reported, the dialog never shown.
    {
        SrrFixture bad = card;
        // The error text shows the bad byte in hex: '?' is 0x3F, hence the "(3F)" at the end of
        // the message.
        bad.Fiscal = '?';
        const std::string path = bad.Write("bad.srr");
        int shownDialog = 0;
        // The comma expression counts the calls and returns 0; the count must stay 0 because the
        // bad head is reported before the dialog is shown.
        dialog->RunModal = [&](QDialog &) { return ++shownDialog, 0; };
        ScriptedFileDialogs dialogs;
        dialogs.Choose(QString::fromStdString(path));
        ScriptedMessages messages;
        form->findChild<QAction *>(QStringLiteral("MMCReaderMenu"))->trigger();
        EXPECT_EQ(shownDialog, 0);
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(platform::FromQ(messages.asked[0].title), caption);
        EXPECT_EQ(platform::FromQ(messages.asked[0].text),
                  Cp("Při načtení souboru \"") + path +
                      Cp("\" s došlo k chybě: Chybný byte pro fikální/nefiskální verzi (3F)"));
    }
    const std::string target = folder + "stary.txt";
    const std::string old = "the journal converted before";
    testing_env::WriteFile(target, old);
    // Loads the card file directly, resets the result to 0, scripts only the save dialog, queues
    // the answers for the message boxes and calls the click handler without a modal loop; it
    // returns every message that was asked.
    auto convert = [&](const std::string &path, std::deque<QMessageBox::StandardButton> answers) {
        EXPECT_TRUE(dialog->LoadSrrFile(QString::fromStdString(path)));
        dialog->setResult(0);
        ScriptedFileDialogs dialogs;
        dialogs.Choose(QString::fromStdString(target));
        ScriptedMessages messages;
        messages.answers = std::move(answers);
        dialog->PrevestButtonClick();
        return messages.asked;
    };
    // No to the overwrite question.
    std::vector<widgets::MessageRequest> asked = convert(source, {QMessageBox::No});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].icon, QMessageBox::Question);
    EXPECT_EQ(platform::FromQ(asked[0].title), caption);
    // Language string 125 with its %s replaced by the target path, an empty line, then string 282
    // followed by a question mark.
    EXPECT_EQ(platform::FromQ(asked[0].text), LoadLangString(125).replace(LoadLangString(125).find("%s"), 2, target) +
                                                  "\n\n" + LoadLangString(282) + "?");
    EXPECT_EQ(testing_env::ReadFile(target), old);
    // A card file whose lines end early: Yes to overwriting, then the error; the old journal
    // stays, no copy is kept and the dialog stays open.
    SrrFixture cut = card;
    // The head announces three lines while the fixture has two, so reading runs out before the
    // announced count is reached.
    cut.CountOverride = 3;
    const std::string cutPath = cut.Write("cut.srr");
    asked = convert(cutPath, {QMessageBox::Yes});
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].icon, QMessageBox::Warning);
    EXPECT_EQ(platform::FromQ(asked[1].title), caption);
    // Only the prefix is compared, since the error detail after it is not fixed by this test.
    EXPECT_EQ(platform::FromQ(asked[1].text)
                  .rfind(Cp("Při převodu do souboru \"") + target + Cp("\" s došlo k chybě: "), 0),
              0u);
    EXPECT_EQ(testing_env::ReadFile(target), old);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ProgramFolder() + "SRR_Files/cut.srr")));
    // The failed conversion must leave the dialog open rather than accepted, with the progress bar
    // hidden again.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->pgbPrevod->isHidden());
    // Without the right to the journal file: UI 759 under the main window's title.
    form->Users().Current.DeniedFiles = "[87]";
    asked = convert(source, {});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(platform::FromQ(asked[0].text), LoadLangString(759));
    EXPECT_EQ(platform::FromQ(asked[0].title), TMainForm::MainTitle());
    EXPECT_EQ(testing_env::ReadFile(target), old);
}

TEST_F(CardReaderImportTest, ACopyThatFailsIsReportedButTheConversionStays)
{
    // Where "SRR_Files" should be made lies a file.
    QDir(QString::fromStdString(ProgramFolder() + "SRR_Files")).removeRecursively();
    testing_env::WriteFile(ProgramFolder() + "SRR_Files", "in the way");
    const std::string target = folder + "ok.txt";
    // Unchecked so that success is reported by the information message, which arrives second,
    // after the directory error.
    dialog->ZurnalCheck->setChecked(false);
    ASSERT_TRUE(dialog->LoadSrrFile(QString::fromStdString(source)));
    ScriptedFileDialogs dialogs;
    dialogs.Choose(QString::fromStdString(target));
    ScriptedMessages messages;
    dialog->PrevestButtonClick();
    // The blocking file is removed before the assertions so that a failing ASSERT does not leave
    // it behind for other tests.
    QFile::remove(QString::fromStdString(ProgramFolder() + "SRR_Files"));
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(platform::FromQ(messages.asked[0].text), Cp("Nemohu vytvořit adresář \"") + ProgramFolder() +
                                                           Cp("SRR_Files/\" pro uchování SRR souborů."));
    EXPECT_EQ(messages.asked[1].icon, QMessageBox::Information);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(target)));
}
