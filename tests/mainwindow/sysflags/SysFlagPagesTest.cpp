/*
 * Tests the five system-flag pages for files 13, 18, 19, 14 and 23 directly, without the main
 * window. The fixture opens a model's file set and builds every page on one context holding the
 * shared PageFilling guard and lambdas that return the current set and registry flag. Each test
 * seeds records with SetCells, calls Fill and checks either the widgets or the record cells after
 * a widget change. Throughout, a Fill must leave set->Modified false, while a change made on a
 * widget must write its digits into the cell and set Modified.
 */
#include "mainwindow/sysflags/DateTimePage.h"
#include "mainwindow/sysflags/PortsPage.h"
#include "mainwindow/sysflags/SwitchListPage.h"
#include "mainwindow/sysflags/SysFlagCells.h"
#include "model/files/TPoklRegistry.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>

// A named namespace: the fixture carries the name of the pages' own class, which the main
// window's header uses.
namespace sysflag_pages_test {

using sysflag_test::SetCells;

// Reads the second cell of a 1-based record, the cell SetCells writes, so Cell(file, 3) reads row
// index 2.
std::string Cell(const TSoubor &file, int record) { return file.Row(record - 1).GetCell(1); }

// The five pages over one open set, as the main window holds them.
class SysFlagPages : public ::testing::Test {
protected:
    // Every test starts at language base 12000; File14LabelsItsPickers shows this base gives the
    // labels "Datum" and "Čas".
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // The default model; File23PortItems shows it has five ports.
        Open("ECR 904F");
    }

    void Open(const std::string &model)
    {
        // Replacing the set and then every page lets a test switch models part-way through. The
        // lambdas read set and registry when they are called, so a later change to either is seen
        // by the next Fill without rebuilding the pages.
        set = NewSet(model);
        const SysFlagPageContext context{&filling, [this] { return set.get(); }, [this] { return registry; }};
        f13 = std::make_unique<F13Page>(context);
        f18 = std::make_unique<F18Page>(context);
        f19 = std::make_unique<F19Page>(context);
        f14 = std::make_unique<DateTimePage>(context);
        f23 = std::make_unique<PortsPage>(context);
        // Descriptions come from the new set and are applied once per Open, before any test calls
        // Fill.
        for (SysFlagPage *page : Pages())
            page->ApplyDescriptions(*set);
    }
    // The pages as their common base type, in the order fillAll and JunkValues fill them.
    std::vector<SysFlagPage *> Pages() const { return {f13.get(), f18.get(), f19.get(), f14.get(), f23.get()}; }
    TSoubor &File(int n) { return *set->GetSoubor(n); }
    // Option switches of file n replaced by lines "nn;digits;caption" over rows rows.
    void Switches(int n, int rows, const std::vector<std::string> &lines)
    {
        // The registry replaces the model's own option switches for file n, so a test controls
        // exactly which switches the page sees and how many rows they span.
        auto options = std::make_shared<TPoklRegistry>(rows);
        for (const std::string &line : lines)
            options->AddFromText(line);
        File(n).OptionSwitches = options;
    }

    std::unique_ptr<TSoubory> set;
    PageFilling filling;
    bool registry = false;
    std::unique_ptr<F13Page> f13;
    std::unique_ptr<F18Page> f18;
    std::unique_ptr<F19Page> f19;
    std::unique_ptr<DateTimePage> f14;
    std::unique_ptr<PortsPage> f23;
};

// --- Files 13, 18, 19 -------------------------------------------------------------------------

