/*
 * Checks the system-flag pages for files 21, 26 and 27, all built on one open file set and one
 * shared filling guard. Each page's Fill copies records into its controls, and user edits write
 * straight back into the rows and set the set's Modified flag. File 21 shows three dotted
 * addresses and a port. File 26 shows one clerk's 56 switches as 14 hex digits. File 27 enters
 * 16-digit key sequences on a keypad. The last test checks that any change made while PageFilling
 * is held writes nothing, and that the same change made afterwards always does.
 */
#include "mainwindow/sysflags/F21Page.h"
#include "mainwindow/sysflags/F26Page.h"
#include "mainwindow/sysflags/F27Page.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The pages of files 21, 26 and 27 over one open set, as the main window holds them.
class NetPages : public ::testing::Test {
protected:
    // Declared before the pages, so they are built and described in this language.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        set = NewSet("ECR 707T/707TF");
        for (int n : {21, 26, 27})
            ASSERT_NE(set->GetSoubor(n), nullptr) << n;
        // All three pages share the same filling guard and read the set through the getter.
        const SysFlagPageContext context{&filling, [this] { return set.get(); }, [] { return false; }};
        f21 = std::make_unique<F21Page>(context);
        f26 = std::make_unique<F26Page>(context);
        f27 = std::make_unique<F27Page>(context);
        // Descriptions are applied once, after all three pages exist.
        for (SysFlagPage *page : std::initializer_list<SysFlagPage *>{f21.get(), f26.get(), f27.get()})
            page->ApplyDescriptions(*set);
    }
    TSoubor &File(int n) { return *set->GetSoubor(n); }
    // Replaces all rows of file n. Column 0 holds the 1-based record number and the given values
    // fill columns 1 onward.
    void SetRecords(int n, const std::vector<std::vector<std::string>> &records)
    {
        File(n).ClearRows();
        for (size_t r = 0; r < records.size(); ++r) {
            TRadek &row = File(n).AddRow(-1, "");
            row.SetCell(0, std::to_string(r + 1));
            for (size_t c = 0; c < records[r].size(); ++c)
                row.SetCell(static_cast<int>(c) + 1, records[r][c]);
        }
    }
    // Takes the record as 1-based and converts it to the 0-based row index.
    std::string Cell(int n, int record, int column) { return File(n).Row(record - 1).GetCell(column); }
    QString Ui(int id) { return platform::ToQ(LoadLangString(id)); }

    std::unique_ptr<TSoubory> set;
    PageFilling filling;
    std::unique_ptr<F21Page> f21;
    std::unique_ptr<F26Page> f26;
    std::unique_ptr<F27Page> f27;
};

// --- File 21 --------------------------------------------------------------------------------

