/*
 * Tests the register file set TSoubory: what a newly built set holds, how ApplyModel adds, drops
 * and reshapes files for a named model, and how ApplyModelKeyFunctions then adjusts feature flags,
 * key functions, fiscal limits, option switches and S-register texts. Most tests build a set
 * through ModelSet, which runs the two steps in that order. The fixture installs a fresh in-memory
 * string table for each test, so Text can give localized ids a known value. Further tests cover
 * the named and journal copies, edit rights, flash lines, keyed help texts, separator checks,
 * stock cards, caption lookups and the journal-name view over the copies.
 */
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/files/RegisterFileTable.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds a set that holds the given rights, sets the model name and fiscal flag, then runs
// ApplyModel before ApplyModelKeyFunctions. The fiscal test below shows the second step must be
// run again whenever Fiscal changes.
std::unique_ptr<TSoubory> ModelSet(const std::string &model, bool fiscal = false,
                                  TSoubory::EditRight rights = {})
{
    auto set = std::make_unique<TSoubory>(std::move(rights));
    set->ModelName = model;
    set->Fiscal = fiscal;
    set->ApplyModel();
    set->ApplyModelKeyFunctions();
    return set;
}

// Joins the ColumnNotation of each column with single spaces into strings such as "I2 T18 B2k1",
// which the tests compare whole. A change to any column's type, width, text kind or decimal export
// therefore shows up as a mismatch.
std::string Layout(const TSoubor &file)
{
    std::string text;
    for (int c = 0; c < file.ColumnCount(); ++c) {
        const TSloupec &column = *file.GetColumn(c);
        text += (c ? " " : "") +
                ColumnNotation({column.Type, column.Width, column.TextKind, column.DecimalExport});
    }
    return text;
}

// Puts UI strings of the current test language into a table of their own.
class TSouboryTest : public ::testing::Test {
protected:
    // Text adds this same 27000 to each id, so the two numbers must change together.
    LanguageScope m_language{27000};
    void SetUp() override
    {
        // A new table for each test keeps strings set by one test out of the next; TearDown
        // detaches it by passing nullptr.
        m_table = std::make_shared<TsvStringTable>();
        SetStringTable(m_table);
    }
    void TearDown() override
    {
        SetStringTable(nullptr);
    }
    // Stores the literal under 27000 + id after passing it through Cp, the same conversion the
    // expected names use.
    void Text(int id, const char *utf8) { m_table->Set(27000 + id, Cp(utf8)); }

    std::shared_ptr<TsvStringTable> m_table;
};

} // namespace

// Checks a set built by the default constructor with no model applied: every file of
// RegisterFileTable exists and the defaults hold.
TEST_F(TSouboryTest, NewSetBeforeAnyModel)
{
    TSoubory set;
    EXPECT_EQ(set.Separator, '|');
    EXPECT_FALSE(set.Modified);
    EXPECT_FALSE(set.Meridan);
    EXPECT_EQ(set.LogoWidth, 0);
    EXPECT_EQ(set.TotalRecordCount(), 0) << "the new-PLU copy holds a row but does not count";
    EXPECT_EQ(set.NamedCopy(TSoubory::CopyNewPlu)->RowCount(), 1);
    EXPECT_EQ(set.Files().size(), RegisterFileTable().size());
    ASSERT_NE(set.GetSoubor(28), nullptr);
    // Numbers the table lacks, along with -1 and 100, give nullptr rather than failing.
    for (int number : {0, 22, 29, 34, 45, 63, 86, 93, 99, 100, -1})
        EXPECT_EQ(set.GetSoubor(number), nullptr) << number;
    EXPECT_TRUE(set.GoodsGroupNames.empty());
    EXPECT_TRUE(set.MainGroupNames.empty());
    EXPECT_EQ(set.GridTexts.size(), 56u);
    EXPECT_EQ(set.Keyboard, nullptr);
    EXPECT_TRUE(set.KeyDesigns.empty());

    // Flags and layouts that the table and the constructor give.
    const TSoubor &clerks = *set.GetSoubor(6);
    EXPECT_EQ(Layout(clerks), "I2 T18 B2k1 B1 B2 B1 H1 H1");
    ASSERT_TRUE(clerks.OptionSwitches);
    EXPECT_EQ(clerks.OptionSwitches->RowCount(), 2);
    EXPECT_EQ(Layout(*set.GetSoubor(89)), "I2 H1x B7");
    // Pairs of file number and the row count of that file's option switches in the default set.
    for (const auto &[number, rows] : std::vector<std::pair<int, int>>{{8, 1}, {13, 14}, {18, 2}, {19, 3}}) {
        ASSERT_TRUE(set.GetSoubor(number)->OptionSwitches) << number;
        EXPECT_EQ(set.GetSoubor(number)->OptionSwitches->RowCount(), rows) << number;
    }
    const TSoubor &plu = *set.GetSoubor(3);
    EXPECT_TRUE(plu.Editable && plu.Numbered && plu.PluFile);
    EXPECT_FALSE(plu.SystemTable || plu.RequiredRows || plu.EnquiryFirst);
    EXPECT_EQ(plu.KeyColumn, 1);
    // 47 bytes for the default PLU columns; a model that adds a sixteenth column raises this to
    // 51, as the next test shows.
    EXPECT_EQ(plu.Interpreter->RecordSize(), 47);
    const TSoubor &messages = *set.GetSoubor(24);
    EXPECT_TRUE(messages.SystemTable && messages.RequiredRows && messages.Editable && messages.EnquiryFirst);
    const TSoubor &financial = *set.GetSoubor(70);
    EXPECT_FALSE(financial.Editable || financial.Numbered);
    // The financial report file is not editable, keeps three fixed columns and reads its records
    // with the Report70 interpreter.
    EXPECT_EQ(financial.FixedColumns, 3);
    EXPECT_EQ(InterpreterKindOf(*financial.Interpreter), InterpreterKind::Report70);
    EXPECT_EQ(financial.Interpreter->RecordSize(), 49);
    EXPECT_EQ(set.GetSoubor(1)->Name, "Departments (01)");
    // A localized name is compared in its converted form, so the expectation goes through Cp as
    // well.
    EXPECT_EQ(set.GetSoubor(25)->Name, Cp("Dlouhé názvy PLU (25)"));
}

