// The description reader over small tables put in place of the program's string tables.
#include "model/descriptions/ModelDescriptionReader.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnikReport.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

// Language base the fixture makes current; Text stores a UI string at this base plus its id, so
// Text(230, ...) lands at 27230.
constexpr int English = 27000;
// The description block of the current language, at 29000 here; its count sits at that id and its
// lines follow.
constexpr int LanguageBlock = English + 2000;
// A second block the set also reads; LastSectionWinsAlsoAcrossBlocks shows its sections replace
// those of the language block.
constexpr int CommonBlock = 2000;

// Converts UTF-8 test text through QString to the program's string type, so lines with letters
// such as Č reach the table like any other string.
std::string U(const std::string &utf8)
{
    return platform::FromQ(QString::fromUtf8(utf8.c_str()));
}

// Each test gets a fresh string table installed globally for its run, with English as the current
// language.
class ModelDescriptionTest : public ::testing::Test {
protected:
    // Member initializers run before SetUp, so this scope's language is in place before the table
    // is installed and before any test builds a set.
    LanguageScope m_language{English};
    void SetUp() override
    {
        // A new table per test keeps one test's blocks from showing up in the next.
        m_table = std::make_shared<TsvStringTable>();
        SetStringTable(m_table);
    }
    void TearDown() override
    {
        // Clears the global table so it stops referring to this fixture's table once the test
        // ends.
        SetStringTable(nullptr);
    }
    // A block: its count, then its lines (an empty line stays an empty string).
    void Block(int id, const std::vector<std::string> &lines)
    {
        // The count is stored as plain digits and each line at the ids after it: Block(29000,
        // {"a", "b"}) sets 29000 to "2", 29001 to "a" and 29002 to "b".
        m_table->Set(id, std::to_string(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i)
            m_table->Set(id + 1 + static_cast<int>(i), U(lines[i]));
    }
    void Text(int id, const std::string &text) { m_table->Set(English + id, U(text)); }
    // Shared with the global table, so lines added after SetUp are seen by any set built later in
    // the same test.
    std::shared_ptr<TsvStringTable> m_table;
};

// Keeps only the captions, in registry order, so comparisons ignore the other fields of each
// switch.
std::vector<std::string> Captions(const TPoklRegistry &registry)
{
    std::vector<std::string> captions;
    for (const TPoklRegistr &item : registry.Switches())
        captions.push_back(item.Caption);
    return captions;
}

using Lines = std::vector<std::string>;

} // namespace

TEST_F(ModelDescriptionTest, GroupsFilesColumnsAndHelp)
{
    // A group beyond the set's three is dropped with its line, a file's section gives its name and
    // then one caption per column, and the empty line between Name and Price takes no column,
    // since Price is expected at column 2. File 64 is absent from this model, so its description
    // and its help are read without error and have no effect.
    Block(LanguageBlock, {"lines before the first keyword are ignored",
                          "~SKUPINA 7",
                          "no such group",
                          "~SKUPINA 1",
                          "Programming",
                          "only the first line is the caption",
                          "~SOUBOR 01",
                          "Departments",
                          "No.",
                          "Name",
                          "",
                          "Price",
                          "c3",
                          "c4",
                          "c5",
                          "c6",
                          "c7",
                          "c8",
                          "c9",
                          "beyond the last column",
                          "~SKUPINA 3",
                          "System",
                          "~SOUBOR 31",
                          "Header",
                          "No.",
                          "Text",
                          "~SOUBOR 41",
                          "Order",
                          "No.",
                          "A caption longer than thirty-two characters",
                          "~SOUBOR 64",
                          "Stock, which the model lacks",
                          "No.",
                          "~NAPOVEDA 01",
                          "Help one",
                          "",
                          "Help two",
                          "~NAPOVEDA 64",
                          "ignored"});
    const auto set = NewSet("ECR 707T/707TF");
    // Group 2 stays empty: the only other group keyword names 7, which is out of range.
    EXPECT_EQ(set->GroupCaptions, (std::array<std::string, 3>{"Programming", "", "System"}));
    const TSoubor &departments = *set->GetSoubor(1);
    EXPECT_EQ(departments.Name, "Departments");
    // A file takes the group of the SKUPINA section read before it.
    EXPECT_EQ(departments.Group, 1);
    const char *captions[] = {"No.", "Name", "Price", "c3", "c4", "c5", "c6", "c7", "c8", "c9"};
    // Every column of file 1 is checked against these ten captions, so none of them is expected to
    // show the line after c9.
    for (int c = 0; c < departments.ColumnCount(); ++c)
        EXPECT_EQ(departments.GetColumn(c)->Caption, captions[c]) << c;
    // The empty line of the help section is dropped rather than kept as an empty entry.
    EXPECT_EQ(departments.Descriptions, (Lines{"Help one", "Help two"}));

    const TSoubor &header = *set->GetSoubor(31);
    EXPECT_EQ(header.Group, 3);
    EXPECT_EQ(header.GetColumn(0)->Caption, "No.");
    // Column 1 of file 31 is filled with spaces to 32 characters, 4 letters plus 28 spaces; the
    // next check shows the other side, a longer caption cut to its first 32 characters.
    EXPECT_EQ(header.GetColumn(1)->Caption, "Text" + std::string(28, ' ')) << "padded to the edit width";
    EXPECT_EQ(set->GetSoubor(41)->GetColumn(1)->Caption, "A caption longer than thirty-two");
    // File 2 has no description, so it keeps the caption from the file table and group 0.
    EXPECT_EQ(set->GetSoubor(2)->Name, "Department group (02)")
        << "without a description the table's caption";
    EXPECT_EQ(set->GetSoubor(2)->Group, 0);
}

