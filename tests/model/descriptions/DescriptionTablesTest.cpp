// The built-in model description tables, read the way every creator of a file set reads
// them, for every register model and every UI language.
#include "model/text/LangStrings.h"
#include "model/files/RegisterFileTable.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnikReport.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <map>
#include <set>

namespace {

struct TableLanguage {
    const char *name;
    int base;
};

const TableLanguage Languages[] = {{"cs", 12000}, {"en", 27000}, {"sk", 39000}, {"de", 51000}};

void PrintTo(const TableLanguage &language, std::ostream *os) { *os << language.name; }

std::string Utf8Text(const std::string &cp1250) { return platform::ToQ(cp1250).toStdString(); }

bool Blank(const std::string &text) { return TrimRightCz(TrimLeftCz(text)).empty(); }

// Every model name, and one name that is no model (it gets the rules of any other name).
std::vector<std::string> AllModelNames()
{
    std::vector<std::string> names = ModelNames();
    names.push_back("ECR 999X");
    return names;
}

// Rows of the option switches of a file, as the register model fixes them.
int ExpectedSwitchRows(const TSoubory &set, int fileNumber)
{
    const ModelDefinition &model = FindModelDefinition(set.ModelName);
    for (const auto &[file, index] : model.SwitchSets)
        if (file == fileNumber)
            return set.OptionSet(index).RowCount();
    switch (fileNumber) {
    case 6: return model.File6Extension ? 3 : 2;
    case 8: return 1;
    case 13: return 14;
    case 18: return 2;
    case 19: return 3;
    default: return 0;
    }
}

void ExpectSwitchesInside(const TPoklRegistry &switches, const std::string &what)
{
    EXPECT_FALSE(switches.Switches().empty()) << what << " has no switches";
    std::set<std::pair<int, int>> seen; // (row and position, on-digit): two captions for one digit confuse
    for (const TPoklRegistr &item : switches.Switches()) {
        const std::string caption = Utf8Text(item.Caption);
        EXPECT_GE(item.Row, 1) << what << ": " << caption;
        EXPECT_LE(item.Row, switches.RowCount()) << what << ": " << caption;
        EXPECT_TRUE(item.Position == 1 || item.Position == 2) << what << ": " << caption;
        EXPECT_NE(item.OnSet, 0) << what << ": " << caption;
        EXPECT_FALSE(Blank(item.Caption)) << what;
        EXPECT_TRUE(seen.insert({item.Row * 10 + item.Position, item.OnSet}).second)
            << what << ": two switches on the same digits: " << caption;
    }
}

class DescriptionTablesTest : public ::testing::TestWithParam<TableLanguage> {
protected:
    void SetUp() override
    {
        SetStringTable(nullptr); // the tables compiled into the program
        m_language.Get().SetBase(GetParam().base);
    }

private:
    LanguageScope m_language;
};

// What every set must show after the tables were read: a name and group for every file,
// a caption for every column, names for the reset commands, switches within their rows.
TEST_P(DescriptionTablesTest, EveryModelGetsNamesCaptionsAndSwitches)
{
    for (const std::string &model : AllModelNames()) {
        for (bool fiscal : {false, true}) {
            SCOPED_TRACE(model + (fiscal ? " fiscal" : ""));
            std::unique_ptr<TSoubory> set;
            ASSERT_NO_THROW(set = NewSet(model, fiscal));

            for (size_t g = 0; g < set->GroupCaptions.size(); ++g)
                EXPECT_FALSE(Blank(set->GroupCaptions[g])) << "group " << g + 1;

            for (const TSoubor *file : set->Files()) {
                const std::string where = "file " + std::to_string(file->Number);
                EXPECT_FALSE(Blank(file->Name)) << where;
                // Only the description sets the group: group 0 means the file was not described.
                EXPECT_TRUE(file->Group >= 1 && file->Group <= 3) << where << " " << Utf8Text(file->Name);
                for (int c = 0; c < file->ColumnCount(); ++c)
                    EXPECT_FALSE(Blank(file->GetColumn(c)->Caption)) << where << " column " << c;

                if (const int rows = ExpectedSwitchRows(*set, file->Number)) {
                    ASSERT_TRUE(file->OptionSwitches) << where;
                    EXPECT_EQ(file->OptionSwitches->RowCount(), rows) << where;
                    ExpectSwitchesInside(*file->OptionSwitches, where);
                } else {
                    EXPECT_FALSE(file->OptionSwitches && !file->OptionSwitches->Switches().empty()) << where;
                }
            }

            for (int i = 0; i < TSoubory::ResetCommandCount; ++i)
                EXPECT_FALSE(Blank(set->ResetCommand(i)->Name)) << "reset " << i;
            EXPECT_FALSE(Blank(set->ResetTitles[0]));
            EXPECT_FALSE(Blank(set->ResetTitles[1]));
        }
    }
}

// The option-switch sets of the model variants hold switches within their own rows, with
// the row counts the models need.
TEST_P(DescriptionTablesTest, OptionSwitchSetsStayWithinTheirRows)
{
    std::unique_ptr<TSoubory> set = NewSet("ECR 707T/707TF", false);
    const std::map<int, int> rows = {{1, 3}, {2, 3}, {3, 3},  {4, 3},   {5, 3},  {6, 14}, {7, 16}, {8, 14},
                                     {9, 2}, {10, 3}, {11, 3}, {12, 14}, {13, 2}, {14, 3}, {15, 1}};
    for (const auto &[index, count] : rows) {
        SCOPED_TRACE(TSoubory::OptionSetSection(index));
        EXPECT_EQ(set->OptionSet(index).RowCount(), count);
        ExpectSwitchesInside(set->OptionSet(index), TSoubory::OptionSetSection(index));
    }
}

// Report line names: the rules cover the lines the report tables show, and a line named
// for some models only is used for those models only.
TEST_P(DescriptionTablesTest, ReportLineNames)
{
    for (const std::string &model : AllModelNames()) {
        SCOPED_TRACE(model);
        std::unique_ptr<TSoubory> set = NewSet(model, false);
        for (int number : {70, 71, 79, 80, 81, 82}) {
            const TSoubor *file = set->GetSoubor(number);
            if (!file)
                continue;
            const auto *report = dynamic_cast<const TTlumocnikReport *>(file->Interpreter.get());
            ASSERT_NE(report, nullptr) << number;
            EXPECT_FALSE(Blank(report->DefaultLineName())) << number;
            EXPECT_GT(report->LineNames().size(), 5u) << number;
        }
        const TSoubor *financial = set->GetSoubor(70);
        ASSERT_NE(financial, nullptr);
        const TTlumocnik &lines = *financial->Interpreter;
        const TTlumocnikReport &report = dynamic_cast<const TTlumocnikReport &>(lines);
        for (auto [x, y] : {std::pair{1, 1}, {1, 2}, {1, 25}, {1, 28}, {3, 20}, {4, 50}, {4, 60}, {4, 76}})
            EXPECT_NE(lines.LineName(x, y), report.DefaultLineName()) << x << "/" << y;
        // The ECR 22T/24T and the 70x registers count free-of-charge sales in line 3/11.
        const bool freeIn311 = model == "ECR 22T/24T" || model == "ECR 707T/707TF" || model == "ECR 708T/708TF" ||
                               model == "ECR 702T/702TF";
        EXPECT_EQ(lines.LineName(3, 11) == lines.LineName(3, 19), freeIn311);

        const TSoubor *clerks = set->GetSoubor(79);
        ASSERT_NE(clerks, nullptr);
        // The clerk rules hold for every clerk: clerk 7 and clerk 99 read the same names.
        EXPECT_EQ(clerks->Interpreter->LineName(7, 12), clerks->Interpreter->LineName(99, 12));
        EXPECT_NE(clerks->Interpreter->LineName(7, 1), clerks->Interpreter->LineName(7, 2));
    }
}

// Key functions: every entry is captioned and listed, function numbers do not repeat and
// do not use the key-code groups of departments, clerks, tenders and the rest; the models
// drop what they lack.
TEST_P(DescriptionTablesTest, KeyFunctionCatalogue)
{
    for (const std::string &model : AllModelNames()) {
        for (bool fiscal : {false, true}) {
            SCOPED_TRACE(model + (fiscal ? " fiscal" : ""));
            std::unique_ptr<TSoubory> set = NewSet(model, fiscal);
            const TKlavFunkce &functions = set->KeyFunctions;
            ASSERT_GT(functions.Functions.size(), 40u);
            std::set<int> codes;
            for (const auto &function : functions.Functions) {
                EXPECT_TRUE(codes.insert(function->Code).second) << "code " << function->Code << " twice";
                EXPECT_TRUE(function->Code >= 1 && function->Code <= 255) << function->Code;
                for (int group : {0x29, 0x2A, 0x2C, 0x31, 0x37})
                    EXPECT_NE(function->Code, group) << "function number of a key-code group";
                EXPECT_FALSE(Blank(function->Caption)) << function->Code;
                EXPECT_FALSE(Blank(function->ListText)) << function->Code;
            }
            for (const std::string *prefix : {&functions.FuncPrefix, &functions.PLUPrefix, &functions.DeptPrefix,
                                              &functions.CookPrefix, &functions.TenderPrefix, &functions.ClerkPrefix,
                                              &functions.GroupPrefix, &functions.BonCaption, &functions.JournalCaption})
                EXPECT_FALSE(Blank(*prefix));
            EXPECT_FALSE(functions.KitchenNames.empty());
            EXPECT_EQ(codes.count(56), fiscal ? 0u : 1u);
            for (int code : {62, 63, 64})
                EXPECT_EQ(codes.count(code), set->Feature(4) ? 0u : 1u) << code;
            // Digits are fixed on every keyboard.
            for (int code = 1; code <= 10; ++code)
                EXPECT_TRUE(functions.FindFunction(code) && functions.FindFunction(code)->Protected) << code;
        }
    }
}

// The keyed lines: every key the program asks for has a text, and the values offered by
// the right-click lists are values the column accepts.
TEST_P(DescriptionTablesTest, KeyedTextsAndOfferedValues)
{
    std::unique_ptr<TSoubory> set = NewSet("ECR 707T/707TF", false);
    std::vector<std::string> keys = {"PLO1", "PLO2", "LPS1", "LPS2", "DPH1", "DPH2"};
    auto numbered = [&](const char *prefix, int count, bool twoDigits) {
        for (int i = 1; i <= count; ++i)
            keys.push_back(prefix + (twoDigits ? ZeroPadInt(i, 2) : std::to_string(i)));
    };
    numbered("HL", 16, true);
    numbered("MES", 8, false);
    numbered("PS", 6, true);
    numbered("PW", 4, true);
    numbered("ZSS", 5, false);
    numbered("PLS", 8, false);
    numbered("OBV", 3, false);
    for (const std::string &key : keys)
        EXPECT_FALSE(Blank(set->FindKeyedText(key))) << key;

    struct Offer {
        const char *prefix;
        int count;
        int file;
        int column;
    };
    for (const Offer &offer : {Offer{"ZSS", 5, 1, 8}, Offer{"PLS", 8, 3, 8}, Offer{"LPS", 2, 4, 7},
                               Offer{"OBV", 3, 6, 5}, Offer{"OBV", 3, 7, 4}, Offer{"DPH", 2, 30, 2}}) {
        const TSloupec *column = set->GetSoubor(offer.file)->GetColumn(offer.column);
        ASSERT_NE(column, nullptr);
        for (int i = 1; i <= offer.count; ++i) {
            const std::string text = set->FindKeyedText(offer.prefix + std::to_string(i));
            const std::string value = text.substr(0, text.find(' '));
            EXPECT_TRUE(column->IsValidValue(value) && !value.empty() &&
                        static_cast<int>(value.size()) <= column->TextWidth(false))
                << offer.prefix << i << " offers \"" << value << "\" for file " << offer.file << " column "
                << offer.column;
        }
    }
}

// Page texts: the lists hold every line the pages read, the file-24 texts fit into the
// rows of file 24, and the file-28 layout fits into file 28.
TEST_P(DescriptionTablesTest, PageTextsAndTextLayouts)
{
    for (const std::string &model : AllModelNames()) {
        for (bool fiscal : {false, true}) {
            SCOPED_TRACE(model + (fiscal ? " fiscal" : ""));
            std::unique_ptr<TSoubory> set = NewSet(model, fiscal);
            EXPECT_GE(set->SRegisterTexts.size(), 34u); // last: the items of position 5, lines 28-33
            EXPECT_GE(set->ComPortTexts.size(), 22u);   // devices from line 21 on
            EXPECT_GE(set->File18Texts.size(), 2u);
            EXPECT_GE(set->JournalTexts.size(), 7u);
            EXPECT_GE(set->PortNames.size(), static_cast<size_t>(set->PortCount));
            EXPECT_EQ(set->GridTexts.size(), 56u);
            for (const std::string &text : set->GridTexts)
                EXPECT_FALSE(Blank(text));

            ASSERT_FALSE(set->PopisTexty.empty());
            if (const TSoubor *messages = set->GetSoubor(24)) {
                const TPopisText &last = set->PopisTexty.back();
                const int lastRow = last.Row + (last.Position - 1 + std::max(last.Length, 1) - 1) / 40;
                EXPECT_LT(lastRow, messages->MaxRows);
                // Writing every default text fills exactly the rows the texts need.
                TSoubor copy;
                copy.AddColumn(TSloupec::TypeBinary, 2);
                copy.AddColumn(TSloupec::TypeText, 40);
                for (const TPopisText &text : set->PopisTexty) {
                    EXPECT_TRUE(text.Kind == "G" || text.Length > 0) << Utf8Text(text.Caption);
                    text.SetText(copy, text.Caption);
                }
                for (const TPopisText &text : set->PopisTexty) {
                    if (text.Kind != "G") {
                        EXPECT_EQ(text.GetText(copy), text.Caption);
                    }
                }
            }
        }
    }

    // File 28 is there only before a model is applied: its layout must fit into it.
    TSoubory set;
    set.LoadDescriptions();
    TSoubor *file28 = set.GetSoubor(28);
    ASSERT_NE(file28, nullptr);
    ASSERT_FALSE(set.Texts28.Entries().empty());
    for (int section = 1; section <= 4; ++section) {
        EXPECT_NE(set.Texts28.SectionEntry(TPopisText28::PrintKind, section), -1) << section;
        EXPECT_NE(set.Texts28.SectionEntry(TPopisText28::DisplayKind, section), -1) << section;
    }
    EXPECT_NO_THROW(set.Text28ToRecords());
    EXPECT_LE(file28->RowCount(), file28->MaxRows);
}

// The reset commands are named after what the register clears when it gets them, in
// every language; no two share a name, since the transfer window shows only the name.
TEST_P(DescriptionTablesTest, ResetNamesAreDistinct)
{
    std::unique_ptr<TSoubory> set = NewSet("ECR 512T/512TF", false);
    std::set<std::string> names;
    for (int i = 0; i < TSoubory::ResetCommandCount; ++i)
        EXPECT_TRUE(names.insert(set->ResetCommand(i)->Name).second) << "reset " << i;
}

// The models that word some key functions and S-register lines their own way keep a
// caption on every one of them: a wording the string table lacks leaves the catalogue's.
TEST(ModelWording, RenamedKeysAndOptionLinesKeepTheirCaptions)
{
    LanguageScope language;
    const struct {
        int code;
        const char *key; // the key's caption as the keyboard shows it
        const char *cs;
        const char *en;
    } keys[] = {
        {14, "0E00", "KÓD|PLU", "PLU|CODE"}, {15, "0F00", "CENA", "PRICE"},   {58, "3A00", "KARTA 1", "CARD 1"},
        {59, "3B00", "KARTA 2", "CARD 2"},   {64, "4000", "ODBĚRA-|TEL", "CLIENT"},
    };
    SetStringTable(nullptr);
    int renamedModels = 0;
    for (const TableLanguage &language : {Languages[0], Languages[1]}) {
        ::Language::Current().SetBase(language.base);
        const bool czech = language.base == Languages[0].base;
        const std::unique_ptr<TSoubory> plain = NewSet("ECR 999X", false); // renames nothing
        for (const std::string &model : ModelNames()) {
            SCOPED_TRACE(std::string(language.name) + " " + model);
            const std::unique_ptr<TSoubory> set = NewSet(model, false);
            std::set<int> renamed;
            if (set->Feature(1))
                renamed.insert({14, 15});
            if (set->Feature(2))
                renamed.insert({58, 59});
            if (set->Feature(3))
                renamed.insert(64);
            renamedModels += !renamed.empty();
            for (const auto &k : keys) {
                if (!renamed.count(k.code))
                    continue;
                const TPopisKlavFunkce *function = set->KeyFunctions.FindFunction(k.code);
                ASSERT_NE(function, nullptr) << k.code;
                EXPECT_EQ(Utf8Text(function->Caption), czech ? k.cs : k.en) << k.code;
                EXPECT_EQ(function->ListText, plain->KeyFunctions.FindFunction(k.code)->ListText) << k.code;
                const std::string shown = set->KeyFunctions.KeyCodeToText(k.key, 0, set.get());
                EXPECT_EQ(shown.rfind(set->KeyFunctions.FuncPrefix, 0), std::string::npos) << k.key << " " << shown;
                EXPECT_FALSE(Blank(shown)) << k.key;
            }
            // The euro-changeover and price-display lines of the file-14 page.
            if (set->Feature(5) || set->Feature(6)) {
                ASSERT_GT(set->SRegisterTexts.size(), 17u);
                for (size_t line = 12; line <= 18; ++line)
                    EXPECT_FALSE(Blank(set->SRegisterTexts[line])) << "line " << line;
            }
        }
    }
    EXPECT_GE(renamedModels, 2 * 10);
}

TEST(ResetNames, SayWhatTheRegisterClears)
{
    LanguageScope language;
    const struct {
        int number;
        const char *cs;
        const char *en;
    } cases[] = {
        {0, "Nulování: programovací oblast", "Reset: programming area"},
        {1, "Nulování: všechny uzávěrky s čítači a celkovou sumou", "Reset: all reports with counters and grand total"},
        {2, "Nulování: všechna PLU", "Reset: all PLU"},
        {3, "Nulování: finanční zpráva - denní", "Reset: financial report day"},
        {4, "Nulování: finanční zpráva - souhrnná", "Reset: financial report period"},
        {5, "Nulování: zbožové skupiny - denní", "Reset: departments day"},
        {6, "Nulování: zbožové skupiny - souhrnná", "Reset: departments period"},
        {7, "Nulování: PLU - denní", "Reset: PLU day"},
        {8, "Nulování: PLU - souhrnná", "Reset: PLU period"},
        {9, "Nulování: obsluha - PLU", "Reset: clerk - PLU"},
        {10, "Nulování: obsluha - denní", "Reset: clerks day"},
        {11, "Nulování: obsluha - souhrnná", "Reset: clerks period"},
        {12, "Nulování: vrchní - denní", "Reset: head waiters day"},
        {13, "Nulování: vrchní - souhrnná", "Reset: head waiters period"},
        {14, "Nulování: hodinová zpráva", "Reset: hourly report"},
        {15, "Nulování: tréninkový režim - denní", "Reset: training day"},
        {16, "Nulování: tréninkový režim - souhrnná", "Reset: training period"},
        {17, "Vymazání elektronického žurnálu", "Clear electronic journal"},
        {18, "Inicializace síťového rozhraní", "Initialise network interface"},
    };
    static_assert(std::size(cases) == TSoubory::ResetCommandCount);
    SetStringTable(nullptr);
    for (const TableLanguage &language : {Languages[0], Languages[1]}) {
        ::Language::Current().SetBase(language.base);
        const bool czech = language.base == Languages[0].base;
        for (const std::string &model : {std::string("ECR 512T/512TF"), std::string("KX-2730F")}) {
            std::unique_ptr<TSoubory> set = NewSet(model, true);
            for (const auto &c : cases)
                EXPECT_EQ(Utf8Text(set->ResetCommand(c.number)->Name), czech ? c.cs : c.en)
                    << language.name << " " << model << " reset " << c.number;
            EXPECT_EQ(Utf8Text(set->ResetTitles[0]), czech ? "Nulování pokladny" : "ECR reset");
            EXPECT_EQ(Utf8Text(set->ResetTitles[1]), czech ? "Nulování uzávěrek" : "Report resets");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DescriptionTablesTest, ::testing::ValuesIn(Languages),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