TEST_F(TSouboryTest, FilesOfHandPickedModels)
{
    // Each case gives the model name, the files that model must lack, the files it must have, and
    // its expected LogoWidth and PortCount.
    const struct {
        const char *model;
        std::vector<int> absent;
        std::vector<int> present;
        int logo, ports;
    } cases[] = {
        {"ECR 21T", {7, 17, 19, 21, 24, 28, 33, 40, 41, 42, 43, 64, 68, 81, 82}, {26, 27, 44, 92}, 384, 2},
        {"ECR 903F", {21, 24, 28, 68}, {26, 27, 44, 64}, 576, 5},
        {"ECR 707T/707TF", {28, 64}, {21, 24, 68, 44}, 288, 6},
        {"KX-620/622", {7, 17, 19, 21, 26, 28, 33, 42, 43, 64, 68, 81, 82}, {24, 27, 40, 41, 44}, 192, 2},
        {"KX-2730F", {21, 28, 44, 64, 68}, {24, 26}, 0, 5},
        {"ECR 815", {21, 24, 26, 27, 28, 44, 64, 68}, {7, 33}, 0, 5},
        {"ecr 21t", {21, 24, 28, 44, 64, 68}, {7, 17, 26, 27}, 0, 5}, // no model: the name is exact
    };
    // The lowercase name matches no model, which shows that the model lookup is case-sensitive.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        const auto set = ModelSet(c.model);
        for (int n : c.absent)
            EXPECT_EQ(set->GetSoubor(n), nullptr) << n;
        for (int n : c.present)
            EXPECT_NE(set->GetSoubor(n), nullptr) << n;
        EXPECT_EQ(set->LogoWidth, c.logo);
        EXPECT_EQ(set->PortCount, c.ports);
    }

    const auto ecr21 = ModelSet("ECR 21T");
    for (int n : {31, 32}) {
        // Text kind 3 limits the text column of files 31 and 32 to 32 characters.
        EXPECT_EQ(ecr21->GetSoubor(n)->GetColumn(1)->TextKind, 3);
        EXPECT_EQ(ecr21->GetSoubor(n)->GetColumn(1)->TextWidth(false), 32)
            << "texts limited to 32 characters";
    }

    const auto ecr903 = ModelSet("ECR 903F");
    const TSoubor &plu = *ecr903->GetSoubor(3);
    // This model adds a sixteenth decimal column of width 4, shown as 9 characters, and the PLU
    // record grows from 47 to 51 bytes.
    ASSERT_EQ(plu.ColumnCount(), 16);
    EXPECT_EQ(plu.GetColumn(15)->Type, TSloupec::TypeDecimal);
    EXPECT_EQ(plu.GetColumn(15)->Width, 4);
    EXPECT_EQ(plu.GetColumn(15)->TextWidth(false), 9);
    EXPECT_EQ(plu.Interpreter->RecordSize(), 51);
    EXPECT_EQ(Layout(*ecr903->GetSoubor(72)), "I2 I2 T5 B7 B4 B4 B1 B4");
    EXPECT_EQ(InterpreterKindOf(*ecr903->GetSoubor(72)->Interpreter), InterpreterKind::Report72a);
    // Both PLU copies follow the model's PLU layout, including the decimal column.
    for (int copy : {TSoubory::CopyNewPlu, TSoubory::CopyJournalPlu}) {
        const TSoubor &c = *ecr903->NamedCopy(copy);
        EXPECT_EQ(Layout(c), "I2 B7 T18 B4 B4 B1 B1 B1 B1 B1 B1 B1 B1 B1 B1 D4") << copy;
    }
    ASSERT_EQ(ecr903->NamedCopy(TSoubory::CopyNewPlu)->RowCount(), 1);
    // The one template row of the new-PLU copy fills the decimal column with its default "0.000".
    EXPECT_EQ(ecr903->NamedCopy(TSoubory::CopyNewPlu)->Row(0).GetCell(15), "0.000");

    const auto ecr707 = ModelSet("ECR 707T/707TF");
    EXPECT_EQ(Layout(*ecr707->GetSoubor(42)), "I2 T32");
    EXPECT_EQ(ecr707->GetSoubor(24)->MaxRows, 57);
    EXPECT_EQ(InterpreterKindOf(*ecr707->GetSoubor(70)->Interpreter), InterpreterKind::Report70ECR22);
    EXPECT_EQ(InterpreterKindOf(*ecr707->GetSoubor(71)->Interpreter), InterpreterKind::Report70ECR22);
    // The clerks file gains a ninth H1 column and a third switch row. Its journal copy follows the
    // layout but carries no option switches.
    EXPECT_EQ(Layout(*ecr707->GetSoubor(6)), "I2 T18 B2k1 B1 B2 B1 H1 H1 H1");
    EXPECT_EQ(ecr707->GetSoubor(6)->OptionSwitches->RowCount(), 3);
    EXPECT_EQ(Layout(*ecr707->NamedCopy(TSoubory::CopyJournalClerks)), "I2 T18 B2k1 B1 B2 B1 H1 H1 H1");
    EXPECT_FALSE(ecr707->NamedCopy(TSoubory::CopyJournalClerks)->OptionSwitches);

    const auto kx620 = ModelSet("KX-620/622");
    EXPECT_TRUE(kx620->Meridan);
    EXPECT_EQ(kx620->GetSoubor(20)->MaxRows, 60);
    EXPECT_EQ(kx620->GetSoubor(24)->MaxRows, 151);
    EXPECT_EQ(InterpreterKindOf(*kx620->GetSoubor(70)->Interpreter), InterpreterKind::Report70);

    // An unknown model name leaves Meridan off, LineWidth at 0 and text kind 0 on file 31.
    const auto other = ModelSet("ECR 999");
    EXPECT_FALSE(other->Meridan);
    EXPECT_EQ(other->LineWidth, 0);
    EXPECT_EQ(other->GetSoubor(31)->GetColumn(1)->TextKind, 0) << "full 48 bytes";
}