TEST_F(SysFlagPages, File13ShowsListsFifteenAndSixteenOnlyForMoreThanFourteenRows)
{
    // Sixteen records of "00", enough for every list, so only the row count of the switches
    // decides visibility.
    SetCells(File(13), std::vector<std::string>(16, "00"));
    // Rows 14 hides lists 15 and 16 (indexes 14 and 15) and rows 15 shows both, so the threshold
    // is more than fourteen rows.
    for (int rows : {14, 15}) {
        Switches(13, rows, {"11;1;first", "151;1;fifteenth"});
        f13->Fill();
        for (int i : {14, 15}) {
            EXPECT_EQ(f13->ListViews[static_cast<size_t>(i)]->isVisibleTo(f13.get()), rows > 14) << rows;
            EXPECT_EQ(f13->ListLabels[static_cast<size_t>(i)]->isVisibleTo(f13.get()), rows > 14) << rows;
        }
    }
    // The real option sets of two models on either side of the line.
    for (const auto &[model, wide] : {std::pair{"ECR 707T/707TF", true}, std::pair{"ECR 512T/512TF", false}}) {
        // Each Open rebuilds set and pages, so the model's own option switches are used here
        // rather than a Switches registry.
        Open(model);
        ASSERT_NE(set->GetSoubor(13), nullptr) << model;
        ASSERT_NE(File(13).OptionSwitches, nullptr) << model;
        SetCells(File(13), std::vector<std::string>(16, "00"));
        f13->Fill();
        EXPECT_EQ(File(13).OptionSwitches->RowCount() > 14, wide) << model;
        EXPECT_EQ(f13->ListViews[15]->isVisibleTo(f13.get()), wide) << model;
        EXPECT_EQ(f13->ListLabels[14]->isVisibleTo(f13.get()), wide) << model;
        // The first list must hold items taken from the model's real switches.
        EXPECT_GT(f13->ListViews[0]->count(), 0) << model;
    }
}

TEST_F(SysFlagPages, File13ListsTakeTheWidestCaptionAndSitInPairs)
{
    SetCells(File(13), std::vector<std::string>(16, "00"));
    // Sixteen rows make all 16 lists visible, and the long caption on record 2 sets the common
    // list width.
    Switches(13, 16, {"11;1;short", "21;1;a much much longer caption of a switch", "161;1;x"});
    f13->Fill();
    const int width = f13->ListViews[0]->width();
    // The list must be wider than its widest caption, measured with the page's font.
    EXPECT_GT(width, f13->fontMetrics().horizontalAdvance(QStringLiteral("a much much longer caption of a switch")));
    for (size_t i = 0; i < 16; ++i) {
        QListWidget *list = f13->ListViews[i];
        EXPECT_EQ(list->width(), width) << i;
        EXPECT_EQ(f13->ListLabels[i]->x(), list->x()) << i;
        EXPECT_LT(f13->ListLabels[i]->y(), list->y()) << i;
        if (i % 2 == 1) {
            const QListWidget *partner = f13->ListViews[i - 1];
            // An odd-indexed list sits on the same row as its even partner, 10 pixels right of the
            // partner's right edge.
            EXPECT_EQ(list->x(), partner->x() + partner->width() + 10) << i;
            EXPECT_EQ(list->y(), partner->y()) << i;
        }
    }
    // Labels are numbered from one: label index 3 reads the file's name followed by " #4".
    EXPECT_EQ(f13->ListLabels[3]->text(), platform::ToQ(File(13).Name + " #4"));
}

TEST_F(SysFlagPages, SwitchListsOfAFileWithoutRecordsAreEmptied)
{
    // Non-zero records make the first fill put items into the lists, so the later empty fill is
    // shown to really clear them.
    SetCells(File(13), std::vector<std::string>(16, "11"));
    SetCells(File(19), {"11", "11", "11"});
    f13->Fill();
    f19->Fill();
    ASSERT_GT(f13->ListViews[0]->count(), 0);
    File(13).ClearRows();
    File(19).ClearRows();
    f13->Fill();
    f19->Fill();
    for (QListWidget *list : f13->ListViews)
        EXPECT_EQ(list->count(), 0);
    for (QListWidget *list : f19->ListViews)
        EXPECT_EQ(list->count(), 0);
    // Emptying the lists on a refill must not count as a change.
    EXPECT_FALSE(set->Modified);
}

