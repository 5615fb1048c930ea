// The defaults buttons with the variant dialog, the register clock of file 14 and the model
// conversion from the File menu, in the main window offscreen.

#include "keyboardforms/TModelDialog.h"
#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/sysflags/SysFlagPages.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/sysflags/DateTimePage.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "widgets/FileDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh TMainForm whose modal dialogs are answered by a lambda instead of the
// user. The members dialogs, pick and rows let a test choose the answer and see what was offered.
class DefaultsCommands : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // The ini file is removed before the form is built and again after it is destroyed, so
        // settings written by one test cannot reach the next.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form = std::make_unique<TMainForm>();
        // Every dialog goes through this runner. Any dialog other than the model dialog is
        // rejected. For the model dialog it counts the call, records the first column of every
        // listed row, and then either rejects or selects row pick and accepts.
        form->SetDialogRunnerForTesting([this](QDialog &dialog) {
            auto *models = dynamic_cast<TModelDialog *>(&dialog);
            if (models == nullptr)
                return static_cast<int>(QDialog::Rejected);
            ++dialogs;
            rows.clear();
            for (int i = 0; i < models->ModelView->topLevelItemCount(); ++i)
                rows.push_back(models->ModelView->topLevelItem(i)->text(0));
            // A negative pick answers as a cancel, but only after the offered rows have been
            // recorded.
            if (pick < 0)
                return static_cast<int>(QDialog::Rejected);
            models->SelectRow(pick);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        // Destroying the form first means the ini removal comes after anything the form does while
        // it is torn down.
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    // Installs a fresh set of the given model in the form and returns a reference into the set the
    // form now owns. DefaultDataLists is emptied so the only default sections are the ones the
    // test pushes.
    TSoubory &Open(const std::string &model)
    {
        auto set = NewSet(model);
        set->DefaultDataLists.clear();
        form->SetOpenSet(std::move(set));
        return *form->OpenSet();
    }

    std::unique_ptr<TMainForm> form;
    // dialogs counts the model dialogs shown. pick is the row the runner selects, with a negative
    // value meaning cancel. rows holds the first-column texts of the last dialog shown.
    int dialogs = 0;
    int pick = 0;
    QStringList rows;
};

TEST_F(DefaultsCommands, ChosenVariantReplacesTheFileAndSetsTheCode)
{
    TSoubory &set = Open("ECR 512T/512TF");
    // The section's shape, as used throughout these tests: the file number after #, then the
    // record count, then the records. Here that is 14 records, from 1|00| to 14|00|.
    std::vector<std::string> section = {"#13", "14"};
    for (int i = 1; i <= 14; ++i)
        section.push_back(std::to_string(i) + "|00|");
    set.DefaultDataLists.push_back({"~DEF512TFO", section});
    TSoubor &file = *set.GetSoubor(13);
    // File 13 is padded to 16 records of 11, so a replacement shows as the count dropping to 14.
    while (file.RowCount() < 16)
        file.AddRow(-1, std::to_string(file.RowCount() + 1) + "|11|");
    set.Modified = false;

    // Row 1 is the second of the three variant captions. Choosing it loads the stored section,
    // sets ModelVariant to 12 and marks the set modified.
    pick = 1;
    form->Defaults().F13VychoziButtonClick();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(rows, (QStringList{platform::ToQ(LoadLangString(820)), platform::ToQ(LoadLangString(821)),
                                 platform::ToQ(LoadLangString(822))}));
    EXPECT_EQ(file.RowCount(), 14);
    EXPECT_EQ(set.ModelVariant, 12);
    EXPECT_TRUE(set.Modified);
    // Once the command has finished, automatic closing must be allowed again.
    EXPECT_TRUE(form->AutoClosureAllowed());

    // Storno: the records stay, the set is still marked modified.
    file.AddRow(-1, "15|11|");
    // Modified is cleared so the next check shows that even a cancelled dialog marks the set
    // modified. The 15 records stay.
    set.Modified = false;
    pick = -1;
    form->Defaults().F13VychoziButtonClick();
    EXPECT_EQ(file.RowCount(), 15);
    EXPECT_TRUE(set.Modified);

    // The first row has no section stored: nothing changes.
    pick = 0;
    // Row 0 is chosen, but no section is stored for it here. The records therefore stay at 15,
    // while ModelVariant still moves from 12 to 11.
    form->Defaults().F13VychoziButtonClick();
    EXPECT_EQ(file.RowCount(), 15);
    EXPECT_EQ(set.ModelVariant, 11);
}

TEST_F(DefaultsCommands, ModelsWithOneVariantAskNothing)
{
    TSoubory &set = Open("ECR 903F");
    // The two sections have different record counts, 3 and 1, so the resulting count shows which
    // one was taken without any dialog being asked.
    set.DefaultDataLists.push_back({"~DEF538", {"#18", "3", "1|00|", "2|00|", "3|00|"}});
    set.DefaultDataLists.push_back({"~DEF904", {"#18", "1", "1|00|"}});
    TSoubor *file = set.GetSoubor(18);
    ASSERT_NE(file, nullptr);
    form->Defaults().F18VychoziButtonClick();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(file->RowCount(), 3) << "903F takes the section of the 538F";
}

TEST_F(DefaultsCommands, RegisterClockIntoFile14)
{
    TSoubory &set = Open("ECR 512T/512TF");
    // With a fixed clock, 5 March 2007 09:05:00 becomes the date cell 070305 (YYMMDD) and the time
    // cell 090500 (HHMMSS).
    form->Defaults().SetClockForTesting([] { return QDateTime(QDate(2007, 3, 5), QTime(9, 5, 0)); });
    TSoubor &clock = *set.GetSoubor(14);
    // With file 14 empty, the current-time button has no records to write into and only warns,
    // naming the file.
    clock.ClearRows();
    {
        ScriptedMessages messages;
        form->Defaults().F14AktCasButtonClick();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_TRUE(messages.asked[0].text.contains(platform::ToQ(clock.Name)));
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(clock.RowCount(), 0);
    }
    // Loading the defaults of file 14 also stamps the clock. Records 1 and 2 take the current date
    // and time instead of the stored 000101 and 000000, while record 3 keeps its stored 000000.
    set.DefaultDataLists.push_back({"~DEF512T", {"#14", "3", "1|000101|", "2|000000|", "3|000000|"}});
    pick = 0;
    form->Defaults().F14VychoziButtonClick();
    ASSERT_EQ(clock.RowCount(), 3);
    EXPECT_EQ(clock.Row(0).GetCell(1), "070305");
    EXPECT_EQ(clock.Row(1).GetCell(1), "090500");
    EXPECT_EQ(clock.Row(2).GetCell(1), "000000");

    // A second stamp at 31 December 2026 23:59:58 writes 261231 and 235958 over the existing
    // records and marks the set modified.
    form->Defaults().SetClockForTesting([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)); });
    set.Modified = false;
    form->Defaults().F14AktCasButtonClick();
    EXPECT_EQ(clock.Row(0).GetCell(1), "261231");
    EXPECT_EQ(clock.Row(1).GetCell(1), "235958");
    EXPECT_TRUE(set.Modified);
}