TEST_F(TSouboryTest, CommandBytesByBrandAndFiscalFlag)
{
    // Each case gives model, fiscal flag and the three command bytes expected. The fiscal flag
    // changes two of the bytes for the first model only. The unknown fiscal model gets the same
    // bytes as the first model does when fiscal.
    const struct {
        const char *model;
        bool fiscal;
        std::uint8_t enq, dtx, drq;
    } cases[] = {
        {"ECR 512T/512TF", false, 0xE9, 0xD0, 0xD9}, {"ECR 512T/512TF", true, 0xE9, 0xD3, 0xD7},
        {"KX-2730F", false, 0xE8, 0xD2, 0xD8},       {"KX-2730F", true, 0xE8, 0xD2, 0xD8},
        {"ECR 999", true, 0xE9, 0xD3, 0xD7},
    };
    for (const auto &c : cases) {
        const auto set = ModelSet(c.model, c.fiscal);
        EXPECT_EQ(set->EnqCode(), c.enq) << c.model << c.fiscal;
        EXPECT_EQ(set->DtxCode(), c.dtx) << c.model << c.fiscal;
        EXPECT_EQ(set->DrqCode(), c.drq) << c.model << c.fiscal;
    }
}

TEST_F(TSouboryTest, ResetCommands)
{
    TSoubory set;
    // Reset commands are numbered by their index. Each is a one-row, one-column "I2" file with
    // 4-byte records, flagged as reset and numbered but not editable.
    for (int i = 0; i < TSoubory::ResetCommandCount; ++i) {
        const TSoubor *reset = set.ResetCommand(i);
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->Number, i);
        EXPECT_TRUE(reset->ResetFlag && reset->Numbered);
        EXPECT_FALSE(reset->Editable);
        EXPECT_EQ(reset->MaxRows, 1);
        EXPECT_EQ(reset->FixedColumns, 1);
        EXPECT_EQ(Layout(*reset), "I2");
        EXPECT_EQ(reset->Interpreter->RecordSize(), 4);
    }
    // Indexes outside the reset range, above or below, give nullptr.
    EXPECT_EQ(set.ResetCommand(19), nullptr);
    EXPECT_EQ(set.ResetCommand(-1), nullptr);
}

TEST_F(TSouboryTest, NamedCopiesCarryTheNumbersOfTheirFiles)
{
    // Strings 222 to 225 and 430 to 433 name the copies. Copy 4 gets none, so its expected name is
    // empty.
    Text(222, "New PLU");
    Text(223, "PLU for journale");
    Text(224, "Link PLU for journale");
    Text(225, "VAT for journale");
    Text(430, "Departments for journale");
    Text(431, "Clerk for journale");
    Text(432, "Tender for journale");
    Text(433, "FC key for journale");
    TSoubory set;
    // Each case gives a named copy's index, the number of the file it copies, and the name it must
    // carry.
    const struct {
        int copy;
        int number;
        const char *name;
    } cases[] = {{1, 3, "New PLU"},
                 // Every copy the journal read lists has a name, or its summary lists ", , ,".
                 {2, 1, "Departments for journale"},
                 {3, 3, "PLU for journale"},
                 {4, 25, ""},
                 {5, 4, "Link PLU for journale"},
                 {6, 6, "Clerk for journale"},
                 {7, 8, "Tender for journale"},
                 {8, 16, "FC key for journale"},
                 {9, 30, "VAT for journale"}};
    for (const auto &c : cases) {
        const TSoubor *copy = set.NamedCopy(c.copy);
        ASSERT_NE(copy, nullptr) << c.copy;
        EXPECT_EQ(copy->Number, c.number) << c.copy;
        EXPECT_EQ(copy->Name, c.name) << c.copy;
        EXPECT_NE(copy, set.GetSoubor(c.number)) << "a copy is an object of its own";
        EXPECT_FALSE(copy->OptionSwitches) << c.copy;
        // Copies 1 and 3 are the PLU copies, whose layouts are checked on their own below.
        if (c.copy != 1 && c.copy != 3) {
            EXPECT_EQ(Layout(*copy), Layout(*set.GetSoubor(c.number))) << c.copy;
        }
    }
    // JournalCopy is looked up by file number and returns the same object as NamedCopy for file 3.
    // A number with no journal copy, such as 2, gives nullptr.
    for (int number : {1, 3, 25, 4, 6, 8, 16, 30})
        EXPECT_EQ(set.JournalCopy(number)->Number, number);
    EXPECT_EQ(set.JournalCopy(3), set.NamedCopy(TSoubory::CopyJournalPlu));
    EXPECT_EQ(set.JournalCopy(2), nullptr);
    // Named copies exist only for indexes 1 to 9; 0 and 10 give nullptr.
    EXPECT_EQ(set.NamedCopy(0), nullptr);
    EXPECT_EQ(set.NamedCopy(10), nullptr);

    const TSoubor &newPlu = *set.NamedCopy(TSoubory::CopyNewPlu);
    const TSoubor &journalPlu = *set.NamedCopy(TSoubory::CopyJournalPlu);
    EXPECT_EQ(Layout(newPlu), "I2 B7 T18 B4 B4 B1 B1 B1 B1 B1 B1 B1 B1 B1 B1");
    EXPECT_EQ(newPlu.MaxRows, 1);
    // The journal PLU copy allows 30000 rows and starts empty; the new-PLU copy allows a single
    // row.
    EXPECT_EQ(journalPlu.MaxRows, 30000);
    EXPECT_EQ(newPlu.KeyColumn, 1);
    EXPECT_TRUE(journalPlu.PluFile);
    EXPECT_EQ(journalPlu.RowCount(), 0);
}