TEST_F(NetPages, File21ShowsTheInterfaceAndWritesEveryEdit)
{
    // Fourteen cells: three addresses of four bytes in columns 1 to 12, then the port as a high
    // byte and a low byte.
    SetRecords(21, {{"192", "168", "1", "5", "255", "255", "255", "0", "10", "0", "0", "138", "18", "52"}});
    f21->Fill();
    ASSERT_EQ(f21->F21RadekCombo->count(), 1);
    EXPECT_EQ(f21->F21RadekCombo->itemText(0), Ui(1052));
    EXPECT_EQ(f21->Labels[0]->text(), Ui(1053));
    EXPECT_EQ(f21->Labels[3]->text(), Ui(1056));
    EXPECT_TRUE(f21->F21Group->isEnabled());
    EXPECT_TRUE(f21->F21WarnLabel->text().isEmpty());
    // The masked edit shows each byte right-aligned in three places.
    EXPECT_EQ(f21->Edits[0]->displayText(), QStringLiteral("192.168.  1.  5"));
    EXPECT_EQ(f21->Edits[1]->displayText(), QStringLiteral("255.255.255.  0"));
    EXPECT_EQ(f21->Edits[2]->displayText(), QStringLiteral(" 10.  0.  0.138"));
    // The port is rebuilt from the two bytes: 18 * 256 + 52 = 4660.
    EXPECT_EQ(f21->Edits[3]->text(), QStringLiteral("4660"));
    // Filling alone must not mark the set modified.
    EXPECT_FALSE(set->Modified);

    // 300 does not fit a byte, so the third byte's cell is emptied, error 1059 is shown, and the
    // other bytes are still written.
    f21->Edits[0]->setText(QStringLiteral("192.168.300.  5"));
    EXPECT_EQ(Cell(21, 1, 3), "");
    EXPECT_EQ(Cell(21, 1, 4), "5");
    EXPECT_EQ(f21->Errors[0]->text(), Ui(1059));
    EXPECT_TRUE(set->Modified);
    f21->Edits[0]->setText(QStringLiteral("192.168.  2.  5"));
    EXPECT_EQ(Cell(21, 1, 3), "2");
    EXPECT_TRUE(f21->Errors[0]->text().isEmpty());
    // A blank byte empties its cell and shows error 1058 instead.
    f21->Edits[1]->setText(QStringLiteral("255.255.   .  0"));
    EXPECT_EQ(Cell(21, 1, 7), "");
    EXPECT_EQ(f21->Errors[1]->text(), Ui(1058));
    // Text typed without the padding still parses, here byte by byte into columns 9 to 12.
    f21->Edits[2]->setText(QStringLiteral("10.1.2.3"));
    EXPECT_EQ(Cell(21, 1, 9), "10") << f21->Edits[2]->displayText().toStdString();
    EXPECT_EQ(Cell(21, 1, 12), "3");

    // 14005 is refused with error 1060 and both port cells emptied.
    f21->Edits[3]->setText(QStringLiteral("14005"));
    EXPECT_EQ(Cell(21, 1, 13), "");
    EXPECT_EQ(Cell(21, 1, 14), "");
    EXPECT_EQ(f21->Errors[3]->text(), Ui(1060));
    // 14011 = 54 * 256 + 187, so the high and low cells become 54 and 187.
    f21->Edits[3]->setText(QStringLiteral("14011"));
    EXPECT_EQ(Cell(21, 1, 13), "54");
    EXPECT_EQ(Cell(21, 1, 14), "187");
    EXPECT_TRUE(f21->Errors[3]->text().isEmpty());
}

TEST_F(NetPages, File21WithoutTheRecordWarnsAndWritesNothing)
{
    SetRecords(21, {{"192", "168", "1", "5", "255", "255", "255", "0", "10", "0", "0", "138", "18", "52"}});
    f21->Fill();
    // The record is removed after one Fill, so the second Fill must clear what the first one
    // showed.
    File(21).ClearRows();
    f21->Fill();
    EXPECT_FALSE(f21->F21Group->isEnabled());
    EXPECT_EQ(f21->F21WarnLabel->text(), Ui(96) + QStringLiteral("\n") + Ui(97));
    for (QLineEdit *edit : f21->Edits) // the masked edits keep only their dots
        EXPECT_TRUE(edit->text().remove(QLatin1Char('.')).trimmed().isEmpty()) << edit->text().toStdString();
    // With no record, an edit neither adds a row nor marks the set modified.
    f21->Edits[3]->setText(QStringLiteral("80"));
    EXPECT_EQ(File(21).RowCount(), 0);
    EXPECT_FALSE(set->Modified);
}

// --- File 26 --------------------------------------------------------------------------------

