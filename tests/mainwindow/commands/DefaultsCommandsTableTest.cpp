// The defaults commands without a window: which file each button loads, what the set and the
// shown file go through, the variant choice and the register clock.

#include "CommandHostFakes.h"

#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/commands/IDefaultsHost.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/text/LangStrings.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers the variant dialog with pick and records what the dialog was given: the row captions,
// the preselected row and how often it was asked. It also records whether closures were held at
// that moment.
struct FakeDefaultsHost : IDefaultsHost {
    FakeFiles files;
    FakeClosures closures;
    FakeMessages messages;
    std::optional<int> pick = 0; // the variant row the user takes; nullopt cancels
    std::vector<std::string> captions;
    int offered = -1; // the row the dialog showed selected
    int variantQuestions = 0;
    int editorsClosed = 0;
    bool heldWhileAsked = false;

    IOpenFileSet &Files() override { return files; }
    IClosureBracket &Closures() override { return closures; }
    IUserMessages &Messages() override { return messages; }
    std::optional<int> ChooseVariant(const std::vector<std::string> &rows, int preselected) override
    {
        ++variantQuestions;
        captions = rows;
        offered = preselected;
        // Taken while the question is open, so a test can show that suspending closures brackets
        // the dialog.
        heldWhileAsked = closures.Held();
        return pick;
    }
    void CloseCellEditor() override { ++editorsClosed; }
};

// A set of the 512T whose first variant ("~DEF512T") holds a section of two records for every
// file a defaults button loads, and whose files hold five records each before.
class DefaultsTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host outlives each rerun of SetUp inside the loops, so its counters and flags are
        // reset by hand.
        host.variantQuestions = 0;
        host.heldWhileAsked = false;
        // A fresh bracket sets both suspended and resumed back to zero.
        host.closures = FakeClosures();
        host.files.showCount = 0;
        host.files.shown = nullptr;
        host.files.set = NewSet("ECR 512T/512TF");
        TSoubory &set = *host.files.set;
        set.DefaultDataLists.clear();
        std::vector<std::string> lines;
        // Each section is "#n", then the record count "2", then two records with "00" in column 1.
        // A load therefore leaves two rows where SetUp put five, which is how the tests detect it.
        for (int number : {11, 12, 13, 14, 18, 19, 20, 23}) {
            lines.push_back("#" + std::to_string(number));
            lines.push_back("2");
            lines.push_back("1|00|");
            lines.push_back("2|00|");
        }
        set.DefaultDataLists.push_back({"~DEF512T", lines});
        // The second variant holds only file 13, with one record whose column 1 is "77".
        set.DefaultDataLists.push_back({"~DEF512TFO", {"#13", "1", "1|77|"}});
        // Files 21 and 26 also get five rows but have no default section. Any file the set lacks
        // is skipped.
        for (int number : {11, 12, 13, 14, 18, 19, 20, 21, 23, 26}) {
            TSoubor *file = set.GetSoubor(number);
            if (file == nullptr)
                continue;
            file->ClearRows();
            for (int r = 1; r <= 5; ++r)
                file->AddRow(-1, std::to_string(r) + "|11|");
        }
        set.Modified = false;
        // A fixed clock, so that file 14's defaults come out as "070305" and "090500", two digits
        // each for year, month and day, then hour, minute and second.
        commands.SetClockForTesting([] { return QDateTime(QDate(2007, 3, 5), QTime(9, 5, 0)); });
    }

    int Rows(int number) { return host.files.set->GetSoubor(number)->RowCount(); }

    // Declared before the host and the commands, so this language is current while they are built.
    LanguageScope m_language{12000};
    FakeDefaultsHost host;
    DefaultsCommands commands{host};
};