// Rows added before any model are padded when the model adds columns. A second ApplyModel with the
// same model changes nothing further.
TEST_F(TSouboryTest, ApplyModelTwiceAddsNothingAndExtendsRows)
{
    TSoubory set;
    set.GetSoubor(3)->AddRow(-1, "1|123|Rohlik|");
    set.GetSoubor(6)->AddRow(-1, "1|Eva|");
    TSoubor *clerks = set.GetSoubor(6);
    set.ModelName = "ECR 903F";
    set.ApplyModel();
    // A file that only stays or grows keeps its object, so pointers taken before ApplyModel stay
    // valid for it.
    EXPECT_EQ(set.GetSoubor(6), clerks) << "a file that only stays or grows keeps its object";
    set.ApplyModel();
    const TSoubor &plu = *set.GetSoubor(3);
    ASSERT_EQ(plu.ColumnCount(), 16);
    ASSERT_EQ(plu.Row(0).CellCount(), 16);
    // The three cells "1|123|Rohlik|" are padded with each added column's default, up to "0.000"
    // for the D4 column, giving 16 cells.
    EXPECT_EQ(plu.Row(0).GetText(), "1|123|Rohlik|0|0|0|0|0|0|0|0|0|0|0|00|0.000|");
    EXPECT_EQ(set.GetSoubor(72)->ColumnCount(), 8);
    EXPECT_EQ(set.NamedCopy(TSoubory::CopyNewPlu)->ColumnCount(), 16);
    EXPECT_EQ(set.NamedCopy(TSoubory::CopyNewPlu)->RowCount(), 1);

    set.ModelName = "ECR 707T/707TF";
    set.ApplyModel();
    set.ApplyModel();
    EXPECT_EQ(set.GetSoubor(6)->ColumnCount(), 9);
    // The clerk row "1|Eva|" is padded to the nine columns of the new model.
    EXPECT_EQ(set.GetSoubor(6)->Row(0).GetText(), "1|Eva|0|0|0|0|00|00|00|");
    EXPECT_EQ(set.NamedCopy(TSoubory::CopyJournalClerks)->ColumnCount(), 9);
}

// Moving from a 16-column PLU model to a 15-column one drops the last cell, 12.500, and rebuilds
// the interpreter for the narrower record.
TEST_F(TSouboryTest, ApplyingAnotherModelReshapesAndKeepsRows)
{
    auto set = ModelSet("ECR 903F");
    set->GetSoubor(3)->AddRow(-1, "1|123|Rohlik|0|0|0|0|0|0|0|0|0|0|0|00|12.500|");
    set->ModelName = "ECR 707T/707TF";
    set->ApplyModel();
    const TSoubor &plu = *set->GetSoubor(3);
    EXPECT_EQ(plu.ColumnCount(), 15);
    EXPECT_EQ(plu.Row(0).GetText(), "1|123|Rohlik|0|0|0|0|0|0|0|0|0|0|0|00|");
    EXPECT_EQ(plu.Interpreter->RecordSize(), 47) << "the interpreter follows the new columns";
    EXPECT_EQ(set->NamedCopy(TSoubory::CopyNewPlu)->Row(0).CellCount(), 15);
    EXPECT_EQ(InterpreterKindOf(*set->GetSoubor(72)->Interpreter), InterpreterKind::Report72);
    // File 21, absent under the first model, is built again, while file 64, which the new model
    // lacks, is removed.
    ASSERT_NE(set->GetSoubor(21), nullptr) << "a file the model has is made again";
    EXPECT_EQ(set->GetSoubor(64), nullptr);

    // Under the next model the text of file 42 widens from T32 to T48, and its rows and its
    // user-set name stay.
    set->GetSoubor(42)->AddRow(-1, "1|GCP|");
    set->GetSoubor(42)->Name = "Named";
    set->ModelName = "ECR 512T/512TF";
    set->ApplyModel();
    EXPECT_EQ(Layout(*set->GetSoubor(42)), "I2 T48");
    EXPECT_EQ(set->GetSoubor(42)->Row(0).GetText(), "1|GCP|");
    EXPECT_EQ(set->GetSoubor(42)->Name, "Named");
    EXPECT_EQ(set->GetSoubor(31)->GetColumn(1)->TextKind, 2);
}

TEST_F(TSouboryTest, LineNamesSurviveASecondApplyModel)
{
    auto set = ModelSet("ECR 707T/707TF");
    // "01 02 Cash" is read as two numbers and a name, so LineName(1, 2) gives "Cash" before and
    // after the second ApplyModel.
    set->GetSoubor(70)->Interpreter->AddLineName("01 02 Cash");
    set->ApplyModel();
    EXPECT_EQ(set->GetSoubor(70)->Interpreter->LineName(1, 2), "Cash");
}