TEST_F(NetPages, File26TicksWriteTheClerksMaskAfterAddingTheRecordsBefore)
{
    SetRecords(26, {{"11111111111111"}, {"22222222222222"}, {"33333333333333"}});
    SetRecords(6, {{"ANNA"}, {"PETR"}});
    f26->Fill();
    // 14 hex digits of 4 switches each give 56 items.
    ASSERT_EQ(f26->F26ListView->count(), 56);
    EXPECT_EQ(f26->F26ListView->item(0)->text(), platform::ToQ(set->GridTexts.at(0)));
    // The combo holds one entry per possible record. Clerks with a row in file 6 show that row's
    // name, and the rest show file 6's column caption and their number.
    ASSERT_EQ(f26->F26Combo->count(), File(26).MaxRows);
    EXPECT_EQ(f26->F26Combo->itemText(0), QStringLiteral("ANNA"));
    EXPECT_EQ(f26->F26Combo->itemText(1), QStringLiteral("PETR"));
    EXPECT_EQ(f26->F26Combo->itemText(2), platform::ToQ(File(6).GetColumn(0)->Caption + " 3"));
    EXPECT_EQ(f26->F26Combo->currentIndex(), 0);
    // "1" is 0001: the fourth switch of every digit.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f26->F26ListView->item(i)->checkState(), i % 4 == 3 ? Qt::Checked : Qt::Unchecked) << i;

    // Clerk 6 is past the three records, so all 56 items show unticked and nothing is written yet.
    f26->F26Combo->setCurrentIndex(5);
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(f26->F26ListView->item(i)->checkState(), Qt::Unchecked) << "clerk 6 has no record yet";
    EXPECT_EQ(File(26).RowCount(), 3);
    EXPECT_FALSE(set->Modified);
    f26->F26ListView->item(0)->setCheckState(Qt::Checked);
    f26->F26ListView->item(3)->setCheckState(Qt::Checked);
    // The first tick adds the missing records 4 to 6, with records 4 and 5 filled with zeros.
    ASSERT_EQ(File(26).RowCount(), 6);
    EXPECT_EQ(Cell(26, 3, 1), "33333333333333");
    EXPECT_EQ(Cell(26, 4, 1), "00000000000000");
    EXPECT_EQ(Cell(26, 5, 1), "00000000000000");
    // Items 0 and 3 are the first and fourth switches of the first digit, 1000 and 0001, so it
    // becomes 1001 = 9.
    EXPECT_EQ(Cell(26, 6, 1), "90000000000000");
    EXPECT_TRUE(set->Modified);

    // The all button sets every switch of the chosen clerk, and the none button clears them.
    f26->F26VseButton->click();
    EXPECT_EQ(Cell(26, 6, 1), "FFFFFFFFFFFFFF");
    EXPECT_EQ(f26->F26ListView->item(55)->checkState(), Qt::Checked);
    f26->F26NicButton->click();
    EXPECT_EQ(Cell(26, 6, 1), "00000000000000");
    EXPECT_EQ(f26->F26ListView->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f26->F26Combo->currentIndex(), 5) << "the clerk stays chosen";
    EXPECT_EQ(f26->F26VseButton->text(), Ui(863));
}

// --- File 27 --------------------------------------------------------------------------------

TEST_F(NetPages, File27EntersASequenceOnTheKeypad)
{
    File(27).ClearRows();
    f27->Fill();
    for (QLabel *data : f27->DataLabels)
        EXPECT_TRUE(data->text().isEmpty());
    // The keypad stays hidden until a sequence button is pressed.
    EXPECT_FALSE(f27->F27Klavesy->isVisibleTo(f27.get()));
    f27->Keys[1]->click(); // no sequence chosen: nothing happens
    EXPECT_EQ(File(27).RowCount(), 0);
    EXPECT_FALSE(set->Modified);

    // Pressing a sequence button adds record 1 when it is missing, opens the keypad and marks the
    // set modified.
    f27->Buttons[1]->click();
    ASSERT_EQ(File(27).RowCount(), 1);
    EXPECT_EQ(Cell(27, 1, 0), "1");
    EXPECT_TRUE(f27->F27Klavesy->isVisibleTo(f27.get()));
    EXPECT_TRUE(set->Modified);
    // The sequence being entered is highlighted, and the others keep the button colour.
    const QPalette entering = f27->DataPanels[1]->palette();
    EXPECT_EQ(entering.color(QPalette::Window), f27->palette().color(QPalette::Highlight));
    EXPECT_EQ(entering.color(QPalette::WindowText), f27->palette().color(QPalette::HighlightedText));
    EXPECT_EQ(f27->DataPanels[0]->palette().color(QPalette::Window), f27->palette().color(QPalette::Button));

    // Each key writes its own hex digit into the sequence's 16 places, which for sequence 1 are
    // places 16 to 31.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14})
        f27->Keys[static_cast<size_t>(k)]->click();
    // After fifteen keys the sixteenth place holds F and the keypad closes, and the other
    // sequences keep their zeros.
    EXPECT_EQ(Cell(27, 1, 1), std::string(16, '0') + "1234567890ABCDEF" + std::string(32, '0'));
    EXPECT_FALSE(f27->F27Klavesy->isVisibleTo(f27.get()));
    EXPECT_EQ(f27->DataLabels[1]->text(),
              QString::fromUtf8("1 2 3 4 5 6 7 8 9 0 NAHORU DOLŮ POKLADNA OŘEZ BEZPRODEJ KONEC "));
    EXPECT_EQ(f27->DataPanels[1]->palette().color(QPalette::Window), f27->palette().color(QPalette::Button));

    // While entering, the label shows what was entered so far; F ends the entry.
    f27->Buttons[3]->click();
    f27->Keys[12]->click();
    EXPECT_EQ(f27->DataLabels[3]->text(), Ui(855) + QStringLiteral(" "));
    // Key 15 writes F, which ends the entry, and the rest of the sequence stays zero.
    f27->Keys[15]->click();
    EXPECT_FALSE(f27->F27Klavesy->isVisibleTo(f27.get()));
    EXPECT_EQ(Cell(27, 1, 1).substr(48), "CF" + std::string(14, '0'));
    f27->Keys[7]->click();
    EXPECT_EQ(Cell(27, 1, 1).substr(48), "CF" + std::string(14, '0')) << "after the end a key writes nothing";

    // Cleared so that the default button's own change can be seen.
    set->Modified = false;
    // The default button resets all 64 places to zero.
    f27->VychoziButton->click();
    EXPECT_EQ(Cell(27, 1, 1), std::string(64, '0'));
    EXPECT_TRUE(set->Modified);
    EXPECT_EQ(f27->VychoziButton->text(), Ui(862));
    EXPECT_EQ(f27->Keys[10]->text(), Ui(847));
}