TEST_F(SysFlagPages, File18TicksAndCombosWriteTheirDigits)
{
    // Record 3 "35" drives the two combos: its first digit selects F181 index 3, its second digit
    // F182 index 5.
    SetCells(File(18), {"00", "00", "35"});
    Switches(18, 2, {"11;1357;first switch", "12;1;second switch"});
    f18->Fill();
    EXPECT_EQ(f18->F181Combo->currentIndex(), 3);
    EXPECT_EQ(f18->F182Combo->currentIndex(), 5);
    EXPECT_FALSE(set->Modified);

    QListWidgetItem *first = f18->ListViews[0]->item(0);
    ASSERT_NE(first, nullptr);
    first->setCheckState(Qt::Checked);
    // Ticking the first switch writes 1 into record 1's first digit, so "00" becomes "10";
    // unticking writes it back to 0.
    EXPECT_EQ(Cell(File(18), 1), "10");
    EXPECT_TRUE(set->Modified);
    first->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Cell(File(18), 1), "00");

    f18->F181Combo->setCurrentIndex(7);
    // Index 7 replaces the first digit of record 3, so "35" becomes "75".
    EXPECT_EQ(Cell(File(18), 3), "75");
}

TEST_F(SysFlagPages, File18WithTooFewRecordsSelectsAndWritesNothingInItsCombos)
{
    // Only two records, so record 3, which the combos read, is missing.
    SetCells(File(18), {"00", "00"});
    f18->Fill();
    EXPECT_EQ(f18->F181Combo->currentIndex(), -1);
    EXPECT_EQ(f18->F182Combo->currentIndex(), -1);
    f18->F181Combo->setCurrentIndex(4);
    // Choosing an item neither adds record 3 nor touches the existing records.
    EXPECT_EQ(File(18).RowCount(), 2);
    EXPECT_EQ(Cell(File(18), 2), "00");
    EXPECT_FALSE(set->Modified);
    File(18).ClearRows();
    // With no records at all, the combo is also disabled.
    f18->Fill();
    EXPECT_FALSE(f18->F181Combo->isEnabled());
    EXPECT_EQ(f18->F181Combo->currentIndex(), -1);
}

TEST_F(SysFlagPages, TheRegistryOptionShowsTheRawDigits)
{
    SetCells(File(19), {"12", "34", "56"});
    for (bool on : {true, false}) {
        // The context lambda reads this flag, so the next Fill sees the new value without
        // rebuilding the page.
        registry = on;
        f19->Fill();
        EXPECT_EQ(f19->Grid->isVisibleTo(f19.get()), on);
    }
    // There is one column per record: three records give three columns, and column 1 shows record
    // 2's raw "34".
    ASSERT_EQ(f19->Grid->columnCount(), 3);
    EXPECT_EQ(f19->Grid->item(0, 1)->text(), QStringLiteral("34"));
}

// --- File 14 ----------------------------------------------------------------------------------

