// The closures overview from the main window: the register box, the list, the report menu, the
// print size shared with the journal page and kept in "ZurnalTiskPismo", a print of the
// selected closure; the print-range dialog's rules; a screenshot.

#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/ClosureListModel.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/print/PrintText.h"
#include "recordsforms/closures/ClosureArchiveCommand.h"
#include "recordsforms/closures/TTiskUzaverkyDialog.h"
#include "recordsforms/closures/TUzaverkyDialog.h"
#include "recordsforms/journal/JournalPage.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

std::string Cs(const char *utf8)
{
    return platform::FromQ(QString::fromUtf8(utf8));
}

TMoneyUzaverka Closure(uint32_t number, double when, int32_t status)
{
    TMoneyUzaverka record;
    record.Number = number;
    record.DateTime = when;
    record.GrossPLU = 100 * number;
    record.GrossTotal = 150.5 * number;
    record.Status = status;
    return record;
}

class ClosureArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        LanguageBase = 12000;
        folder = testing_env::ProgramDir();
        QFile::remove(QString::fromStdString(folder + ClosureIndex::FileName));
        QDir(QString::fromStdString(folder)).mkpath(QStringLiteral("Uzaverky"));
        records = {Closure(1, 45000.25, 0), Closure(2, 45001.5, -1), Closure(1, 45002.75, 5)};
        std::string bytes;
        for (const TMoneyUzaverka &record : records)
            bytes += ClosureIndex::Pack(record);
        testing_env::WriteFile(folder + ClosureIndex::FileName, bytes);
        // The newest closure has its file, with a journal.
        TDataStream stream(ClosureFileName(records.back(), folder), 0);
        stream.OpenWrite();
        for (const char *line : {"MONEYUZAVERKA2", "t", "~FILE70", "F", "1", "x", "1", "3|4|1|", "~ZURNAL", "4000",
                                 "4000", "UCTENKA", "UCTENKA", "8000", "8000", "KONEC", "KONEC", "KONECZURNALU",
                                 "~FILE0"})
            stream.WriteLine(line);
        stream.Close();
    }
    void TearDown() override
    {
        form.reset();
        LanguageBase = 0;
        QFile::remove(QString::fromStdString(folder + ClosureIndex::FileName));
        QDir(QString::fromStdString(folder + "Uzaverky")).removeRecursively();
    }

    std::string folder;
    std::vector<TMoneyUzaverka> records;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(ClosureArchive, FromTheMainWindow)
{
    form = std::make_unique<TMainForm>();
    for (auto [number, name] : {std::pair{1, "Bar"}, std::pair{2, "Kuchyně"}}) {
        TMoneyPokladna entry;
        entry.Number = number;
        entry.Name = Cs(name);
        form->Nastaveni().MoneyPokladny.push_back(entry);
    }
    JournalPage *page = InstallJournalPage(*form);
    page->Fill();
    ASSERT_EQ(page->ZurnalTiskCombo->count(), 3);
    page->ZurnalTiskCombo->setCurrentIndex(1);
    TUzaverkyDialog *dialog = InstallClosureArchive(*form, page);
    auto *command = form->findChild<QAction *>(QStringLiteral("UzaverkyMenu"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());

    std::vector<PrintText> printed;
    dialog->SetHandOffForTesting([&](const PrintText &text) { printed.push_back(text); });
    QPoint popped;
    dialog->SetMenuPopupForTesting([&](QMenu &, const QPoint &at) { popped = at; });
    bool shown = false;
    dialog->SetRunnerForTesting([&](QDialog &) {
        shown = true;
        EXPECT_EQ(dialog->ZurnalTiskCombo->currentIndex(), 1) << "the size of the journal page";
        QStringList items;
        for (int i = 0; i < dialog->PoklCombo->count(); ++i)
            items << dialog->PoklCombo->itemText(i);
        EXPECT_EQ(items, (QStringList{QStringLiteral("Bar"), QString::fromUtf8("Kuchyně"),
                                      QString::fromUtf8("[všechny pokladny]")}));
        EXPECT_EQ(dialog->Filter(), 0u);
        ASSERT_EQ(dialog->Model().ClosureCount(), 3);
        EXPECT_EQ(dialog->Model().CellText(0, 4), "Chyba 5");
        EXPECT_EQ(dialog->Model().CellText(1, 0), Cs("Kuchyně"));
        EXPECT_TRUE(dialog->UzavTiskButton->isEnabled());

        QStringList order;
        for (QAction *action : dialog->UzavTiskMenu->actions())
            order << action->objectName();
        EXPECT_EQ(order, (QStringList{QStringLiteral("UzavTisk1Menu"), QStringLiteral("UzavTisk8Menu"),
                                      QStringLiteral("UzavTisk4Menu"), QStringLiteral("UzavTisk5Menu"),
                                      QStringLiteral("UzavTisk6Menu"), QStringLiteral("UzavTisk9Menu"),
                                      QStringLiteral("UzavTisk7Menu"), QStringLiteral("UzavTisk3Menu")}));
        dialog->UzavTiskButtonClick();
        EXPECT_EQ(popped, dialog->UzavTiskButton->mapToGlobal(QPoint(0, dialog->UzavTiskButton->height())));

        dialog->resize(620, 300);
        dialog->show();
        QApplication::processEvents();
        dialog->grab().save(ScreenshotPath("closure_archive.png"));

        // The journal of the selected (newest) closure in the large size.
        dialog->ZurnalTiskCombo->setCurrentIndex(2);
        dialog->findChild<QAction *>(QStringLiteral("UzavTisk6Menu"))->trigger();
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].Lines().front(), "TSKS1F[Courier New,9][" + Cs("Elektronický žurnál") + "]");
        EXPECT_NE(std::find(printed[0].Lines().begin(), printed[0].Lines().end(), "[[~+01~Pokladna:][~B+02~Bar]]"),
                  printed[0].Lines().end())
            << "with all registers the register text is the row's";

        // A closure without its file, and the filter on register 2.
        {
            ScriptedMessages messages;
            dialog->PoklCombo->setCurrentIndex(1);
            dialog->PoklComboClick();
            EXPECT_EQ(dialog->Filter(), 2u);
            ASSERT_EQ(dialog->Model().ClosureCount(), 1);
            dialog->findChild<QAction *>(QStringLiteral("UzavTisk3Menu"))->trigger();
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_TRUE(messages.asked[0].text.startsWith(QString::fromUtf8("Nebyl nalezen soubor \"")))
                << messages.asked[0].text.toStdString();
            EXPECT_EQ(messages.asked[0].title, QString::fromUtf8("Přehled uzávěrek"));
        }
        EXPECT_EQ(printed.size(), 1u);
        dialog->hide();
    });
    command->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(page->ZurnalTiskCombo->currentIndex(), 2) << "the size goes back to the journal page";
    EXPECT_EQ(platform::Registry().ReadInteger("ZurnalTiskPismo", -1), 2);
}