TEST_F(ModelDescriptionTest, OptionSwitchSections)
{
    // Each switch line holds three semicolon-separated fields and its caption is the third. File
    // 14 has a REGISTRY section yet is expected to get no switch table; REG13702 fills option set
    // 7, and the MRDREGISTRY sections for 8 and 18 fill option sets 15 and 13, for every model in
    // the cases.
    Block(LanguageBlock, {"~REGISTRY 13", "11;1357;Switch A", "12;2;Switch B", "~FISKALREGISTRY 13",
                          "21;1;Fiscal switch", "~REGISTRY 14", "11;1;file 14 has no switches",
                          "~REGISTRY 06", "11;1;Clerk switch", "~REG13702", "11;1;P1", "161;1;P16",
                          "~MRDREGISTRY 8", "11;1;Tender switch", "~MRDREGISTRY 18", "11;1;Report switch"});
    // A fiscal set reads file 13 from FISKALREGISTRY instead of REGISTRY, and the 707 model takes
    // option set 7 for it. Row counts do not follow the number of named switches: two captions,
    // yet 14 rows, and 16 for the 707 model.
    const struct {
        const char *model;
        bool fiscal;
        Lines file13;
        int rows13;
    } cases[] = {
        {"ECR 512T/512TF", false, {"Switch A", "Switch B"}, 14},
        {"ECR 512T/512TF", true, {"Fiscal switch"}, 14},
        {"ECR 707T/707TF", false, {"P1", "P16"}, 16},
    };
    for (const auto &c : cases) {
        // Labels every failure inside the loop with the model and the fiscal flag.
        SCOPED_TRACE(std::string(c.model) + (c.fiscal ? " fiscal" : ""));
        const auto set = NewSet(c.model, c.fiscal);
        EXPECT_EQ(Captions(*set->GetSoubor(13)->OptionSwitches), c.file13);
        EXPECT_EQ(set->GetSoubor(13)->OptionSwitches->RowCount(), c.rows13);
        EXPECT_EQ(Captions(*set->GetSoubor(6)->OptionSwitches), Lines{"Clerk switch"});
        EXPECT_FALSE(set->GetSoubor(14)->OptionSwitches);
        EXPECT_EQ(Captions(set->OptionSet(7)), (Lines{"P1", "P16"}));
        EXPECT_EQ(Captions(set->OptionSet(15)), Lines{"Tender switch"});
        EXPECT_EQ(Captions(set->OptionSet(13)), Lines{"Report switch"});
    }
    // For this model file 8 shows option set 15 and file 18 option set 13, the sets the two
    // MRDREGISTRY sections fill.
    const auto kx = NewSet("KX-2736F");
    EXPECT_EQ(Captions(*kx->GetSoubor(8)->OptionSwitches), Lines{"Tender switch"})
        << "set 15 copied into file 8";
    EXPECT_EQ(Captions(*kx->GetSoubor(18)->OptionSwitches), Lines{"Report switch"});
}

