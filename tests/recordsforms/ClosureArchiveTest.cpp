// The closures overview from the main window: the register box, the list, the report menu, the
// print size shared with the journal page and kept in "ZurnalTiskPismo", a print of the
// selected closure; the print-range dialog's rules; a screenshot.

#include "link/TNastaveni.h"
#include "mainwindow/MainRecordsShell.h"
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
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"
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

#include <tuple>

namespace {

// Builds an index record whose amounts grow with the number, e.g. number 2 gives GrossPLU 200 and
// GrossTotal 301. The same Number is matched to a register's Number, so closures 1 read as "Bar"
// and closure 2 as "Kuchyně" in the tests below.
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

// Each test starts from an index of three closures written in SetUp, and only the newest of them
// has a closure file. TearDown removes the index and the whole closures folder, so no file carries
// over into the next test.
class ClosureArchive : public ::testing::Test {
protected:
    // Holds the UI language for the fixture's whole life, so the Czech message texts compared
    // below come out as written.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        folder = testing_env::ProgramDir();
        // A leftover index from an earlier run would add closures to the three written below.
        QFile::remove(QString::fromStdString(folder + ClosureIndex::FileName));
        // The closure files go into the "Uzaverky" subfolder; mkpath leaves an existing folder as
        // it is.
        QDir(QString::fromStdString(folder)).mkpath(QStringLiteral("Uzaverky"));
        // Two closures share number 1 and the statuses differ (0, -1, 5). The day values rise, so
        // records.back() at 45002.75 is the newest.
        records = {Closure(1, 45000.25, 0), Closure(2, 45001.5, -1), Closure(1, 45002.75, 5)};
        std::string bytes;
        // The index is the packed records one after another, in the vector's order, with nothing
        // between them.
        for (const TMoneyUzaverka &record : records)
            bytes += ClosureIndex::Pack(record);
        testing_env::WriteFile(folder + ClosureIndex::FileName, bytes);
        // The newest closure has its file, with a journal.
        TDataStream stream(ClosureFileName(records.back(), folder), 0);
        // Only this closure gets a file, so the other two lead to the missing-file message when
        // printed.
        stream.OpenWrite();
        for (const char *line : {"MONEYUZAVERKA2", "t", "~FILE70", "F", "1", "x", "1", "3|4|1|", "~ZURNAL", "4000",
                                 "4000", "UCTENKA", "UCTENKA", "8000", "8000", "KONEC", "KONEC", "KONECZURNALU",
                                 "~FILE0"})
            stream.WriteLine(line);
        stream.Close();
    }
    void TearDown() override
    {
        // Only FromTheMainWindow creates a form; in the other tests form is empty and reset does
        // nothing.
        form.reset();
        QFile::remove(QString::fromStdString(folder + ClosureIndex::FileName));
        // removeRecursively also takes every closure file that SetUp and
        // ReportsOverTheChosenClosures wrote.
        QDir(QString::fromStdString(folder + "Uzaverky")).removeRecursively();
    }

    std::string folder;
    std::vector<TMoneyUzaverka> records;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<MainRecordsShell> shell; // the records windows' view of form
};

} // namespace