// No index: one blank row, "Sestavy" disabled, no message; a cut index: the message and the
// closures before the cut.
TEST_F(ClosureArchive, EmptyAndBrokenIndex)
{
    TNastaveni settings;
    TUzaverkyDialog dialog(folder);
    dialog.SetRunnerForTesting([](QDialog &) {});
    ScriptedMessages messages;
    QFile::remove(QString::fromStdString(folder + ClosureIndex::FileName));
    dialog.FillPokladnaCombo(settings);
    EXPECT_EQ(dialog.UzavGrid->model()->rowCount(), 1);
    EXPECT_FALSE(dialog.UzavTiskButton->isEnabled());
    EXPECT_TRUE(messages.asked.empty());

    testing_env::WriteFile(folder + ClosureIndex::FileName, ClosureIndex::Pack(records[0]) + "xyz");
    dialog.FillPokladnaCombo(settings);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.startsWith(QString::fromUtf8("Při načítání uzávěrek došlo k chybě: ")));
    EXPECT_EQ(dialog.Model().ClosureCount(), 1);
    EXPECT_TRUE(dialog.UzavTiskButton->isEnabled());
}

// The first use presets the selected closure; the pickers follow the radio; an end before the
// start is refused with the warning and the dialog stays open; the choice stays for next time.
TEST(TiskUzaverkyDialog, FirstUseRangeCheckAndKeptState)
{
    TTiskUzaverkyDialog dialog;
    EXPECT_FALSE(dialog.AktualRadio->isChecked());
    EXPECT_FALSE(dialog.DatumRadio->isChecked());
    EXPECT_FALSE(dialog.DatumOdEdit->isEnabled());
    dialog.PresetOnFirstUse(45002.75); // 17.3.2023 18:00
    EXPECT_TRUE(dialog.AktualRadio->isChecked());
    EXPECT_EQ(dialog.DatumOdEdit->date(), QDate(2023, 3, 17));
    EXPECT_EQ(dialog.CasDoEdit->time(), QTime(18, 0));
    EXPECT_FALSE(dialog.CasOdEdit->isEnabled());

    dialog.DatumRadio->click();
    EXPECT_TRUE(dialog.DatumRadio->isChecked());
    EXPECT_FALSE(dialog.AktualRadio->isChecked());
    EXPECT_TRUE(dialog.CasOdEdit->isEnabled());
    dialog.CasDoEdit->setTime(QTime(17, 59, 59));
    {
        ScriptedMessages messages;
        dialog.show();
        dialog.OKButton->click();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(messages.asked[0].text, QString::fromUtf8("Datum konce období je dříve než datum začátku období."));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        dialog.CasDoEdit->setTime(QTime(18, 0));
        dialog.OKButton->click(); // equal bounds
        EXPECT_TRUE(messages.asked.size() == 1u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    dialog.PresetOnFirstUse(45000);
    EXPECT_TRUE(dialog.DatumRadio->isChecked()) << "kept between uses";
    EXPECT_EQ(dialog.DatumOdEdit->date(), QDate(2023, 3, 17));
}