TEST_F(TSouboryTest, RightsDecideWhichFilesStayEditable)
{
    std::vector<int> asked;
    // Records each file number it is asked about and denies files 3 and 7.
    auto rights = [&asked](int n) {
        asked.push_back(n);
        return n != 3 && n != 7;
    };
    auto set = ModelSet("ECR 21T", false, rights);
    EXPECT_FALSE(set->GetSoubor(3)->Editable);
    EXPECT_TRUE(set->GetSoubor(1)->Editable);
    EXPECT_FALSE(set->GetSoubor(70)->Editable);
    EXPECT_TRUE(set->NamedCopy(TSoubory::CopyNewPlu)->Editable) << "copies are not the user's files";
    // File 70 is not editable in the table, so the rights callback is never asked about it.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 70), 0) << "only editable files are asked about";

    set->ModelName = "ECR 512T/512TF";
    set->ApplyModel();
    ASSERT_NE(set->GetSoubor(7), nullptr);
    // File 7 is absent under the first model. When the new model builds it again, the rights are
    // asked again and deny it.
    EXPECT_FALSE(set->GetSoubor(7)->Editable) << "a file made again is asked again";
    EXPECT_TRUE(set->GetSoubor(17)->Editable);

    // With no rights given, each file's Editable flag matches its entry in the register file
    // table.
    TSoubory everything;
    for (const TSoubor *file : everything.Files())
        EXPECT_EQ(file->Editable, FindRegisterFile(file->Number)->Editable) << file->Number;
}

TEST_F(TSouboryTest, KeyFunctionsFlagsAndFiscalLimits)
{
    // Each case gives a model, the feature flags it sets, the key functions that must remain, and
    // whether file 44 exists.
    const struct {
        const char *model;
        std::vector<int> flags;
        std::vector<int> left; // key functions left of 14, 15, 56, 58, 59, 62, 63, 64
        bool file44;
    } cases[] = {
        {"ECR 511T", {1}, {14, 15, 56, 58, 59, 62, 63, 64}, true},
        {"ECR 22T/24T", {1, 3, 5}, {14, 15, 56, 58, 59, 62, 63, 64}, true},
        {"ECR 904F", {2}, {14, 15, 56, 58, 59, 62, 63, 64}, true},
        {"ECR 708T/708TF", {1, 6}, {14, 15, 56, 58, 59, 62, 63, 64}, true},
        {"KX-2736S", {4}, {14, 15, 56, 58, 59}, true},
        {"KX-2730S", {4}, {14, 15, 56, 58, 59}, false},
        {"KX-2748F", {}, {14, 15, 56, 58, 59, 62, 63, 64}, true},
        {"ECR 841F", {}, {14, 15, 56, 58, 59, 62, 63, 64}, false},
    };
    // The strings "S230" through "S1001" make any caption the feature step swaps in easy to
    // recognize.
    for (int id : {230, 231, 232, 233, 591, 592, 593, 594, 1000, 1001})
        m_table->Set(27000 + id, "S" + std::to_string(id));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        TSoubory set;
        set.ModelName = c.model;
        set.ApplyModel();
        for (int code : {14, 15, 56, 58, 59, 62, 63, 64})
            set.KeyFunctions.AddFromText(std::to_string(code) + ";name;short;");
        set.ApplyModelKeyFunctions();
        // Feature(1) to Feature(6) must be true only for the flags listed in the case.
        for (int flag = 1; flag <= 6; ++flag)
            EXPECT_EQ(set.Feature(flag), std::count(c.flags.begin(), c.flags.end(), flag) == 1) << flag;
        std::vector<int> left;
        for (const auto &f : set.KeyFunctions.Functions)
            left.push_back(f->Code);
        // Some models remove key functions 62, 63 and 64, keeping the others in their original
        // order.
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(set.GetSoubor(44) != nullptr, c.file44);
        const auto name = [&](int code) { return set.KeyFunctions.FindFunction(code)->Caption; };
        const auto shortName = [&](int code) { return set.KeyFunctions.FindFunction(code)->ListText; };
        // Feature 1 renames function 14 from string 230 and the short name of 15 from string 233.
        // Feature 2 does the same for 58 and 59 with strings 591 and 594.
        EXPECT_EQ(name(14), set.Feature(1) ? "S230" : "name");
        EXPECT_EQ(shortName(15), set.Feature(1) ? "S233" : "short");
        EXPECT_EQ(name(58), set.Feature(2) ? "S591" : "name");
        EXPECT_EQ(shortName(59), set.Feature(2) ? "S594" : "short");
        // Function 64 may have been removed, so its caption is checked only when it remains.
        if (set.KeyFunctions.FindFunction(64)) {
            EXPECT_EQ(name(64), set.Feature(3) ? "S1000" : "name");
        }
    }

    // With Fiscal set, rerunning the step makes files 30 and 31 required, raises file 31's row
    // limit from 7 to 8 and removes key function 56.
    auto set = ModelSet("ECR 512T/512TF");
    set->KeyFunctions.AddFromText("56;Fiscal;F;");
    EXPECT_FALSE(set->GetSoubor(30)->RequiredRows);
    EXPECT_EQ(set->GetSoubor(31)->MaxRows, 7);
    set->Fiscal = true;
    set->ApplyModelKeyFunctions();
    EXPECT_TRUE(set->GetSoubor(30)->RequiredRows);
    EXPECT_TRUE(set->GetSoubor(31)->RequiredRows);
    EXPECT_EQ(set->GetSoubor(31)->MaxRows, 8);
    EXPECT_EQ(set->KeyFunctions.FindFunction(56), nullptr);
    set->Fiscal = false;
    set->ApplyModelKeyFunctions();
    // Clearing Fiscal and rerunning brings file 31 back to its limit of 7 and drops the
    // requirement.
    EXPECT_FALSE(set->GetSoubor(31)->RequiredRows) << "run again after the flag changed";
    EXPECT_EQ(set->GetSoubor(31)->MaxRows, 7);
}