// Only 13, 14, 18, 19 and 23 load. Each load leaves two rows, marks the set, redisplays it and
// asks one question. File 11 keeps its five rows although it has a section, as do 26, 27 and 3. In
// every case the number of resumes equals the number of suspends, and closures are held during the
// question exactly when a load happens.
TEST_F(DefaultsTable, EachPageButtonLoadsItsOwnFileOnly)
{
    struct Case {
        int fileNumber;
        bool loads;
    };
    const Case cases[] = {{13, true}, {14, true}, {18, true}, {19, true}, {23, true},
                          {27, false}, {26, false}, {11, false}, {3, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileNumber);
        SetUp();
        ASSERT_NE(host.files.set->GetSoubor(c.fileNumber), nullptr);
        const int before = Rows(c.fileNumber);
        commands.PageVychoziButtonClick(c.fileNumber);
        EXPECT_EQ(Rows(c.fileNumber), c.loads ? 2 : before);
        EXPECT_EQ(host.files.set->Modified, c.loads);
        EXPECT_EQ(host.files.showCount > 0, c.loads) << "shown again after a load";
        EXPECT_EQ(host.variantQuestions, c.loads ? 1 : 0);
        for (int other : {13, 14, 18, 19, 23})
            if (other != c.fileNumber) {
                EXPECT_EQ(Rows(other), 5) << "file " << other << " untouched";
            }
        EXPECT_EQ(host.closures.suspended, host.closures.resumed) << "closures allowed again";
        EXPECT_EQ(host.heldWhileAsked, c.loads) << "no closure starts under the question";
    }
}

// This button works on the shown file, not on a file number. Only 11, 12 and 20 load, and a load
// puts "00" in the first row's column 1.
TEST_F(DefaultsTable, TheTableButtonLoadsOnlyPassCodesRegisterNumberAndPluClerks)
{
    const std::pair<int, bool> cases[] = {{11, true}, {12, true}, {20, true}, {13, false}, {3, false}};
    for (const auto &[number, loads] : cases) {
        SCOPED_TRACE(number);
        SetUp();
        host.files.shown = host.files.set->GetSoubor(number);
        ASSERT_NE(host.files.shown, nullptr);
        const int before = Rows(number);
        commands.VychoziButtonClick();
        if (loads)
            EXPECT_EQ(host.files.shown->Row(0).GetCell(1), "00") << "the default records replaced the file's";
        else
            EXPECT_EQ(Rows(number), before);
        EXPECT_EQ(host.files.set->Modified, loads);
        EXPECT_EQ(host.variantQuestions, loads ? 1 : 0);
    }
    SetUp();
    // With no shown file, the button returns before any question is asked.
    host.files.shown = nullptr;
    commands.VychoziButtonClick();
    EXPECT_EQ(host.variantQuestions, 0) << "no shown file, nothing asked";
}

// Picking row 1 loads the list "~DEF512TFO": file 13 keeps one row, "77", and ModelVariant becomes
// 12. A cancel, or an out-of-range pick such as 7, returns false and keeps the records, although
// the set is still marked and shown once.
TEST_F(DefaultsTable, VariantChoiceSetsTheCodeAndCancelKeepsTheRecords)
{
    // The second row of the 512T's choice is the "O" variant with its code.
    host.pick = 1;
    EXPECT_TRUE(commands.LoadDefaults(13, "#13"));
    EXPECT_EQ(Rows(13), 1);
    EXPECT_EQ(host.files.set->GetSoubor(13)->Row(0).GetCell(1), "77");
    EXPECT_EQ(host.files.set->ModelVariant, 12);
    EXPECT_GE(host.captions.size(), 2u);

    // Cancelled: the records stay, yet the set is marked and shown again as before.
    host.files.set->GetSoubor(13)->AddRow(-1, "2|11|");
    host.files.set->Modified = false;
    host.files.showCount = 0;
    host.pick.reset();
    EXPECT_FALSE(commands.LoadDefaults(13, "#13"));
    EXPECT_EQ(Rows(13), 2);
    EXPECT_TRUE(host.files.set->Modified);
    EXPECT_EQ(host.files.showCount, 1);

    // A row outside the list counts as cancelled.
    host.pick = 7;
    EXPECT_FALSE(commands.LoadDefaults(13, "#13"));
    EXPECT_EQ(Rows(13), 2);

    // Without a set nothing is asked or shown.
    host.files.set.reset();
    host.variantQuestions = 0;
    host.files.showCount = 0;
    EXPECT_FALSE(commands.LoadDefaults(13, "#13"));
    EXPECT_EQ(host.variantQuestions, 0);
    EXPECT_EQ(host.files.showCount, 0);
}