TEST_F(SysFlagPages, File14ShowsDateTimeAndDealerOptions)
{
    // The date is stored as yymmdd and the time as hhmmss; record 3 "01A210" holds one character
    // per dealer option.
    SetCells(File(14), {"071224", "235907", "01A210"});
    f14->Fill();
    EXPECT_EQ(f14->DatumPicker->date(), QDate(2007, 12, 24));
    EXPECT_EQ(f14->CasPicker->time(), QTime(23, 59, 7));
    // Pairs of combo number and expected index, traced from "01A210": 141 reads '0', 142 reads
    // '1', 143 and 144 together read 'A', 145 reads '2', 147 reads the fifth character '1' and 146
    // the sixth '0'.
    const std::pair<int, int> expected[] = {{141, 0}, {142, 1}, {143, 0}, {144, 2}, {145, 2}, {147, 1}, {146, 0}};
    for (const auto &[combo, item] : expected) {
        ASSERT_GT(f14->Combo(combo)->count(), item) << combo;
        EXPECT_EQ(f14->Combo(combo)->currentIndex(), item) << combo;
        EXPECT_TRUE(f14->Combo(combo)->isEnabled());
    }
    EXPECT_FALSE(f14->F14WarnLabel->isVisibleTo(f14.get()));
    EXPECT_FALSE(set->Modified);

    // 143 index 1 with 144 index 0 writes '0' as the third character, and 143 index 0 with 144
    // index 2 writes 'A' back.
    f14->Combo(143)->setCurrentIndex(1);
    f14->Combo(144)->setCurrentIndex(0);
    EXPECT_EQ(Cell(File(14), 3), "010210");
    f14->Combo(143)->setCurrentIndex(0);
    f14->Combo(144)->setCurrentIndex(2);
    EXPECT_EQ(Cell(File(14), 3), "01A210");
    // 147 writes the fifth character and 146 the sixth, so "01A210" becomes "01A230" and then
    // "01A232".
    f14->Combo(147)->setCurrentIndex(3);
    EXPECT_EQ(Cell(File(14), 3), "01A230");
    f14->Combo(146)->setCurrentIndex(2);
    EXPECT_EQ(Cell(File(14), 3), "01A232");

    // The pickers write back in the same forms: 2007-03-05 as "070305" and 09:05:00 as "090500".
    f14->DatumPicker->setDate(QDate(2007, 3, 5));
    f14->CasPicker->setTime(QTime(9, 5, 0));
    EXPECT_EQ(Cell(File(14), 1), "070305");
    EXPECT_EQ(Cell(File(14), 2), "090500");
    EXPECT_TRUE(set->Modified);
}

TEST_F(SysFlagPages, File14PositionThreeOutsideItsValuesSelectsNothing)
{
    // The third character '5' matches no pair of 143 and 144, so neither combo selects an item.
    SetCells(File(14), {"070305", "090500", "005000"});
    f14->Fill();
    EXPECT_EQ(f14->Combo(143)->currentIndex(), -1);
    EXPECT_EQ(f14->Combo(144)->currentIndex(), -1);
    // Choosing only one of the two writes nothing yet.
    f14->Combo(144)->setCurrentIndex(1);
    EXPECT_EQ(Cell(File(14), 3), "005000");
    // With both chosen, 143 index 0 and 144 index 1 write '9', so "005000" becomes "009000".
    f14->Combo(143)->setCurrentIndex(0);
    EXPECT_EQ(Cell(File(14), 3), "009000");
}

TEST_F(SysFlagPages, File14WithFewerThanThreeRecordsIsDisabledAndWarnsOnAChange)
{
    // A first fill with three records enables everything, so the second fill has to disable it
    // again.
    SetCells(File(14), {"071224", "235907", "01A210"});
    f14->Fill();
    SetCells(File(14), {"071224", "235907"});
    f14->Fill();
    // Two records leave record 3 missing, and the pickers show the fallback 2000-01-01 and
    // 00:00:00.
    EXPECT_EQ(f14->DatumPicker->date(), QDate(2000, 1, 1));
    EXPECT_EQ(f14->CasPicker->time(), QTime(0, 0, 0));
    EXPECT_FALSE(f14->DatumPicker->isEnabled());
    EXPECT_FALSE(f14->CasPicker->isEnabled());
    for (QComboBox *combo : f14->Combos) {
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_EQ(combo->currentIndex(), -1);
    }
    // Records message boxes instead of showing them, so each of the two picker changes below must
    // raise exactly one warning.
    ScriptedMessages messages;
    f14->DatumPicker->setDate(QDate(2010, 1, 2));
    f14->CasPicker->setTime(QTime(1, 2, 3));
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    // The warning names the file, neither record is rewritten and the set is not marked modified.
    EXPECT_TRUE(messages.asked[0].text.contains(platform::ToQ(File(14).Name))) << messages.asked[0].text.toStdString();
    EXPECT_EQ(Cell(File(14), 1), "071224");
    EXPECT_EQ(Cell(File(14), 2), "235907");
    EXPECT_FALSE(set->Modified);
}