TEST_F(TSouboryTest, SRegisterLinesReworded)
{
    // Recognizable texts for the S-register lines the models may replace.
    for (int id : {1003, 1004, 1005, 1006, 1034})
        m_table->Set(27000 + id, "S" + std::to_string(id));
    const struct {
        const char *model;
        int lines;
        std::vector<int> replaced; // index -> id, in order of the indices 12..18
    } cases[] = {
        {"ECR 22T/24T", 19, {0, 0, 0, 1003, 1004, 1005, 1006}},
        {"ECR 22T/24T", 18, {0, 0, 0, 1003, 1004, 1005}}, // index 18 missing: no fault
        {"ECR 22T/24T", 17, {}},
        {"ECR 707T/707TF", 15, {1034, 1004, 1005}},
        {"ECR 707T/707TF", 14, {1034, 1004}},
        {"ECR 707T/707TF", 13, {}},
        {"ECR 512T/512TF", 19, {}},
    };
    // Lines are replaced only when enough lines exist. With 19 lines the first model replaces
    // indices 15 to 18, with 18 only 15 to 17, and with 17 none. The second model replaces 12 to
    // 14, or 12 and 13 when there are 14 lines, and none with 13. The third model replaces
    // nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.lines));
        TSoubory set;
        set.ModelName = c.model;
        set.ApplyModel();
        for (int i = 0; i < c.lines; ++i)
            set.SRegisterTexts.push_back("line" + std::to_string(i));
        set.ApplyModelKeyFunctions();
        ASSERT_EQ(set.SRegisterTexts.size(), static_cast<size_t>(c.lines));
        for (int i = 0; i < c.lines; ++i) {
            // For i below 12 the subtraction wraps, but the i >= 12 test runs first, so k is never
            // used then.
            const size_t k = static_cast<size_t>(i - 12);
            const bool replaced = i >= 12 && k < c.replaced.size() && c.replaced[k] != 0;
            EXPECT_EQ(set.SRegisterTexts[static_cast<size_t>(i)],
                      replaced ? "S" + std::to_string(c.replaced[k]) : "line" + std::to_string(i))
                << i;
        }
    }
}

// Each case maps a file to the option set whose switches it must take under that model.
TEST_F(TSouboryTest, OptionSwitchesOfTheModelVariants)
{
    const struct {
        const char *model;
        std::vector<std::pair<int, int>> fileFromSet;
    } cases[] = {
        {"ECR 22T/24T", {{13, 6}}},
        {"KX-620/622", {{13, 6}, {18, 9}}},
        {"ECR 702T/702TF", {{13, 7}}},
        {"ECR 904F", {{13, 8}}},
        {"KX-2748F", {{6, 10}, {13, 12}, {18, 13}, {19, 14}, {8, 15}}},
        {"ECR 512T/512TF", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        TSoubory set;
        set.ModelName = c.model;
        set.ApplyModel();
        // Every option set gets one switch "set s", and file 13 gets its own switch "own".
        for (int s = 1; s <= TSoubory::OptionSetCount; ++s)
            set.OptionSet(s).AddFromText("11;1;set " + std::to_string(s));
        set.GetSoubor(13)->OptionSwitches->AddFromText("11;1;own");
        // The step replaces a mapped file's switches with those of its set, row count included. A
        // file the model does not map keeps its own.
        set.ApplyModelKeyFunctions();
        const auto &own = set.GetSoubor(13)->OptionSwitches->Switches();
        const auto it =
            std::find_if(c.fileFromSet.begin(), c.fileFromSet.end(), [](auto p) { return p.first == 13; });
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].Caption, it == c.fileFromSet.end() ? "own" : "set " + std::to_string(it->second));
        for (const auto &[file, s] : c.fileFromSet) {
            const TPoklRegistry &switches = *set.GetSoubor(file)->OptionSwitches;
            EXPECT_EQ(switches.RowCount(), set.OptionSet(s).RowCount()) << file;
            ASSERT_EQ(switches.Switches().size(), 1u);
            EXPECT_EQ(switches.Switches()[0].Caption, "set " + std::to_string(s));
        }
    }
    TSoubory set;
    // Default option sets: set 7 holds 16 rows, set 15 holds one, and OptionSetSection(4) gives
    // the section name below.
    EXPECT_EQ(set.OptionSet(7).RowCount(), 16) << "the 70x models have 16 P-registers";
    EXPECT_EQ(set.OptionSet(15).RowCount(), 1);
    EXPECT_EQ(TSoubory::OptionSetSection(4), "~REG06707/708");
}

// SetFlashLine pads the list with empty strings up to its index and ignores a negative index.
// GetFlashLine gives "" for any index out of range.
TEST_F(TSouboryTest, FlashLines)
{
    TSoubory set;
    EXPECT_EQ(set.GetFlashLine(0), "");
    set.SetFlashLine(2, "third");
    EXPECT_EQ(set.FlashLines, (std::vector<std::string>{"", "", "third"}));
    set.SetFlashLine(0, "first");
    EXPECT_EQ(set.GetFlashLine(0), "first");
    EXPECT_EQ(set.GetFlashLine(3), "");
    EXPECT_EQ(set.GetFlashLine(-1), "");
    set.SetFlashLine(-1, "never");
    EXPECT_EQ(set.FlashLines.size(), 3u);
}

// FindKeyedText takes the first line that begins with the key and drops the one character after
// the key, whatever it is. "HL01 Subtotal" gives "Subtotal". For "PS0", "PS01=Discount 1" gives
// "=Discount 1". A line equal to the key gives "", and "HL01 Second" is never reached.
TEST_F(TSouboryTest, KeyedHelpTexts)
{
    TSoubory set;
    set.HelpTexts = {"HL01 Subtotal", "PS01=Discount 1", "PS0", "HL1x", "HL01 Second"};
    const struct {
        const char *key, *text;
    } cases[] = {{"HL01", "Subtotal"},   {"PS01", "Discount 1"}, {"HL1x", ""}, {"MES1", ""},
                 {"PS0", "=Discount 1"}, {"PS", "1=Discount 1"}}; // the first line that begins with the key
    for (const auto &c : cases)
        EXPECT_EQ(set.FindKeyedText(c.key), c.text) << c.key;
}