TEST_F(ModelDescriptionTest, ReportLineNamesPerModel)
{
    // A RADKY section before any SOUBOR has no file to attach to; after SOUBOR 70 its lines name
    // positions of file 70. "00 00" answers any position not named, "01 01 - 01 05" covers y from
    // 1 to 5, and a leading #, a two-digit length and a model name of that length limit a line to
    // that model. The last two tags cannot be read as length plus name, and no case expects their
    // text.
    Block(LanguageBlock, {"~RADKY", "00 00 no file is current yet", "~SOUBOR 70", "Financial day", "~RADKY",
                          "00 00 Other", "01 01 - 01 05 Sales", "#14ECR 707T/707TF02 01 Model seven",
                          "#14ECR 708T/708TF02 02 Model eight", "#14ECR 707T/707T", "#x1bad length"});
    // Each case asks file 70's interpreter for the name at position x, y.
    const struct {
        const char *model;
        int x, y;
        const char *name;
    } cases[] = {
        {"ECR 707T/707TF", 1, 3, "Sales"},       {"ECR 707T/707TF", 2, 1, "Model seven"},
        {"ECR 707T/707TF", 2, 2, "Other"},       {"ECR 708T/708TF", 2, 1, "Other"},
        {"ECR 708T/708TF", 2, 2, "Model eight"}, {"ECR 512T/512TF", 2, 1, "Other"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NewSet(c.model)->GetSoubor(70)->Interpreter->LineName(c.x, c.y), c.name)
            << c.model << " " << c.x;

    // A language change reads the tables again: the names are replaced, not added.
    const auto set = NewSet("ECR 707T/707TF");
    set->LoadDescriptions();
    set->ApplyModelKeyFunctions();
    // Cast to the report interpreter to count its names; the ASSERT stops the test if file 70 has
    // another kind of interpreter.
    const auto *report = dynamic_cast<const TTlumocnikReport *>(set->GetSoubor(70)->Interpreter.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->LineNames().size(), 2u);
}

TEST_F(ModelDescriptionTest, KeyFunctionsAndKeyPrefixes)
{
    // Function 14 is expected to show these UI strings, at 27230 and 27231, in place of the Storno
    // and STORNO its block line gives.
    Text(230, "Void line");
    Text(231, "VOID");
    // In a function line the code comes first, then caption and list text; 14 ends in P and is
    // expected Protected, 56 is dropped from a fiscal set, and 90 has only three fields. Prefixes
    // follow a colon or a bar on the keyword line, the trailing space of the PLU prefix is kept,
    // and only the kitchen section reads its lines, as names.
    Block(LanguageBlock, {"~KLAVESY FUNKCNI:FN", "14;Storno;STORNO;Č;P", "56;Fiscal;FIS;Z", "90;Plain;PLAIN",
                          "~KLAVESY PLATEBNI|PAY", "~KLAVESY OBSLUHY|CLK", "~KLAVESY HSPLU|GRP",
                          "~KLAVESY PLU|P ", "~KLAVESY ZS|DEP", "~KLAVESA BON|FEED", "~KLAVESA ZURNAL|JRN",
                          "lines of a prefix are ignored", "~KLAVESY KUCHYN|KIT", "Kitchen A", "Kitchen B"});
    // The second pass reads the tables again on the same set and must still give two functions,
    // not four.
    for (int pass = 0; pass < 2; ++pass) {
        const auto set = NewSet("ECR 512T/512TF", true);
        if (pass == 1) {
            set->LoadDescriptions(); // the language changed
            set->ApplyModelKeyFunctions();
        }
        const TKlavFunkce &f = set->KeyFunctions;
        // Guards the index reads below.
        ASSERT_EQ(f.Functions.size(), 2u) << "56 is removed in a fiscal set";
        EXPECT_EQ(f.Functions[0]->Code, 14);
        EXPECT_EQ(f.Functions[0]->Caption, "Void line");
        EXPECT_EQ(f.Functions[0]->ListText, "VOID");
        EXPECT_TRUE(f.Functions[0]->Protected);
        EXPECT_EQ(f.Functions[1]->Caption, "Plain");
        EXPECT_EQ(f.FuncPrefix, "FN");
        EXPECT_EQ(f.TenderPrefix, "PAY");
        EXPECT_EQ(f.ClerkPrefix, "CLK");
        EXPECT_EQ(f.GroupPrefix, "GRP");
        EXPECT_EQ(f.PLUPrefix, "P ");
        EXPECT_EQ(f.DeptPrefix, "DEP");
        EXPECT_EQ(f.BonCaption, "FEED");
        EXPECT_EQ(f.JournalCaption, "JRN");
        EXPECT_EQ(f.CookPrefix, "KIT");
        EXPECT_EQ(f.KitchenNames, (Lines{"Kitchen A", "Kitchen B"}));
    }
}

TEST_F(ModelDescriptionTest, ResetsListsHelpTextsGridAndDefaults)
{
    // The keyword line carries the caption after a space; the twenty lines after it are reset
    // names, of which the loop below checks ResetCommandCount.
    Lines lines = {"~RESETY Resets"};
    for (int i = 0; i < 20; ++i)
        lines.push_back("Reset " + std::to_string(i));
    // RESET1 and RESET2 take their titles from the keyword line, STATUSY lines are help texts
    // found by their first word, each POPIS section fills its own list, and DEF sections are kept
    // line by line under their full keyword.
    const Lines more = {"~RESET1 System resets",
                        "~RESET2 Report resets",
                        "~STATUSY",
                        "HL01 Subtotal",
                        "PS01 Discount",
                        "~POPIS18",
                        "combo a",
                        "combo b",
                        "~POPISPORTY23",
                        "COM1",
                        "COM2",
                        "~POPIS87",
                        "Journal 1",
                        "~POPIS72",
                        "Dept",
                        "~POPIS74",
                        "PLU",
                        "~POPIS26",
                        "1;1;Top left",
                        "7;8;Bottom right",
                        "8;1;Out of range",
                        "x;1;Not a row",
                        "~DEF707T",
                        "#11",
                        "1",
                        "1|0000|",
                        "~DEF707TFO",
                        "#12",
                        "~UNKNOWN SECTION",
                        "ignored"};
    lines.insert(lines.end(), more.begin(), more.end());
    Block(LanguageBlock, lines);
    const auto set = NewSet("ECR 707T/707TF");
    EXPECT_EQ(set->ResetsCaption, "Resets");
    for (int i = 0; i < TSoubory::ResetCommandCount; ++i)
        EXPECT_EQ(set->ResetCommand(i)->Name, "Reset " + std::to_string(i));
    EXPECT_EQ(set->ResetTitles, (std::array<std::string, 2>{"System resets", "Report resets"}));
    EXPECT_EQ(set->HelpTexts, (Lines{"HL01 Subtotal", "PS01 Discount"}));
    EXPECT_EQ(set->FindKeyedText("PS01"), "Discount");
    EXPECT_EQ(set->File18Texts, (Lines{"combo a", "combo b"}));
    EXPECT_EQ(set->PortNames, (Lines{"COM1", "COM2"}));
    EXPECT_EQ(set->JournalTexts, Lines{"Journal 1"});
    EXPECT_EQ(set->Report72Texts, Lines{"Dept"});
    EXPECT_EQ(set->Report74Texts, Lines{"PLU"});
    // The grid section takes a first field from 1 to 7 and a second from 1 to 8, 56 cells; "8;1"
    // falls outside and "x;1" is no number, so only two cells are set and 54 stay empty.
    ASSERT_EQ(set->GridTexts.size(), 56u);
    EXPECT_EQ(set->GridTexts[0], "Top left");
    EXPECT_EQ(set->GridTexts[55], "Bottom right");
    EXPECT_EQ(std::count(set->GridTexts.begin(), set->GridTexts.end(), ""), 54);
    // Checked first so the dereference below cannot touch a null pointer.
    ASSERT_NE(set->FindDefaultData("~DEF707T"), nullptr);
    EXPECT_EQ(*set->FindDefaultData("~DEF707T"), (Lines{"#11", "1", "1|0000|"}));
    EXPECT_EQ(*set->FindDefaultData("~DEF707TFO"), Lines{"#12"});
    // A model whose DEF section is absent gets null, not an empty list.
    EXPECT_EQ(set->FindDefaultData("~DEF708T"), nullptr);
}

TEST_F(ModelDescriptionTest, SectionsThatDependOnModelAndFiscalFlag)
{
    // KX-620/622 reads the KX620 forms, the 707, 708 and 702 models read ECR27x for file 23,
    // POP24ECR22 serves those three and the 22T/24T, and a fiscal set reads FISKALPOPIS24 over the
    // plain and ECR22 forms. File 24 lines are split by semicolons with the caption second.
    Block(LanguageBlock, {"~POPIS14", "p14", "~KX620POPIS14", "kx14", "~POPIS23", "p23", "~ECR27xPOPIS23",
                          "ecr23", "~KX620POPIS23", "kx23", "~POPIS24", ";p24;5;", "~POP24KX620", ";kx24;5;",
                          "~POP24ECR22", ";ecr24;5;", "~FISKALPOPIS24", ";fiscal24;5;"});
    const struct {
        const char *model;
        bool fiscal;
        const char *sRegister, *comPorts, *textField;
    } cases[] = {
        {"ECR 512T/512TF", false, "p14", "p23", "p24"},
        {"ECR 512T/512TF", true, "p14", "p23", "fiscal24"},
        {"KX-620/622", false, "kx14", "kx23", "kx24"},
        {"ECR 707T/707TF", false, "p14", "ecr23", "ecr24"},
        {"ECR 22T/24T", false, "p14", "p23", "ecr24"},
        {"ECR 708T/708TF", true, "p14", "ecr23", "fiscal24"},
        {"ECR 702T/702TF", false, "p14", "ecr23", "ecr24"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.fiscal ? " fiscal" : ""));
        const auto set = NewSet(c.model, c.fiscal);
        EXPECT_EQ(set->SRegisterTexts, Lines{c.sRegister});
        EXPECT_EQ(set->ComPortTexts, Lines{c.comPorts});
        // One text field per case, so index 0 is in range.
        ASSERT_EQ(set->PopisTexty.size(), 1u);
        EXPECT_EQ(set->PopisTexty[0].Caption, c.textField);
    }
}