TEST_F(SysFlagPages, BadStoredDatesAndTimesShowTheFallbackWithThePickersEnabled)
{
    struct Case {
        const char *date;
        const char *time;
    };
    // The date cases are month 00, a two-character date and letters in the year; the time cases
    // are a letter in the hour, an empty time and hour 25.
    for (const Case &c : {Case{"000000", "2x0500"}, Case{"07", ""}, Case{"ab1224", "250000"}}) {
        SetCells(File(14), {c.date, c.time, "000000"});
        f14->Fill();
        EXPECT_EQ(f14->DatumPicker->date(), QDate(2000, 1, 1)) << c.date;
        EXPECT_EQ(f14->CasPicker->time(), QTime(0, 0, 0)) << c.time;
        EXPECT_TRUE(f14->DatumPicker->isEnabled());
        // The bad stored text stays as it is: showing the fallback writes nothing back.
        EXPECT_EQ(Cell(File(14), 1), c.date);
        EXPECT_FALSE(set->Modified);
    }
}

TEST_F(SysFlagPages, SlovakHidesTheF147Field)
{
    // Of the bases tried, only 39000 hides field 147.
    EXPECT_TRUE(DateTimePage::F147Shown(12000));
    EXPECT_TRUE(DateTimePage::F147Shown(27000));
    EXPECT_TRUE(DateTimePage::F147Shown(51000));
    EXPECT_FALSE(DateTimePage::F147Shown(39000));
    // Hiding covers both the combo and its label, Labels[6]; switching back to base 12000 shows
    // the combo again.
    f14->ApplyLanguageRules(39000);
    EXPECT_FALSE(f14->Combo(147)->isVisibleTo(f14.get()));
    EXPECT_FALSE(f14->Labels[6]->isVisibleTo(f14.get()));
    f14->ApplyLanguageRules(12000);
    EXPECT_TRUE(f14->Combo(147)->isVisibleTo(f14.get()));
}

TEST_F(SysFlagPages, File14LabelsItsPickersAndHidesWhatDoesNotApplyToTheClock)
{
    LanguageScope language;
    for (const auto &[base, date, time] : {std::tuple{12000, "Datum", "Čas"}, std::tuple{27000, "Date", "Time"}}) {
        Language::Current().SetBase(base);
        // ApplyTexts reloads the captions for the language base just set.
        f14->ApplyTexts();
        EXPECT_EQ(f14->DatumLabel->text(), QString::fromUtf8(date)) << base;
        EXPECT_EQ(f14->CasLabel->text(), QString::fromUtf8(time)) << base;
    }
    // Each label is the buddy of its picker.
    EXPECT_EQ(f14->DatumLabel->buddy(), f14->DatumPicker);
    EXPECT_EQ(f14->CasLabel->buddy(), f14->CasPicker);
    // The labels sit left of their pickers, the date above the time.
    f14->resize(700, 500);
    f14->show();
    EXPECT_LT(f14->DatumLabel->geometry().right(), f14->DatumPicker->geometry().left());
    EXPECT_LT(f14->CasLabel->geometry().right(), f14->CasPicker->geometry().left());
    EXPECT_LT(f14->DatumPicker->geometry().bottom(), f14->CasPicker->geometry().top());

    auto *bevel = f14->findChild<QFrame *>(QStringLiteral("F14Bevel"));
    ASSERT_NE(bevel, nullptr);
    ASSERT_NE(f14->F14DealerPanel, nullptr);
    EXPECT_EQ(f14->F14DealerPanel->objectName(), QStringLiteral("F14DealerPanel"));
    // These widgets are hidden before any Fill; the dealer panel is checked again after one.
    for (QWidget *hidden : std::initializer_list<QWidget *>{f14->F14DealerPanel, bevel, f14->VychoziButton,
                                                            f14->ImportCSVButton, f14->ExportCSVButton})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    SetCells(File(14), {"071224", "235907", "01A210"});
    f14->Fill();
    EXPECT_FALSE(f14->F14DealerPanel->isVisible());
    // The current-time button is visible once the page is filled.
    EXPECT_TRUE(f14->F14AktCasButton->isVisible());
}