// With ';' as separator, a '|' in a text would split the row and ';' would split the field; an
// empty text is allowed.
TEST_F(TSouboryTest, CellTextsThatWouldSplitARow)
{
    auto set = ModelSet("ECR 512T/512TF");
    set->Separator = ';';
    const struct {
        const char *text;
        TCellTextFault fault;
    } cases[] = {{"Rohlik", TCellTextFault::None},
                 {"A|B", TCellTextFault::RowSeparator},
                 {"A;B", TCellTextFault::FieldSeparator},
                 {"", TCellTextFault::None}};
    for (const auto &c : cases)
        EXPECT_EQ(set->CheckCellText(c.text), c.fault) << c.text;
    EXPECT_EQ(set->FieldSeparator(), ';');

    // An empty set has no forbidden text. Files 2 and 5 both hold a bad cell, and the finding
    // reports the one in file 2, at row 1, column 1.
    EXPECT_FALSE(set->FindForbiddenCellText());
    set->GetSoubor(1)->AddRow(-1, "1|Pecivo|");
    set->GetSoubor(2)->AddRow(-1, "1|ok|");
    set->GetSoubor(2)->AddRow(-1, "2|ok|");
    set->GetSoubor(2)->Row(1).SetCell(1, "Mleko;Syr");
    set->GetSoubor(5)->AddRow(-1, "1|x|");
    set->GetSoubor(5)->Row(0).SetCell(1, "a|b");
    const auto finding = set->FindForbiddenCellText();
    ASSERT_TRUE(finding);
    EXPECT_EQ(finding->FileNumber, 2);
    EXPECT_EQ(finding->Row, 1);
    EXPECT_EQ(finding->Column, 1);
    EXPECT_EQ(finding->Fault, TCellTextFault::FieldSeparator);
}