TEST_F(ModelDescriptionTest, TextFieldsOfFiles24And28)
{
    // UI strings at 27500 and 27077, which the LNG500 and LNG77 captions take.
    Text(500, "Footer");
    Text(77, "Thank you");
    // File 24 lines with an empty first field take LNG captions from the UI strings, while X in
    // that field keeps LNG500 as written. The TISK and LCD sections give file 28 four print lines
    // and one display line.
    Block(LanguageBlock,
          {"~POPIS24", ";Header;20;N", ";LNG500;25;", "X;LNG500;5;E", "~TISK3958X", "1;;Group", "1;10;Hello;",
           "1;0;LNG77;", "1;5;Euro;EN", "~LCD3958X", "1;8;Display;", "~ENDOF3958X"});
    const auto set = NewSet("ECR 512T/512TF");
    ASSERT_EQ(set->PopisTexty.size(), 3u);
    EXPECT_EQ(set->PopisTexty[1].Caption, "Footer") << "LNG captions come from the UI strings";
    EXPECT_EQ(set->PopisTexty[2].Caption, "LNG500") << "unless the marker is set";
    EXPECT_EQ(set->PopisTexty[2].Row, 1);
    EXPECT_EQ(set->PopisTexty[2].Position, 6);

    const auto &entries = set->Texts28.Entries();
    // Five entries per section, for four sections.
    ASSERT_EQ(entries.size(), 20u) << "five entries, copied for sections 2 to 4";
    EXPECT_EQ(entries[2].Text, "Thank you");
    EXPECT_TRUE(entries[3].EuroFlag);
    EXPECT_EQ(entries[3].KindLetter, "N");
    for (int section = 1; section <= 4; ++section) {
        // Each section's print lines start at 5*(section-1) and its display line is the fifth:
        // section 3 has print at 10 and display at 14.
        EXPECT_EQ(set->Texts28.SectionEntry(TPopisText28::PrintKind, section), 5 * (section - 1)) << section;
        EXPECT_EQ(set->Texts28.SectionEntry(TPopisText28::DisplayKind, section), 5 * (section - 1) + 4)
            << section;
    }
    // This model has no file 28, yet Texts28 is still built from the description.
    EXPECT_EQ(set->GetSoubor(28), nullptr);
    // Both conversions are expected to return without error when file 28 is absent.
    EXPECT_NO_THROW(set->RecordsToText28()) << "nothing to do without file 28";
    EXPECT_NO_THROW(set->Text28ToRecords());
}