// --- File 23 ----------------------------------------------------------------------------------

TEST_F(SysFlagPages, File23ShowsTheChosenPortsSettings)
{
    // Record 1 "030120" belongs to the first port; record 2 "12345" is one character short of six.
    SetCells(File(23), {"030120", "12345"});
    // Port index 0 selects record 1.
    f23->F23ComCombo->setCurrentIndex(0);
    f23->Fill();
    EXPECT_TRUE(f23->F23Group->isEnabled());
    EXPECT_FALSE(f23->F23WarnLabel->isVisibleTo(f23.get()));
    // Traced from "030120": 232 reads the first two characters "03" as index 3, then 233, 234, 235
    // and 236 read '0', '1', '2' and '0'.
    const std::pair<int, int> expected[] = {{232, 3}, {233, 0}, {234, 1}, {235, 2}, {236, 0}};
    for (const auto &[combo, item] : expected)
        EXPECT_EQ(f23->Combo(combo)->currentIndex(), item) << combo;
    EXPECT_EQ(f23->Combo(232)->maxVisibleItems(), 30);

    // Index 10 writes "10" into the first two characters and 236 writes the sixth, giving "100120"
    // and then "100121".
    f23->Combo(232)->setCurrentIndex(10);
    EXPECT_EQ(Cell(File(23), 1), "100120");
    f23->Combo(236)->setCurrentIndex(1);
    EXPECT_EQ(Cell(File(23), 1), "100121");
    EXPECT_TRUE(set->Modified);

    // Cleared so the refill for the new port can be checked on its own.
    set->Modified = false;
    f23->F23ComCombo->setCurrentIndex(1); // the short record: refilled at once
    EXPECT_FALSE(f23->F23Group->isEnabled());
    EXPECT_TRUE(f23->F23WarnLabel->isVisibleTo(f23.get()));
    for (QComboBox *combo : f23->Combos)
        EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(set->Modified);

    // A port beyond the file's records reads as empty and writes nothing.
    f23->F23ComCombo->setCurrentIndex(2);
    EXPECT_TRUE(f23->F23WarnLabel->isVisibleTo(f23.get()));
    f23->Combo(233)->setCurrentIndex(1);
    // No record 3 is created for port 2.
    EXPECT_EQ(File(23).RowCount(), 2);
    EXPECT_FALSE(set->Modified);
}

TEST_F(SysFlagPages, File23F231ComboIsHiddenAndWritesNothing)
{
    SetCells(File(23), {"030120"});
    f23->Fill();
    ASSERT_NE(f23->F231Combo, nullptr);
    EXPECT_EQ(f23->F231Combo->objectName(), QStringLiteral("F231Combo"));
    EXPECT_FALSE(f23->F231Combo->isVisibleTo(f23.get()));
    // The combo has no items of its own, and items added here still cannot reach the record or the
    // other combos.
    EXPECT_EQ(f23->F231Combo->count(), 0);
    f23->F231Combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    f23->F231Combo->setCurrentIndex(1);
    EXPECT_EQ(Cell(File(23), 1), "030120");
    EXPECT_EQ(f23->Combo(232)->currentIndex(), 3);
    EXPECT_FALSE(set->Modified);
}