// The defaults button writes both rows from the clock set in SetUp. The current-time button
// overwrites them from the replaced clock, giving "261231" and "235958", and marks the set.
TEST_F(DefaultsTable, ClockOfFile14FromTheCommandsOwnClock)
{
    TSoubor &clock = *host.files.set->GetSoubor(14);
    commands.F14VychoziButtonClick();
    ASSERT_EQ(clock.RowCount(), 2);
    EXPECT_EQ(clock.Row(0).GetCell(1), "070305");
    EXPECT_EQ(clock.Row(1).GetCell(1), "090500");

    commands.SetClockForTesting([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)); });
    host.files.set->Modified = false;
    commands.F14AktCasButtonClick();
    EXPECT_EQ(clock.Row(0).GetCell(1), "261231");
    EXPECT_EQ(clock.Row(1).GetCell(1), "235958");
    EXPECT_TRUE(host.files.set->Modified);

    // An empty file gets a warning naming it and no records.
    clock.ClearRows();
    commands.F14AktCasButtonClick();
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].icon, IUserMessages::Icon::Warning);
    EXPECT_NE(host.messages.shown[0].text.find(clock.Name), std::string::npos);
    EXPECT_EQ(clock.RowCount(), 0);
}

// File 31 is the text table in this set. It closes the cell editor once and marks the set. File 3
// does neither.
TEST_F(DefaultsTable, CentringClosesTheCellEditorFirstAndOnlyForTextTables)
{
    TSoubory &set = *host.files.set;
    for (int number : {31, 3}) {
        SCOPED_TRACE(number);
        host.editorsClosed = 0;
        set.Modified = false;
        host.files.shown = set.GetSoubor(number);
        ASSERT_NE(host.files.shown, nullptr);
        commands.CenterButtonClick();
        const bool text = number == 31;
        EXPECT_EQ(host.editorsClosed, text ? 1 : 0);
        EXPECT_EQ(set.Modified, text);
    }
}

} // namespace

// The variant dialog opens on the set's own variant, or on the model's first one, so that OK
// alone loads a default that fits the register.
TEST(DefaultsVariantChoice, OffersTheSetsOwnVariantElseTheFirst)
{
    struct Case {
        const char *Model;
        int Variant;
        int Offered;
    };
    // The 707T opens on row 1 for variant 19 and on row 0 for 18 or 0. The 512T's 12 opens on row
    // 1, as in the choice test above. An unknown 77 falls back to row 0.
    const Case cases[] = {
        {"ECR 707T/707TF", 18, 0}, {"ECR 707T/707TF", 19, 1}, {"ECR 707T/707TF", 0, 0},
        {"ECR 512T/512TF", 12, 1}, {"ECR 702T/702TF", 77, 0}, {"ECR 841F", 0, 0},
    };
    LanguageScope language{12000};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Model) + " " + std::to_string(c.Variant));
        FakeDefaultsHost host;
        host.files.set = NewSet(c.Model);
        host.files.set->ModelVariant = c.Variant;
        // The dialog cancels, so nothing loads; only the preselected row is checked.
        host.pick.reset();
        DefaultsCommands commands{host};
        commands.KlavVychoziButtonClick();
        ASSERT_EQ(host.variantQuestions, 1);
        EXPECT_EQ(host.offered, c.Offered);
    }
}