TEST_F(DefaultsCommands, ThePageShowsTheClockItsButtonWrote)
{
    TSoubory &set = Open("ECR 512T/512TF");
    TSoubor &clock = *set.GetSoubor(14);
    clock.ClearRows();
    clock.AddRow(-1, "1|000101|");
    clock.AddRow(-1, "2|000000|");
    clock.AddRow(-1, "3|000000|");
    form->Data().SetShownFile(&clock);
    form->ShowFile();
    DateTimePage &page = *form->SysFlags().F14Panel();
    // The page is filled from file 14's cells, so the stored 000101 shows as 1 January 2000.
    EXPECT_EQ(page.DatumPicker->date(), QDate(2000, 1, 1));
    form->Defaults().SetClockForTesting([] { return QDateTime(QDate(2007, 3, 5), QTime(9, 5, 0)); });
    ASSERT_TRUE(page.F14AktCasButton->isEnabled());
    // The page's own button writes the records, and it must also refill the pickers instead of
    // leaving the old date on screen.
    page.F14AktCasButton->click();
    EXPECT_EQ(clock.Row(0).GetCell(1), "070305");
    EXPECT_EQ(page.DatumPicker->date(), QDate(2007, 3, 5)) << "the page filled again";
    EXPECT_EQ(page.CasPicker->time(), QTime(9, 5, 0));
}