TEST_F(SysFlagPages, File23PortItemsComeFromThePortNamesOrTheOptionList)
{
    // Five and two ports take the option list, six the model's port names.
    for (const auto &[model, count] :
         {std::pair{"ECR 904F", 5}, std::pair{"ECR 707T/707TF", 6}, std::pair{"ECR 512T/512TF", 2}}) {
        Open(model);
        // PortCount sets both the number of items and their source. Six or more ports use
        // PortNames; fewer use ComPortTexts from index 15, so port 2 of five reads
        // ComPortTexts[17].
        const int ports = set->PortCount;
        ASSERT_EQ(ports, count) << model;
        ASSERT_EQ(f23->F23ComCombo->count(), ports) << model;
        for (int p = 0; p < ports; ++p) {
            const std::string expected = ports >= 6 ? set->PortNames.at(static_cast<size_t>(p))
                                                    : set->ComPortTexts.at(static_cast<size_t>(15 + p));
            EXPECT_EQ(f23->F23ComCombo->itemText(p), platform::ToQ(expected)) << model << " " << p;
        }
        // ComPortTexts[20] captions the first field, and combo 232 has one item for each entry
        // after index 20.
        EXPECT_EQ(f23->Labels[0]->text(), platform::ToQ(set->ComPortTexts.at(20))) << model;
        EXPECT_EQ(f23->Combo(232)->count(), static_cast<int>(set->ComPortTexts.size()) - 21) << model;
    }
}

TEST_F(SysFlagPages, EachBindingTableNamesOnlyControlsOfItsPage)
{
    // An empty result from MissingControls means each control named in the page's language table
    // exists on that page.
    EXPECT_TRUE(widgets::MissingControls(*f13, F13Page::LanguageTexts()).empty());
    EXPECT_TRUE(widgets::MissingControls(*f18, F18Page::LanguageTexts()).empty());
    EXPECT_TRUE(widgets::MissingControls(*f19, F19Page::LanguageTexts()).empty());
    EXPECT_TRUE(widgets::MissingControls(*f14, DateTimePage::LanguageTexts()).empty());
    EXPECT_TRUE(widgets::MissingControls(*f23, PortsPage::LanguageTexts()).empty());
    // Group titles and button texts come from the numbered language strings.
    EXPECT_EQ(f23->F23Group->title(), platform::ToQ(LoadLangString(11)));
    EXPECT_EQ(f18->findChild<QToolButton *>(QStringLiteral("F18NacistButton"))->text(), platform::ToQ(LoadLangString(7)));
    EXPECT_FALSE(f14->VychoziButton->isVisibleTo(f14.get()));
    EXPECT_FALSE(f14->F14AktCasButton->isEnabled());
}

// --- Every handler: filling writes nothing, a change always does --------------------------------