// FindCellByKeys matches the first two cells as text, so "03" is not found by key 3. A matched row
// with column 9, out of range, gives "". A null file gives the fallback, and the fallback defaults
// to "".
TEST(FindCellByKeys, FirstMatchingRow)
{
    TSoubor file;
    for (int i = 0; i < 3; ++i)
        file.AddColumn(TSloupec::TypeText, 10);
    file.AddRow(-1, "3|4|first|");
    file.AddRow(-1, "3|4|second|");
    file.AddRow(-1, "03|5|padded|");
    const struct {
        int a, b, column;
        const char *expected;
    } cases[] = {{3, 4, 2, "first"}, {3, 5, 2, "none"}, {3, 4, 9, ""}, {4, 3, 2, "none"}};
    for (const auto &c : cases)
        EXPECT_EQ(FindCellByKeys(&file, c.a, c.b, c.column, "none"), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(FindCellByKeys(nullptr, 3, 4, 2, "0"), "0");
    EXPECT_EQ(FindCellByKeys(&file, 1, 1, 2), "");
}

// An empty list has a maximum card number of 0, and a newly added card has an empty key.
TEST_F(TSouboryTest, StockCards)
{
    TSoubory set;
    EXPECT_EQ(set.MaxSkladKartaNumber(), 0);
    const struct {
        int number;
        const char *key;
    } cards[] = {{4, "beta"}, {12, "Alfa"}, {7, "alfa"}, {2, "Gama"}};
    for (const auto &c : cards) {
        auto card = std::make_unique<TSkladKarta>();
        card->Number = c.number;
        const int index = set.SkladKarty.Add(std::move(card));
        EXPECT_EQ(set.SkladKarty.Key(index), "");
        set.SkladKarty.SetKey(index, c.key);
    }
    EXPECT_EQ(set.MaxSkladKartaNumber(), 12);
    set.SkladKarty.Sort();
    std::vector<int> order;
    for (int i = 0; i < set.SkladKarty.Count(); ++i)
        order.push_back(set.SkladKarty.Card(i).Number);
    // Sorting by key without case gives Alfa(12), alfa(7), beta(4), Gama(2), with the two "alfa"
    // cards in their order of adding.
    EXPECT_EQ(order, (std::vector<int>{12, 7, 4, 2})) << "case ignored, equal keys keep their order";
    // Delete hands the card back to the caller, and the maximum is worked out again from the cards
    // left: 7.
    std::unique_ptr<TSkladKarta> taken = set.SkladKarty.Delete(0);
    EXPECT_EQ(taken->Number, 12);
    EXPECT_EQ(set.SkladKarty.Count(), 3);
    EXPECT_EQ(set.MaxSkladKartaNumber(), 7);
}

// Tender 1 takes string 234 in place of its row text "Hotove", tender 2 its row text, and a
// missing tender gives "".
TEST_F(TSouboryTest, NamesForKeyCaptions)
{
    Text(234, "Pokladna|Hotovost");
    auto set = ModelSet("ECR 512T/512TF");
    set->GetSoubor(8)->AddRow(-1, "1|Hotove|");
    set->GetSoubor(8)->AddRow(-1, "2|Karta|");
    EXPECT_EQ(set->GetTenderName(1), "Pokladna|Hotovost");
    EXPECT_EQ(set->GetTenderName(2), "Karta");
    EXPECT_EQ(set->GetTenderName(3), "");

    TSoubor &kitchen = *set->GetSoubor(40);
    ASSERT_EQ(kitchen.MaxRows, 30);
    kitchen.AddRow(-1, "1|Bez cibule|");
    set->KeyFunctions.KitchenNames = {"Extra 31", "Extra 32"};
    const struct {
        int n;
        const char *name;
    } cooking[] = {{1, "Bez cibule"}, {2, ""},  {30, ""}, {31, "Extra 31"},
                   {32, "Extra 32"},  {33, ""}, {0, ""}};
    // Cooking messages 1 to 30 come from file 40 rows, 31 and 32 from KitchenNames, and any other
    // number gives "".
    for (const auto &c : cooking)
        EXPECT_EQ(set->GetCookingMessageName(c.n), c.name) << c.n;
    EXPECT_EQ(ModelSet("ECR 21T")->GetCookingMessageName(1), "") << "no file 40";

    // RegisterRowName gives nullopt for a missing row and for a file the model lacks.
    EXPECT_EQ(set->RegisterRowName(8, 2), std::optional<std::string>("Karta"));
    EXPECT_EQ(set->RegisterRowName(8, 3), std::nullopt);
    EXPECT_EQ(set->RegisterRowName(64, 1), std::nullopt);

    TSoubor &plu = *set->GetSoubor(3);
    plu.AddRow(-1, "1|0001|Chleba|");
    plu.AddRow(-1, "2|2|Mleko|");
    plu.AddRow(-1, "3|1|Chleba velky|");
    // "0001" and "1" both read as number 1, and the later row wins. FindPLUName instead compares
    // the text as written.
    EXPECT_EQ(set->PLUNameByNumber(1), std::optional<std::string>("Chleba velky")) << "the last row counts";
    EXPECT_EQ(set->PLUNameByNumber(5), std::nullopt);
    EXPECT_EQ(set->FindPLUName("1"), "Chleba velky");
    EXPECT_EQ(set->FindPLUName("0001"), "Chleba") << "compared as text";
    EXPECT_EQ(set->FindPLUName("3"), "");
    plu.Row(1).SetCell(1, "12A");
    // Once a number cell holds "12A", a search by number throws EConvertError instead of skipping
    // that row.
    EXPECT_THROW(set->PLUNameByNumber(7), EConvertError);

    set->KeyDesigns.push_back(std::make_unique<TKlavesaDesign>());
    set->KeyDesigns.back()->Name = "0A011";
    set->KeyDesigns.push_back(std::make_unique<TKlavesaDesign>());
    set->KeyDesigns.back()->Name = "BON";
    // With 1, "0A01" matches the design "0A011"; with 0 it does not, while "BON" matches with 0.
    EXPECT_EQ(set->FindKeyDesign("0A01", 1), set->KeyDesigns[0].get());
    EXPECT_EQ(set->FindKeyDesign("0A01", 0), nullptr);
    EXPECT_EQ(set->FindKeyDesign("BON", 0), set->KeyDesigns[1].get());

    const std::vector<std::string> texts = set->KeyDesignTexts();
    ASSERT_EQ(texts.size(), 2u);
    // Replacing with only the second exported text leaves a single design, named "BON".
    set->ReplaceKeyDesigns({texts[1]});
    ASSERT_EQ(set->KeyDesigns.size(), 1u);
    EXPECT_EQ(set->KeyDesigns[0]->Name, "BON");
}

// Journal names come from the journal copies, not from the main files, so file 1's own row "NOT
// THE COPY" is never seen.
TEST_F(TSouboryTest, JournalNamesComeFromTheCopies)
{
    auto set = ModelSet("ECR 512T/512TF");
    set->JournalCopy(1)->AddRow(-1, "1|CHLEBA|");
    set->JournalCopy(3)->AddRow(-1, "1|123|Rohlik|");
    set->JournalCopy(3)->AddRow(-1, "2|123|Rohlik maly|");
    set->JournalCopy(25)->AddRow(-1, "1|123|Rohlik dlouhy nazev|");
    set->JournalCopy(30)->AddRow(-1, "1|2100|");
    set->GetSoubor(1)->AddRow(-1, "1|NOT THE COPY|");
    set->GetSoubor(24)->AddRow(-1, "1|Hello world|");
    // The descriptive texts cut the message row "Hello world" into consecutive widths 6 and 5,
    // giving "Hello" with kind "N" and "world" with none.
    set->AddPopisText(";Greeting;6;N");
    set->AddPopisText(";Rest;5;");

    const IJournalNames &names = set->JournalNames();
    std::string name, kind;
    EXPECT_TRUE(names.RowName(JournalNameFile::Departments, 1, name));
    EXPECT_EQ(name, "CHLEBA");
    EXPECT_FALSE(names.RowName(JournalNameFile::Departments, 2, name));
    EXPECT_TRUE(names.RowName(JournalNameFile::VatRates, 1, name));
    EXPECT_EQ(name, "2100");
    EXPECT_FALSE(names.RowName(JournalNameFile::Clerks, 1, name)) << "a copy never filled has no rows";
    EXPECT_TRUE(names.PluName(123, name));
    EXPECT_EQ(name, "Rohlik maly");
    EXPECT_FALSE(names.PluName(124, name));
    EXPECT_TRUE(names.LongPluName(123, name));
    EXPECT_EQ(name, "Rohlik dlouhy nazev");
    EXPECT_TRUE(names.DescriptiveText(1, name, kind));
    EXPECT_EQ(name, "world");
    EXPECT_EQ(kind, "");
    EXPECT_TRUE(names.DescriptiveText(0, name, kind));
    EXPECT_EQ(name, "Hello");
    EXPECT_EQ(kind, "N");
    EXPECT_FALSE(names.DescriptiveText(2, name, kind));
    EXPECT_EQ(names.ModelName(), "ECR 512T/512TF");

    // Only the decode asked to use names shows the department name taken from the copy.
    const JournalLines withNames = set->DecodeJournal("01000000001990000101", true);
    EXPECT_NE(withNames.main.find("CHLEBA"), std::string::npos) << withNames.main;
    const JournalLines withoutNames = set->DecodeJournal("01000000001990000101", false);
    EXPECT_EQ(withoutNames.main.find("CHLEBA"), std::string::npos) << withoutNames.main;
}