TEST_F(ModelDescriptionTest, LastSectionWinsAlsoAcrossBlocks)
{
    // POPIS18 appears twice in one block and the second replaces the first. The common block is
    // read after the language block, so its STATUSY and DEF512T replace the language ones, and its
    // stray first line joins no section, leaving POPIS87's single line as it was.
    Block(LanguageBlock, {"~STATUSY", "HL01 Language", "~POPIS18", "first", "~POPIS18", "second", "~DEF512T",
                          "language data", "~POPIS87", "journal"});
    Block(CommonBlock, {"stray line of the common block", "~STATUSY", "HL01 Common", "~DEF512T",
                        "common data", "~SKUPINA 2", "Reports"});
    const auto set = NewSet("ECR 512T/512TF");
    EXPECT_EQ(set->HelpTexts, Lines{"HL01 Common"});
    EXPECT_EQ(set->File18Texts, Lines{"second"});
    EXPECT_EQ(set->JournalTexts, Lines{"journal"}) << "a block starts outside every section";
    ASSERT_EQ(set->DefaultDataLists.size(), 1u);
    EXPECT_EQ(set->DefaultDataLists[0].Lines, Lines{"common data"});
    EXPECT_EQ(set->GroupCaptions[1], "Reports");

    set->LoadDescriptions();
    EXPECT_EQ(set->DefaultDataLists.size(), 1u) << "read again, nothing doubles";
    EXPECT_EQ(set->HelpTexts, Lines{"HL01 Common"});
}