// The dialog is reached through the main window's UzaverkyMenu command. Every check on the open
// dialog runs in the runner hook, which takes the place of the modal loop, so the checks after
// trigger() see the state the closed dialog left behind.
TEST_F(ClosureArchive, FromTheMainWindow)
{
    form = std::make_unique<TMainForm>();
    shell = std::make_unique<MainRecordsShell>(*form);
    // The two registers are numbered 1 and 2 to match the closures' numbers. The second name has
    // Czech letters, so the combo and the grid are checked with them.
    for (auto [number, name] : {std::pair{1, "Bar"}, std::pair{2, "Kuchyně"}}) {
        TMoneyPokladna entry;
        entry.Number = number;
        entry.Name = Cp(name);
        form->Nastaveni().MoneyPokladny.push_back(entry);
    }
    // The journal page comes first because the archive dialog shares its print-size combo. Index 1
    // is set on the page so the dialog can be seen starting from it.
    widgets::LazyPage *place = InstallJournalPage(*shell, *shell);
    auto *page = place->PageAs<JournalPage>();
    page->Fill();
    // There are three print sizes. The page is set to 1 here and the dialog changes it to 2, so
    // the sharing is seen in both directions.
    ASSERT_EQ(page->ZurnalTiskCombo->count(), 3);
    page->ZurnalTiskCombo->setCurrentIndex(1);
    InstallClosureArchive(*shell, place);
    TUzaverkyDialog *dialog = ClosureArchiveDialog(*shell);
    // The command is looked up by object name on the form after InstallClosureArchive has added
    // it.
    auto *command = form->findChild<QAction *>(QStringLiteral("UzaverkyMenu"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());

    std::vector<PrintText> printed;
    // The hand-off hook collects each report's PrintText, so the test can count the prints and
    // read their lines.
    dialog->SetHandOffForTesting([&](const PrintText &text) { printed.push_back(text); });
    QPoint popped;
    // The popup hook only records the point where the menu would open.
    dialog->SetMenuPopupForTesting([&](QMenu &, const QPoint &at) { popped = at; });
    bool shown = false;
    // Runs while the dialog is up: command->trigger() at the end opens the dialog through this
    // hook.
    dialog->SetRunnerForTesting([&](QDialog &) {
        shown = true;
        EXPECT_EQ(dialog->ZurnalTiskCombo->currentIndex(), 1) << "the size of the journal page";
        QStringList items;
        // The registers come in settings order, with the all-registers entry last.
        for (int i = 0; i < dialog->PoklCombo->count(); ++i)
            items << dialog->PoklCombo->itemText(i);
        EXPECT_EQ(items, (QStringList{QStringLiteral("Bar"), QString::fromUtf8("Kuchyně"),
                                      QString::fromUtf8("[všechny pokladny]")}));
        // Filter 0 stands for all registers, so all three closures are listed.
        EXPECT_EQ(dialog->Filter(), 0u);
        ASSERT_EQ(dialog->Model().ClosureCount(), 3);
        // Rows go newest first. Row 0 is records.back(), whose status 5 reads "Chyba 5" in column
        // 4; row 1 is closure number 2, shown with register 2's name.
        EXPECT_EQ(dialog->Model().CellText(0, 4), "Chyba 5");
        EXPECT_EQ(dialog->Model().CellText(1, 0), Cp("Kuchyně"));
        // A non-empty list enables the reports button; EmptyAndBrokenIndex shows it disabled for
        // an empty one.
        EXPECT_TRUE(dialog->UzavTiskButton->isEnabled());

        QStringList order;
        for (QAction *action : dialog->UzavTiskMenu->actions())
            order << action->objectName();
        // The menu order is not the numeric order of the object names; it is pinned here so any
        // reordering fails the test.
        EXPECT_EQ(order, (QStringList{QStringLiteral("UzavTisk1Menu"), QStringLiteral("UzavTisk8Menu"),
                                      QStringLiteral("UzavTisk4Menu"), QStringLiteral("UzavTisk5Menu"),
                                      QStringLiteral("UzavTisk6Menu"), QStringLiteral("UzavTisk9Menu"),
                                      QStringLiteral("UzavTisk7Menu"), QStringLiteral("UzavTisk3Menu")}));
        // The click pops the report menu at the button's bottom-left corner, mapped to screen
        // coordinates.
        dialog->UzavTiskButtonClick();
        EXPECT_EQ(popped, dialog->UzavTiskButton->mapToGlobal(QPoint(0, dialog->UzavTiskButton->height())));

        // Gives the screenshot a fixed size. processEvents lets the shown dialog lay out and paint
        // before grab().
        dialog->resize(620, 300);
        dialog->show();
        QApplication::processEvents();
        dialog->grab().save(ScreenshotPath("closure_archive.png"));

        // The journal of the selected (newest) closure in the large size.
        dialog->ZurnalTiskCombo->setCurrentIndex(2);
        // The selection is still row 0, the newest closure and the only one with a file, so this
        // journal print succeeds.
        dialog->findChild<QAction *>(QStringLiteral("UzavTisk6Menu"))->trigger();
        ASSERT_EQ(printed.size(), 1u);
        // The header line carries the font that size index 2 yields here.
        EXPECT_EQ(printed[0].Lines().front(), "TSKS1F[Courier New,9][" + Cp("Elektronický žurnál") + "]");
        EXPECT_NE(std::find(printed[0].Lines().begin(), printed[0].Lines().end(), "[[~+01~Pokladna:][~B+02~Bar]]"),
                  printed[0].Lines().end())
            << "with all registers the register text is the row's";

        // A closure without its file, and the filter on register 2.
        {
            ScriptedMessages messages;
            // Index 1 is register 2. PoklComboClick applies the combo, and Filter then holds the
            // register number 2, not the combo index 1.
            dialog->PoklCombo->setCurrentIndex(1);
            dialog->PoklComboClick();
            EXPECT_EQ(dialog->Filter(), 2u);
            // Only closure number 2 is left, and SetUp wrote no file for it, so the print below
            // raises the missing-file message.
            ASSERT_EQ(dialog->Model().ClosureCount(), 1);
            dialog->findChild<QAction *>(QStringLiteral("UzavTisk3Menu"))->trigger();
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_TRUE(messages.asked[0].text.startsWith(QString::fromUtf8("Nebyl nalezen soubor \"")))
                << messages.asked[0].text.toStdString();
            EXPECT_EQ(messages.asked[0].title, QString::fromUtf8("Přehled uzávěrek"));
        }
        // The failed print added nothing to printed.
        EXPECT_EQ(printed.size(), 1u);
        dialog->hide();
    });
    command->trigger();
    EXPECT_TRUE(shown);
    // Closing the dialog writes size 2 back both to the journal page's combo and to the registry.
    EXPECT_EQ(page->ZurnalTiskCombo->currentIndex(), 2) << "the size goes back to the journal page";
    EXPECT_EQ(platform::Registry().ReadInteger("ZurnalTiskPismo", -1), 2);
}

// No index: one blank row, "Sestavy" disabled, no message; a cut index: the message and the
// closures before the cut.
TEST_F(ClosureArchive, EmptyAndBrokenIndex)
{
    // Default settings hold no registers; this test only looks at the closure list.
    TNastaveni settings;
    TUzaverkyDialog dialog(folder);
    // The runner returns at once, so FillPokladnaCombo, which also runs the dialog, does not
    // block.
    dialog.SetRunnerForTesting([](QDialog &) {});
    ScriptedMessages messages;
    // SetUp wrote an index; removing it gives the no-index case.
    QFile::remove(QString::fromStdString(folder + ClosureIndex::FileName));
    dialog.FillPokladnaCombo(settings);
    // Even with no index the grid shows one empty row, not none.
    EXPECT_EQ(dialog.UzavGrid->model()->rowCount(), 1);
    EXPECT_FALSE(dialog.UzavTiskButton->isEnabled());
    EXPECT_TRUE(messages.asked.empty());

    // One whole packed record and then three bytes, too few for another record. The first closure
    // loads and the tail raises the error.
    testing_env::WriteFile(folder + ClosureIndex::FileName, ClosureIndex::Pack(records[0]) + "xyz");
    dialog.FillPokladnaCombo(settings);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.startsWith(QString::fromUtf8("Při načítání uzávěrek došlo k chybě: ")));
    // Closures read before the cut stay listed, which enables the button again.
    EXPECT_EQ(dialog.Model().ClosureCount(), 1);
    EXPECT_TRUE(dialog.UzavTiskButton->isEnabled());
}