// The shipped default data, end to end: the set reads its description tables, a defaults
// button of a page and the defaults command of the grid fill their files from the chosen
// variant.
TEST_F(DefaultsCommands, ShippedDefaultsFillTheShownFiles)
{
    // NewSet is used directly instead of Open, so the set keeps the default sections it read.
    form->SetOpenSet(NewSet("ECR 707T/707TF"));
    TSoubory &set = *form->OpenSet();
    TSoubor &flags = *set.GetSoubor(13);
    flags.ClearRows();
    // Three records of FF, so a reload to 16 records of 00 cannot be mistaken for the old content.
    for (int i = 1; i <= 3; ++i)
        flags.AddRow(-1, std::to_string(i) + "|FF|");
    set.Modified = false;
    form->Data().SetShownFile(&flags);
    form->ShowFile();

    // The button is found by object name and clicked as a user would, which covers the path from
    // the page button to the command.
    auto *pageButton = form->findChild<QAbstractButton *>(QStringLiteral("F13VychoziButton"));
    ASSERT_NE(pageButton, nullptr);
    ASSERT_TRUE(pageButton->isEnabled());
    pick = 2; // the TF model in hospitality
    pageButton->click();
    EXPECT_EQ(rows.size(), 3);
    EXPECT_EQ(set.ModelVariant, 19);
    ASSERT_EQ(flags.RowCount(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(flags.Row(i).GetCell(1), "00") << "record " << i + 1;
    EXPECT_TRUE(set.Modified);

    // Second part: the grid's general defaults button on file 12 with pick 0 replaces 0042 by the
    // first variant's 0001 and switches ModelVariant to 18.
    TSoubor &number = *set.GetSoubor(12);
    number.ClearRows();
    number.AddRow(-1, "1|0042|");
    form->Data().SetShownFile(&number);
    form->ShowFile();
    pick = 0;
    auto *tableButton = form->findChild<QAbstractButton *>(QStringLiteral("VychoziButton"));
    ASSERT_NE(tableButton, nullptr);
    ASSERT_TRUE(tableButton->isEnabled());
    tableButton->click();
    EXPECT_EQ(set.ModelVariant, 18);
    ASSERT_EQ(number.RowCount(), 1);
    EXPECT_EQ(number.Row(0).GetCell(1), "0001");
}

// Adds a clean transfer directory, a helper that writes data files with the program's own writer,
// and Run, which triggers the Import538904Menu action with the file dialog answered.
class ConversionMenu : public DefaultsCommands {
protected:
    static std::string MakeDir()
    {
        const std::string dir = testing_env::ProgramDir() + "conversion-menu";
        // Removing the directory first keeps files left by an earlier run from being picked up.
        QDir(QString::fromStdString(dir)).removeRecursively();
        QDir().mkpath(QString::fromStdString(dir));
        return dir;
    }
    // A data file of model with a row in file 1, written by the program's own writer.
    std::string SaveSet(const std::string &name, const std::string &model)
    {
        TSoubory set;
        set.ModelName = model;
        set.ApplyModel();
        set.GetSoubor(1)->AddRow(-1, "1|ABC|");
        const std::string path = transfer_dir + "/" + name;
        ZefaDataFile::Save(set, path);
        return path;
    }
    void Run(const std::string &path)
    {
        // The handler object lives until Run returns. While it lives it answers each file dialog
        // with path and keeps the dialog's title for the test to check.
        widgets::ScopedFileDialogHandler dialog([&](QWidget *, const widgets::FileDialogRequest &request) {
            title = request.title;
            return widgets::FileDialogResult{true, platform::Path(path), 1};
        });
        QAction *menu = form->findChild<QAction *>(QStringLiteral("Import538904Menu"));
        ASSERT_NE(menu, nullptr);
        // The action must be visible for a 904F set, which is why both conversion tests open ECR
        // 904F.
        EXPECT_TRUE(menu->isVisible()) << "shown for a 904F set";
        menu->trigger();
    }
    std::string transfer_dir = MakeDir();
    QString title;
};

TEST_F(ConversionMenu, A538FileBecomesThe904Set)
{
    TSoubory &old = Open("ECR 904F");
    old.Modified = false;
    form->BuildFileTree();
    const std::string path = SaveSet("old538.wvt", "ECR 538F");
    ScriptedMessages messages;
    Run(path);
    // On success the dialog title and a single Information box come from fixed language strings.
    // The open set then keeps the model ECR 904F but takes the 538F file's name and its record
    // ABC, and the window caption shows the path.
    EXPECT_EQ(title, platform::ToQ(LoadLangString(586)));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, platform::ToQ(LoadLangString(588)));
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Information);
    TSoubory *set = form->OpenSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->ModelName, "ECR 904F");
    EXPECT_EQ(set->FileName, path);
    EXPECT_EQ(set->GetSoubor(1)->Row(0).GetCell(1), "ABC");
    EXPECT_TRUE(form->windowTitle().contains(QString::fromStdString(path)));
}