TEST_F(ModelDescriptionTest, KeywordFileNumberThatIsNoNumber)
{
    // Each keyword has a file number that is not a whole number, or none at all, and reading stops
    // with EConvertError.
    for (const char *keyword : {"~SOUBOR x1", "~NAPOVEDA ", "~REGISTRY 1a", "~FISKALREGISTRY zz"}) {
        // Same ids each round, so every block replaces the previous one completely, all four lines
        // included.
        Block(LanguageBlock, {"~SKUPINA 1", "Programming", keyword, "line"});
        // A new set per keyword, so the caption checked after the throw cannot come from an
        // earlier round.
        TSoubory set;
        set.ModelName = "ECR 512T/512TF";
        set.ApplyModel();
        EXPECT_THROW(set.LoadDescriptions(), EConvertError) << keyword;
        EXPECT_EQ(set.GroupCaptions[0], "Programming") << "what was read before stays";
    }
    // A trailing space after the number is accepted, and a file number the set lacks is skipped
    // without throwing.
    Block(LanguageBlock, {"~SOUBOR 1 ", "One", "~SOUBOR 99", "no such file"});
    // A set with no model applied still has a file 1, which takes the name One.
    TSoubory set;
    EXPECT_NO_THROW(set.LoadDescriptions());
    EXPECT_EQ(set.GetSoubor(1)->Name, "One");
}

TEST_F(ModelDescriptionTest, TablesWithoutDescriptionsKeepTheFileTableCaptions)
{
    // The empty table replaces the one the fixture installed, which TearDown still clears.
    LanguageScope language;
    SetStringTable(std::make_shared<TsvStringTable>());
    // No base has a block at all; reading must not throw and file names come from the file table.
    for (int base : {0, 12000, 27000, 39000, 51000}) {
        Language::Current().SetBase(base);
        TSoubory set;
        set.ModelName = "ECR 707T/707TF";
        set.ApplyModel();
        EXPECT_NO_THROW(set.LoadDescriptions()) << base;
        set.ApplyModelKeyFunctions();
        EXPECT_EQ(set.GetSoubor(3)->Name, "PLU (03)") << base;
        EXPECT_TRUE(set.HelpTexts.empty());
        // A key with no help text gives an empty string.
        EXPECT_EQ(set.FindKeyedText("HL01"), "");
    }
}