// The first use presets the selected closure; the pickers follow the radio; an end before the
// start is refused with the warning and the dialog stays open; the choice stays for next time.
TEST(TiskUzaverkyDialog, FirstUseRangeCheckAndKeptState)
{
    // A fresh dialog has neither radio checked, and the pickers stay disabled until one is.
    TTiskUzaverkyDialog dialog;
    EXPECT_FALSE(dialog.AktualRadio->isChecked());
    EXPECT_FALSE(dialog.DatumRadio->isChecked());
    EXPECT_FALSE(dialog.DatumOdEdit->isEnabled());
    // For 45002.75 the whole part gives the date, and the fraction .75 of 24 hours gives 18:00.
    // Start and end are both preset from it, so the start time is 18:00 as well.
    dialog.PresetOnFirstUse(45002.75); // 17.3.2023 18:00
    EXPECT_TRUE(dialog.AktualRadio->isChecked());
    EXPECT_EQ(dialog.DatumOdEdit->date(), QDate(2023, 3, 17));
    EXPECT_EQ(dialog.CasDoEdit->time(), QTime(18, 0));
    // The current-closure choice keeps the time pickers disabled.
    EXPECT_FALSE(dialog.CasOdEdit->isEnabled());

    dialog.DatumRadio->click();
    EXPECT_TRUE(dialog.DatumRadio->isChecked());
    EXPECT_FALSE(dialog.AktualRadio->isChecked());
    EXPECT_TRUE(dialog.CasOdEdit->isEnabled());
    // One second before the preset start of 18:00 on the same day, so the end lies before the
    // start.
    dialog.CasDoEdit->setTime(QTime(17, 59, 59));
    {
        ScriptedMessages messages;
        // Shown, so that isVisible() can tell whether a refused OK leaves the dialog open.
        dialog.show();
        dialog.OKButton->click();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(messages.asked[0].text, QString::fromUtf8("Datum konce období je dříve než datum začátku období."));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // Equal start and end pass: only an end strictly before the start is refused.
        dialog.CasDoEdit->setTime(QTime(18, 0));
        dialog.OKButton->click(); // equal bounds
        EXPECT_TRUE(messages.asked.size() == 1u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // 45000 is two days earlier, 15.3.2023, yet once the dialog has been used the preset changes
    // nothing: the radio and the date stay as they were left.
    dialog.PresetOnFirstUse(45000);
    EXPECT_TRUE(dialog.DatumRadio->isChecked()) << "kept between uses";
    EXPECT_EQ(dialog.DatumOdEdit->date(), QDate(2023, 3, 17));
}

// The period's date fields write the date with the separator of the UI language, the day and
// month with two digits as before.
TEST(TiskUzaverkyDialog, DateFieldsWriteTheLanguagesDate)
{
    // Each row pairs a UI language base with the text that both date fields must show for
    // 17.3.2023.
    const struct {
        int base;
        const char *shown;
    } cases[] = {{12000, "17.03.2023"}, {39000, "17.03.2023"}, {51000, "17.03.2023"}, {27000, "17/03/2023"}};
    for (const auto &c : cases) {
        // Scoped per row, so each dialog is built under its own language.
        LanguageScope language(c.base);
        TTiskUzaverkyDialog dialog;
        // The time part of the day value does not appear in the date fields.
        dialog.PresetOnFirstUse(45002.75); // 17.3.2023 18:00
        EXPECT_EQ(dialog.DatumOdEdit->text().toStdString(), c.shown) << c.base;
        EXPECT_EQ(dialog.DatumDoEdit->text().toStdString(), c.shown) << c.base;
    }
}

// The reports over closures: the selected closure or a period from the print-range dialog,
// the register row of all registers, a missing file, the model mixing rule of the turnover
// record and a cancelled range.
TEST_F(ClosureArchive, ReportsOverTheChosenClosures)
{
    // Every closure gets a file here, the newest included. Its single row's fourth field is 100
    // times the closure number, so 100, 200 and 100 for the three closures.
    for (const TMoneyUzaverka &record : records) {
        TDataStream stream(ClosureFileName(record, folder), 0);
        stream.OpenWrite();
        for (const std::string &line : {std::string("MONEYUZAVERKA2"), std::string("t"), std::string("~FILE83"),
                                        std::string("H"), std::string("0"), std::string("1"),
                                        "1|0|0|" + std::to_string(100 * record.Number) + "|1|", std::string("~FILE0")})
            stream.WriteLine(line);
        stream.Close();
    }
    TNastaveni settings;
    // The two registers have different models, and the turnover report refuses that mix below.
    for (auto [number, name, model] : {std::tuple{1, "Bar", "ECR 22T/24T"}, std::tuple{2, "Kuchyně", "ECR 512T/512TF"}}) {
        TMoneyPokladna entry;
        entry.Number = number;
        entry.Name = Cp(name);
        entry.Type = model;
        settings.MoneyPokladny.push_back(entry);
    }
    // The dialog is built straight on the test folder, with no main window.
    TUzaverkyDialog dialog(folder);
    std::vector<PrintText> printed;
    dialog.SetHandOffForTesting([&](const PrintText &text) { printed.push_back(text); });
    // The range hook calls through this std::function, which is captured by reference. Each
    // reassignment below decides how the next report's range dialog is answered, and returning
    // false stands for Storno.
    std::function<bool(TTiskUzaverkyDialog &)> range;
    dialog.SetRangeRunnerForTesting([&](TTiskUzaverkyDialog &d) { return range(d); });
    dialog.SetRunnerForTesting([&](QDialog &) {
        auto trigger = [&](const char *name) { dialog.findChild<QAction *>(QString::fromLatin1(name))->trigger(); };
        // With all registers shown, the four period reports are enabled.
        for (const char *name : {"UzavTisk1Menu", "UzavTisk8Menu", "UzavTisk4Menu", "UzavTisk5Menu"})
            EXPECT_TRUE(dialog.findChild<QAction *>(QString::fromLatin1(name))->isEnabled()) << name;
        // Looks for an exact whole line among the print's lines.
        auto find = [](const PrintText &text, const std::string &line) {
            return std::find(text.Lines().begin(), text.Lines().end(), line) != text.Lines().end();
        };

        // First use: the selected closure, preset into the pickers.
        range = [&](TTiskUzaverkyDialog &d) {
            EXPECT_TRUE(d.AktualRadio->isChecked());
            // The preset start is the newest closure's day value.
            EXPECT_DOUBLE_EQ(d.Start(), records.back().DateTime);
            return true;
        };
        trigger("UzavTisk4Menu");
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_TRUE(find(printed[0], "[[Pokladna:][~B+02~Bar]]"));
        // The newest closure's 100 shows as 1,00 Kč; either decimal separator is accepted.
        EXPECT_TRUE(find(printed[0], Cp("[[ 1. (00:00 - 00:59)][1,00 Kč][1][]]")) ||
                    find(printed[0], Cp("[[ 1. (00:00 - 00:59)][1.00 Kč][1][]]")));

        // A period over all three closures: both registers named, each once.
        range = [&](TTiskUzaverkyDialog &d) {
            // The dialog keeps this state for its next use, and the later range lambdas rely on
            // that.
            d.DatumRadio->setChecked(true);
            d.DatumOdEdit->setDate(QDate(2000, 1, 1));
            d.DatumDoEdit->setDate(QDate(2030, 1, 1));
            return true;
        };
        trigger("UzavTisk4Menu");
        ASSERT_EQ(printed.size(), 2u);
        // Bar is named once, although two closures have number 1.
        EXPECT_TRUE(find(printed[1], Cp("[[Pokladna:][~B+02~Bar,Kuchyně]]")));
        // 100 + 200 + 100 = 400, which shows as 4,00 Kč, with 3 in the next column.
        EXPECT_TRUE(find(printed[1], Cp("[[ 1. (00:00 - 00:59)][4,00 Kč][3][]]")) ||
                    find(printed[1], Cp("[[ 1. (00:00 - 00:59)][4.00 Kč][3][]]")));

        {
            // Registers of the four models with others: refused.
            ScriptedMessages messages;
            // The range lambda still sets 2000 to 2030, so both registers and both models fall
            // into this report.
            trigger("UzavTisk1Menu");
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_EQ(messages.asked[0].text, platform::ToQ(TurnoverRecord::MixedModelsText()));
            EXPECT_EQ(messages.asked[0].title, QString::fromUtf8("Přehled uzávěrek"));
        }
        {
            // No closure in the period.
            ScriptedMessages messages;
            range = [&](TTiskUzaverkyDialog &d) {
                // Only the end moves. The date radio and the 1.1.2000 start are kept from the
                // previous use, so the period 1.1.2000–1.1.2001 holds none of the 2023 closures.
                d.DatumDoEdit->setDate(QDate(2001, 1, 1));
                return true;
            };
            trigger("UzavTisk8Menu");
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_EQ(messages.asked[0].text, QString::fromUtf8("Nebyla nalezena žádná uzávěrka v tomto období."));
        }
        {
            // A missing file: reported with its closure's time, nothing printed.
            ScriptedMessages messages;
            // The middle closure loses its file, and the period set next covers it again.
            QFile::remove(QString::fromStdString(ClosureFileName(records[1], folder)));
            range = [&](TTiskUzaverkyDialog &d) {
                // Puts the end back; the start is still 1.1.2000.
                d.DatumDoEdit->setDate(QDate(2030, 1, 1));
                return true;
            };
            trigger("UzavTisk5Menu");
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_TRUE(messages.asked[0].text.startsWith(QString::fromUtf8("Nebyl nalezen soubor \"")));
        }
        // Storno in the range dialog: no print.
        range = [](TTiskUzaverkyDialog &) { return false; };
        // Storno brings no print and no message.
        trigger("UzavTisk8Menu");
        EXPECT_EQ(printed.size(), 2u);
    });
    // Fills the list and runs the dialog through the runner set above, so every check above runs
    // inside this call.
    dialog.FillPokladnaCombo(settings);
    // Only two reports printed; the refused, empty, missing-file and cancelled ones added nothing.
    EXPECT_EQ(printed.size(), 2u);
}