TEST_F(ConversionMenu, CancelWrongModelOrDamagedFileLeaveTheOpenSet)
{
    TSoubory &old = Open("ECR 904F");
    old.Modified = false;
    form->BuildFileTree();
    // The caption is kept to show that a refused import leaves the window title alone.
    const QString caption = form->windowTitle();
    {
        widgets::ScopedFileDialogHandler cancel(
            [](QWidget *, const widgets::FileDialogRequest &) { return widgets::FileDialogResult{}; });
        ScriptedMessages messages;
        form->findChild<QAction *>(QStringLiteral("Import538904Menu"))->trigger();
        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(form->OpenSet(), &old);
    }
    // A 511T file is the wrong model, so it gets one box and the 904F set stays open.
    const std::string other = SaveSet("other.wvt", "ECR 511T");
    {
        ScriptedMessages messages;
        Run(other);
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, platform::ToQ(LoadLangString(587)));
        EXPECT_EQ(form->OpenSet(), &old);
    }
    const std::string good = SaveSet("cut.wvt", "ECR 538F");
    const std::string bytes = testing_env::ReadFile(good);
    // Only the first two thirds of a valid 538F file are kept, for example 300 bytes of 450, which
    // makes a damaged file.
    testing_env::WriteFile(good, bytes.substr(0, bytes.size() * 2 / 3));
    {
        ScriptedMessages messages;
        Run(good);
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(form->OpenSet(), &old) << "the open set stays";
        EXPECT_EQ(form->windowTitle(), caption);
        // The file keeps its shortened size, so the refused import did not write it back.
        EXPECT_EQ(testing_env::ReadFile(good).size(), bytes.size() * 2 / 3) << "the file untouched";
    }
}

} // namespace

namespace {

TEST_F(DefaultsCommands, CentreButtonShowsWithTheTextTablesAndCentresTheirTexts)
{
    TSoubory &set = Open("ECR 511T");
    TSoubor &texts = *set.GetSoubor(31);
    texts.AddRow(-1, "1|  ABC|");
    QToolButton *centre = form->findChild<QToolButton *>(QStringLiteral("CenterButton"));
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->text(), QString::fromUtf8("Zarovnat na st\xC5\x99" "ed"));

    form->Data().SetShownFile(set.GetSoubor(3));
    form->ShowFile();
    // The centre button stays hidden for file 3 and appears once file 31 is shown.
    EXPECT_TRUE(centre->isHidden());

    form->Data().SetShownFile(&texts);
    form->ShowFile();
    EXPECT_FALSE(centre->isHidden());
    set.Modified = false;
    centre->click();
    // The two leading blanks of ABC become the ten that centre it, and the set is marked modified.
    EXPECT_EQ(texts.Row(0).GetCell(1), std::string(10, ' ') + "ABC");
    EXPECT_TRUE(set.Modified);
}

} // namespace