TEST_F(SysFlagPages, FillingNeverMarksModifiedAndEveryChangeDoes)
{
    // Files 13 and 18 get switches on records 1 and 2, and file 19 on records 1 and 3, so the
    // handlers below find an item 0 in list 1 (list 2 for file 19).
    SetCells(File(13), std::vector<std::string>(16, "00"));
    Switches(13, 16, {"11;1;a", "21;1;b"});
    SetCells(File(18), {"00", "00", "00"});
    Switches(18, 2, {"11;1;a", "21;1;b"});
    SetCells(File(19), {"00", "00", "00"});
    Switches(19, 3, {"11;1;a", "31;1;b"});
    SetCells(File(14), {"070305", "090500", "000000"});
    SetCells(File(23), {"000000"});

    struct Handler {
        const char *name;
        std::function<void()> change;
    };
    // One entry per change handler, with the name used only to label failures. 144 is listed under
    // 143's name because both write the same character.
    const Handler handlers[] = {
        {"F131ListViewClick", [&] { f13->ListViews[1]->item(0)->setCheckState(Qt::Checked); }},
        {"F18ListViewClick", [&] { f18->ListViews[1]->item(0)->setCheckState(Qt::Checked); }},
        {"F19ListViewClick", [&] { f19->ListViews[2]->item(0)->setCheckState(Qt::Checked); }},
        {"F181ComboClick", [&] { f18->F181Combo->setCurrentIndex(2); }},
        {"F182ComboClick", [&] { f18->F182Combo->setCurrentIndex(2); }},
        {"DatumPickerChange", [&] { f14->DatumPicker->setDate(QDate(2011, 2, 3)); }},
        {"CasPickerChange", [&] { f14->CasPicker->setTime(QTime(1, 2, 3)); }},
        {"F141ComboClick", [&] { f14->Combo(141)->setCurrentIndex(1); }},
        {"F142ComboClick", [&] { f14->Combo(142)->setCurrentIndex(1); }},
        {"F143ComboClick", [&] { f14->Combo(143)->setCurrentIndex(0); }},
        {"F143ComboClick (F144)", [&] { f14->Combo(144)->setCurrentIndex(1); }},
        {"F145ComboClick", [&] { f14->Combo(145)->setCurrentIndex(1); }},
        {"F146ComboClick", [&] { f14->Combo(146)->setCurrentIndex(1); }},
        {"F147ComboClick", [&] { f14->Combo(147)->setCurrentIndex(1); }},
        {"F232ComboClick", [&] { f23->Combo(232)->setCurrentIndex(4); }},
        {"F233ComboClick", [&] { f23->Combo(233)->setCurrentIndex(1); }},
        {"F234ComboClick", [&] { f23->Combo(234)->setCurrentIndex(1); }},
        {"F235ComboClick", [&] { f23->Combo(235)->setCurrentIndex(1); }},
        {"F236ComboClick", [&] { f23->Combo(236)->setCurrentIndex(1); }},
    };
    // A snapshot of every record's second cell across all five files, compared before and after
    // each change.
    auto cells = [this] {
        std::vector<std::string> all;
        for (int n : {13, 14, 18, 19, 23})
            for (int r = 1; r <= File(n).RowCount(); ++r)
                all.push_back(Cell(File(n), r));
        return all;
    };
    auto fillAll = [this] {
        for (SysFlagPage *page : Pages())
            page->Fill();
    };
    for (const Handler &h : handlers) {
        // The previous handler's real change left Modified set, so it is cleared after a fill that
        // also brings the widgets back in line with the records.
        fillAll();
        EXPECT_FALSE(filling.Active());
        set->Modified = false;
        fillAll();
        // A second fill over pages that are already filled must stay silent too.
        EXPECT_FALSE(set->Modified) << h.name << ": filling";
        const auto before = cells();
        {
            // With the shared guard active, as during a Fill, a change must write nothing.
            PageFilling::Scope scope(filling);
            h.change();
        }
        EXPECT_EQ(cells(), before) << h.name << ": changed while filling";
        EXPECT_FALSE(set->Modified) << h.name;
        // Refilling undoes the widget change made under the guard. Without it, the same
        // setCurrentIndex, setDate or check state would be no change in Qt and emit no signal.
        fillAll();
        h.change();
        EXPECT_TRUE(set->Modified) << h.name << ": a change";
        EXPECT_NE(cells(), before) << h.name;
    }
}

TEST_F(SysFlagPages, JunkValuesDoNotLeaveTheFillGuardSet)
{
    // Junk in each page's records: "2x0500" and "ZZZZZZ" for file 14, "A50120" for file 23, and
    // "9x" in the record file 18's combos read.
    SetCells(File(14), {"000000", "2x0500", "ZZZZZZ"});
    SetCells(File(23), {"A50120"});
    SetCells(File(18), {"00", "00", "9x"});
    ScriptedMessages messages;
    for (SysFlagPage *page : Pages())
        page->Fill();
    EXPECT_FALSE(filling.Active());
    EXPECT_TRUE(messages.asked.empty());
    // "A5" matches no item of 232, yet 233 and 234 still read '0' and '1'.
    EXPECT_EQ(f23->Combo(232)->currentIndex(), -1);
    EXPECT_EQ(f23->Combo(233)->currentIndex(), 0);
    EXPECT_EQ(f23->Combo(234)->currentIndex(), 1);
    // A change on another page still writes.
    f14->CasPicker->setTime(QTime(12, 0, 1));
    EXPECT_EQ(Cell(File(14), 2), "120001");
    f18->F182Combo->setCurrentIndex(1);
    // F182 writes only the second character, so "9x" becomes "91" and keeps the junk first
    // character.
    EXPECT_EQ(Cell(File(18), 3), "91");
    EXPECT_TRUE(set->Modified);
}

} // namespace sysflag_pages_test