// --- Every handler: filling writes nothing, a change always does ---------------------------

TEST_F(NetPages, ChangesWhileFillingWriteNothing)
{
    SetRecords(21, {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "0", "80"}});
    SetRecords(26, {{"00000000000000"}});
    // Each file gets one record, so every handler below has something to write to.
    SetRecords(27, {{std::string(64, '0')}});
    struct Handler {
        const char *name;
        std::function<void()> change;
    };
    const Handler handlers[] = {
        {"F211EditChange", [&] { f21->Edits[0]->setText(QStringLiteral("9.9.9.9")); }},
        {"F214EditChange", [&] { f21->Edits[3]->setText(QStringLiteral("81")); }},
        {"F26ListViewClick", [&] { f26->F26ListView->item(2)->setCheckState(Qt::Checked); }},
        {"F26VseButtonClick", [&] { f26->F26VseButton->click(); }},
        {"F27Button1Click", [&] { f27->Buttons[0]->click(); }},
        {"F27VychoziButtonClick", [&] { f27->VychoziButton->click(); }},
    };
    for (const Handler &h : handlers) {
        // Refilling restores the controls from the unchanged records, so the change below is a
        // real change again.
        for (SysFlagPage *page : std::initializer_list<SysFlagPage *>{f21.get(), f26.get(), f27.get()})
            page->Fill();
        EXPECT_FALSE(set->Modified) << h.name << ": filling";
        {
            // While the scope holds the guard, the handler must write nothing.
            PageFilling::Scope scope(filling);
            h.change();
        }
        EXPECT_FALSE(set->Modified) << h.name << ": changed while filling";
        for (SysFlagPage *page : std::initializer_list<SysFlagPage *>{f21.get(), f26.get(), f27.get()})
            page->Fill();
        // The same change without the guard must always mark the set modified.
        h.change();
        EXPECT_TRUE(set->Modified) << h.name << ": a change";
        // Reset so the next handler starts from an unmodified set.
        set->Modified = false;
    }
}

TEST_F(NetPages, EachBindingTableNamesOnlyControlsOfItsPage)
{
    // An empty result means every control named in the page's language table exists on that page.
    EXPECT_TRUE(widgets::MissingControls(*f21, F21Page::LanguageTexts()).empty());
    EXPECT_TRUE(widgets::MissingControls(*f26, F26Page::LanguageTexts()).empty());
    EXPECT_TRUE(widgets::MissingControls(*f27, F27Page::LanguageTexts()).empty());
    EXPECT_EQ(f21->F21Group->title(), Ui(1057));
    EXPECT_EQ(f21->F21InitButton->text(), Ui(1062));
    // File 21 and file 26 carry a default button that is never shown on their pages.
    EXPECT_FALSE(f21->VychoziButton->isVisibleTo(f21.get()));
    EXPECT_FALSE(f26->VychoziButton->isVisibleTo(f26.get()));
}

} // namespace