// The reader is told the model and knows no file set: what it read is kept by file number,
// whether or not a set of that model has the file.
TEST_F(ModelDescriptionTest, TheDescriptionIsReadWithoutASet)
{
    Block(LanguageBlock, {"~SKUPINA 2",
                          "Reports",
                          "~SOUBOR 64",
                          "Stock",
                          "No.",
                          "Amount",
                          "~RADKY",
                          "00 00 Every model",
                          "#14ECR 707T/707TF01 01 Model seven",
                          "~REGISTRY 13",
                          "11;1;Plain",
                          "~FISKALREGISTRY 13",
                          "21;1;Fiscal",
                          "~POPIS14",
                          "p14",
                          "~KX620POPIS14",
                          "kx14",
                          "~OPTSET B",
                          "11;1;Set B",
                          "~TISK3958X",
                          "1;;Group",
                          "~ENDOF3958X"});
    // Report names keep their position digits and lose only the model tag, and only for the
    // matching model; switch lines stay unsplit and are chosen by the fiscal flag.
    const struct {
        const char *model;
        bool fiscal;
        Lines lineNames, switches13, sRegister;
    } cases[] = {
        {"ECR 707T/707TF", false, {"00 00 Every model", "01 01 Model seven"}, {"11;1;Plain"}, {"p14"}},
        {"ECR 707T/707TF", true, {"00 00 Every model", "01 01 Model seven"}, {"21;1;Fiscal"}, {"p14"}},
        {"KX-620/622", false, {"00 00 Every model"}, {"11;1;Plain"}, {"kx14"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.fiscal ? " fiscal" : ""));
        // The third member lists option set keywords; OptionSets follows that order, so index 0 is
        // A, absent from the block, and index 1 is B.
        ModelDescriptionReader reader({c.model, c.fiscal, {"~OPTSET A", "~OPTSET B"}});
        reader.ReadBlock(LanguageBlock);
        const ModelDescription &d = reader.Description();
        ASSERT_EQ(d.Files.count(64), 1u);
        const FileDescription &stock = d.Files.at(64);
        EXPECT_EQ(stock.Name, "Stock");
        EXPECT_EQ(stock.Group, 2);
        EXPECT_EQ(stock.ColumnCaptions, (std::map<int, std::string>{{0, "No."}, {1, "Amount"}}));
        EXPECT_EQ(stock.LineNames, c.lineNames);
        EXPECT_EQ(d.Files.at(13).Switches, c.switches13);
        EXPECT_EQ(d.SRegisterTexts, c.sRegister);
        ASSERT_EQ(d.OptionSets.size(), 2u);
        // An option set the block lacks stays unset rather than empty.
        EXPECT_FALSE(d.OptionSets[0]);
        EXPECT_EQ(d.OptionSets[1], Lines{"11;1;Set B"});
        ASSERT_TRUE(d.Texts28);
        // The single print line is copied into four sections.
        EXPECT_EQ(d.Texts28->Entries().size(), 4u) << "built: copied for sections 2 to 4";
        EXPECT_EQ(d.GroupCaptions[1], "Reports");
        EXPECT_FALSE(d.GroupCaptions[0]) << "a group the tables do not name";
        // The block has neither help texts nor key function sections, so both stay unset.
        EXPECT_FALSE(d.HelpTexts);
        EXPECT_FALSE(d.KeyFunctions);
    }
}

// A set takes what a description names and keeps what it does not; a part named empty
// empties the set's.
TEST(ModelDescription, WhatADescriptionDoesNotNameStays)
{
    TSoubory set;
    set.ModelName = "ECR 707T/707TF";
    // The model is applied first, so file 1 exists to be named and described.
    set.ApplyModel();
    set.HelpTexts = {"HL01 kept"};
    set.File18Texts = {"old"};
    set.GroupCaptions = {"One", "Two", "Three"};
    set.KeyFunctions.PLUPrefix = "PLU kept";
    set.GetSoubor(1)->Name = "Departments kept";

    // Only the parts assigned below are set; every other part of the description stays unset.
    ModelDescription d;
    // A list that is set but empty, unlike an unset one, clears the set's File18Texts.
    d.File18Texts = Lines{};
    // Only index 1 is named; indexes 0 and 2 keep One and Three.
    d.GroupCaptions[1] = "Reports";
    d.DeptPrefix = "DEP";
    // Only help is given for file 1, so its name stays while its Descriptions take the help.
    d.Files[1].Help = Lines{"help"};
    // File 64 is named but this model has none; applying the description adds no such file.
    d.Files[64].Name = "a file the set lacks";
    set.ApplyDescription(d);

    EXPECT_EQ(set.HelpTexts, Lines{"HL01 kept"});
    EXPECT_TRUE(set.File18Texts.empty());
    EXPECT_EQ(set.GroupCaptions, (std::array<std::string, 3>{"One", "Reports", "Three"}));
    EXPECT_EQ(set.KeyFunctions.PLUPrefix, "PLU kept");
    EXPECT_EQ(set.KeyFunctions.DeptPrefix, "DEP");
    EXPECT_EQ(set.GetSoubor(1)->Name, "Departments kept");
    EXPECT_EQ(set.GetSoubor(1)->Descriptions, Lines{"help"});
    EXPECT_EQ(set.GetSoubor(64), nullptr);
}
