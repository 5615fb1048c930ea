/*
 * Checks the model that shows the message files 24 and 28 of a TSoubory set as grids and edits
 * them. File 24 packs fixed-length texts, described with AddPopisText, into one row column. File
 * 28 keeps its texts in Texts28 entries, which Text28ToRecords copies to rows and RecordsToText28
 * reads back. A cell starts with a kind letter: G for a heading, N for a fixed text or grey
 * filler, O for framed, E for euro, and a space for plain. TextPagePrintLines turns either grid
 * into print markup, and the fixture sets the language to 12000 for every test.
 */
#include "model/textpages/TextPageModel.h"

#include "model/descriptions/Text28Layout.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

using namespace textpages;

namespace {

// The set's message file, its rows replaced by the given lines.
TSoubor &FillMessageFile(TSoubory &set, int number, std::initializer_list<const char *> lines)
{
    TSoubor &file = *set.GetSoubor(number);
    file.ClearRows();
    int n = 0;
    for (const char *line : lines) {
        // Column 0 gets the row's 1-based number and column 1 its text.
        file.AddRow(-1, "");
        file.Row(n).SetCell(0, std::to_string(n + 1));
        file.Row(n++).SetCell(1, line);
    }
    return file;
}

// Seven file-24 texts, one of every kind: a heading, plain, fixed, framed, euro, plain, plain.
// By hand: the model's own descriptions would add texts of their own.
//   row 0: "Head" takes nothing; "Hello" 5; "FIX" 3; "(abc)" 5; "10 \x80" 4 ...
std::unique_ptr<TSoubory> SevenTexts()
{
    auto set = std::make_unique<TSoubory>();
    // The six texts that take room have lengths 5, 3, 5, 4, 3 and 4, so the row is 24 bytes long
    // and each text starts at the sum of the lengths before it.
    FillMessageFile(*set, 24,
                    {"HelloFIX(abc)10 \x80"
                     "xyzLast"});
    // Each description is ";caption;length;kind". The heading has no length and takes no bytes of
    // the row.
    for (const char *line :
         {";Sales;;G", ";Greeting;5;", ";Fixed;3;N", ";Framed;5;O", ";Price;4;E", ";Short;3;", ";Final;4;"})
        set->AddPopisText(line);
    // Cleared so that the tests can see an edit set it.
    set->Modified = false;
    return set;
}

class TextPageModelTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
};

} // namespace

TEST_F(TextPageModelTest, File24GridFillsPairByPairWithGreyFillers)
{
    const auto set = SevenTexts();
    const TextGrid cells = F24Cells(*set);
    // The grid has three pairs of number and text columns and fills one pair top to bottom before
    // the next: entries 1 to 3, then 4 to 6, then 7. Unused places get an empty number and "N".
    // The euro byte is shown as "EUR".
    const TextGrid expected = {
        {"1", "GSales", "4", "O(abc)", "7", " Last"},
        {"2", " Hello", "5", "E10 EUR", "", "N"},
        {"3", "NFIX", "6", " xyz", "", "N"},
    };
    EXPECT_EQ(cells, expected);

    const struct {
        int row, column, entry;
    } cases[] = {{0, 1, 0}, {1, 3, 4}, {0, 5, 6}, {1, 5, -1}, {0, 0, -1}, {2, 2, -1}, {3, 1, -1}, {0, 7, -1}};
    // An entry is pair times three plus row: (1,3) is 1*3+1 = 4 and (0,5) is 6. Number columns,
    // fillers and out-of-range cells give -1.
    for (const auto &c : cases)
        EXPECT_EQ(F24EntryAt(cells, c.row, c.column, 7), c.entry) << c.row << "," << c.column;
    EXPECT_EQ(F24EntryAt(cells, 0, 5, 6), -1) << "a number past the entries is no entry";

    // The rows are the count divided by three and rounded up, so 7 and 9 both give 3.
    EXPECT_EQ(F24Rows(7), 3);
    EXPECT_EQ(F24Rows(0), 0);
    EXPECT_EQ(F24Rows(9), 3);
    EXPECT_FALSE(F24WideTexts(137));
    EXPECT_TRUE(F24WideTexts(138));
}

TEST_F(TextPageModelTest, File24EditsFollowTheKindOfTheText)
{
    // Headings, fixed texts and a missing entry give {true, "", 0}. The others give the edited
    // text and its length: a framed text loses its two frame characters, and a euro text gains
    // two.
    const struct {
        int entry;
        EditStart start;
    } starts[] = {
        {0, {true, "", 0}},        // heading
        {1, {false, "Hello", 5}},  // plain
        {2, {true, "", 0}},        // fixed
        {3, {false, "abc", 3}},    // framed: inside the frame
        {4, {false, "10 EUR", 6}}, // euro: "EUR" takes three letters in the edit
        {7, {true, "", 0}},        // no such entry
    };
    const auto set = SevenTexts();
    for (const auto &s : starts)
        EXPECT_EQ(F24StartEdit(*set, s.entry), s.start) << s.entry;

    F24ApplyEdit(*set, 3, "xyz");
    EXPECT_TRUE(set->Modified);
    F24ApplyEdit(*set, 4, "5 EUR");
    F24ApplyEdit(*set, 1, "Hi");
    F24ApplyEdit(*set, 2, "NO"); // fixed texts are never written
    // Each text is written at its offset and padded with spaces to its length: "Hi" becomes "Hi
    // ", and "5 EUR" becomes "5", a space and the euro byte, followed by one padding space.
    EXPECT_EQ(set->GetSoubor(24)->Row(0).GetCell(1), "Hi   FIX(xyz)5 \x80 xyzLast");
    EXPECT_EQ(F24Cells(*set)[0][3], "O(xyz)");
    EXPECT_EQ(F24StartEdit(*set, 4).Content, "5 EUR");

    F24ApplyEdit(*set, 4, "1234EUR"); // cut to the length after the euro sign became one byte
    // "1234EUR" becomes five bytes with the euro byte, and cutting it to 4 leaves "1234" at offset
    // 13, which is 5 + 3 + 5.
    EXPECT_EQ(set->GetSoubor(24)->Row(0).GetCell(1).substr(13, 4), "1234");
}

TEST_F(TextPageModelTest, File24DefaultsWriteTheCaptionsAndRenumber)
{
    const auto set = SevenTexts();
    TSoubor &file = *set->GetSoubor(24);
    file.Row(0).SetCell(0, "9");
    F24Defaults(*set);
    EXPECT_TRUE(set->Modified);
    EXPECT_EQ(file.Row(0).GetCell(0), "1");
    // Each caption is cut to its text's length, for example "Greeting" to "Greet" and "Price" to
    // "Pric", with no frame or euro added. The row number 9 is reset to 1.
    EXPECT_EQ(file.Row(0).GetCell(1), "GreetFixFramePricShoFina");
}

TEST_F(TextPageModelTest, TranslationFileModels)
{
    for (const char *model :
         {"KX-620/622", "ECR 22T/24T", "ECR 707T/707TF", "ECR 708T/708TF", "ECR 702T/702TF"})
        EXPECT_TRUE(F24TranslationModel(model)) << model;
    for (const char *model : {"ECR 512T/512TF", "ECR 904F", ""})
        EXPECT_FALSE(F24TranslationModel(model)) << model;
}

namespace {

// File 28 with one print section: a heading, a plain, a framed euro and a caret text, and one
// display text; four languages after Build.
std::unique_ptr<TSoubory> File28Set()
{
    auto set = std::make_unique<TSoubory>();
    FillMessageFile(*set, 28, {});
    // Each description is "section;length;caption;kind". The last field may hold several flags, as
    // "EO" does for euro plus framed.
    set->AddPopisText28("1;;Heading", TPopisText28::PrintKind);
    set->AddPopisText28("1;10;Plain;", TPopisText28::PrintKind);
    set->AddPopisText28("1;7;Framed;O", TPopisText28::PrintKind);
    set->AddPopisText28("1;8;Euro;EO", TPopisText28::PrintKind);
    set->AddPopisText28("1;9;Display;", TPopisText28::DisplayKind);
    set->BuildText28Layout();
    auto &e = set->Texts28.Entries();
    // Everything is cleared first so that only the first language's four entries hold text.
    // Entries run five per language in description order.
    for (size_t i = 0; i < e.size(); ++i)
        e[i].Characters = "";
    e[1].Characters = "^AB";
    e[2].Characters = "(abc)";
    e[3].Characters = "(5 \x80)";
    e[4].Characters = "Hi";
    set->Text28ToRecords();
    // The round trip leaves Characters and Shown as they would be after reading the file.
    set->RecordsToText28();
    set->Modified = false;
    return set;
}

} // namespace

TEST_F(TextPageModelTest, File28GridShowsFourLanguagesSideBySide)
{
    const auto set = File28Set();
    ASSERT_EQ(F28TextRows(*set), 5);
    const TextGrid cells = F28Cells(*set);
    ASSERT_EQ(cells.size(), 6u);
    // Row 0 holds the language captions. The five texts follow in rows 1 to 5, each labelled by
    // its section kind and number, with no label for the heading.
    EXPECT_EQ(cells[0], (std::vector<std::string>{"", "Jazyk #1", "Jazyk #2", "Jazyk #3", "Jazyk #4"}));
    EXPECT_EQ(cells[1][0], "");
    EXPECT_EQ(cells[1][1], "GHeading");
    EXPECT_EQ(cells[2], (std::vector<std::string>{"Tisk 1", " ^AB", " ", " ", " "}));
    EXPECT_EQ(cells[3][1], "O(abc)");
    EXPECT_EQ(cells[4][1], "O(5 EUR)") << "the kind letter after the euro flag";
    EXPECT_EQ(cells[5][0], "LCD 1");
    EXPECT_EQ(cells[5][1], " Hi");

    EXPECT_EQ(F28EntryAt(*set, 2, 1), 1);
    // Row 2 is the plain text, entry 1 in language 1. Language 3 starts at entry 10, so the plain
    // text there is 11.
    EXPECT_EQ(F28EntryAt(*set, 2, 3), 11);
    EXPECT_EQ(F28EntryAt(*set, 1, 1), -1) << "a heading row has no entries";
    EXPECT_EQ(F28EntryAt(*set, 0, 1), -1);
    EXPECT_EQ(F28EntryAt(*set, 2, 0), -1);
    EXPECT_EQ(F28EntryAt(*set, 6, 1), -1);

    // A second scope switches to English inside the fixture's Czech scope, and the captions change
    // with it.
    LanguageScope language(27000);
    EXPECT_EQ(F28Cells(*set)[0][4], "Language #4");
    EXPECT_EQ(F28Cells(*set)[2][0], "Print 1");
}

TEST_F(TextPageModelTest, File28EditsSetBothTextsAndTheRecords)
{
    const auto set = File28Set();
    // The length is the description's own, less two for a framed text: 7 becomes 5.
    EXPECT_EQ(F28StartEdit(*set, 0), (EditStart{true, "", 0}));
    EXPECT_EQ(F28StartEdit(*set, 1), (EditStart{false, "^AB", 10}));
    EXPECT_EQ(F28StartEdit(*set, 2), (EditStart{false, "abc", 5}));
    EXPECT_EQ(F28StartEdit(*set, 4), (EditStart{false, "Hi", 8})) << "a display text leaves one column free";

    // An empty result means success; any other result is an error text.
    EXPECT_EQ(F28ApplyEdit(*set, 2, "xyz"), "");
    EXPECT_TRUE(set->Modified);
    const TPopisText28 &framed = set->Texts28.Entries()[2];
    EXPECT_EQ(framed.Characters, "(xyz)");
    EXPECT_EQ(framed.Shown, "(xyz)");
    // The print section's texts share row 0, each padded to its length. The display text's section
    // is not in this row.
    EXPECT_EQ(set->GetSoubor(28)->Row(0).GetCell(1), "^AB       (xyz)  (5 \x80)");

    // A euro text that is also framed keeps its frame; a plain euro text takes "EUR" as one byte.
    set->Texts28.Entries()[3].KindLetter = "";
    EXPECT_EQ(F28StartEdit(*set, 3), (EditStart{false, "(5 EUR)", 10}));
    EXPECT_EQ(F28ApplyEdit(*set, 3, "12345EUR"), "");
    // Characters keeps the euro as one byte while Shown spells "EUR", and the spelling survives
    // RecordsToText28.
    EXPECT_EQ(set->Texts28.Entries()[3].Characters, "12345\x80");
    EXPECT_EQ(set->Texts28.Entries()[3].Shown, "12345EUR");
    set->RecordsToText28();
    EXPECT_EQ(set->Texts28.Entries()[3].Shown, "12345EUR");
}

TEST_F(TextPageModelTest, File28LayoutRefusalChangesNothing)
{
    const auto set = File28Set();
    TSoubor &file = *set->GetSoubor(28);
    // With only one row allowed, the layout no longer fits, so the edit must be refused.
    file.MaxRows = 1; // the display section no longer fits
    const std::string rowBefore = file.Row(0).GetCell(1);
    const int rowsBefore = file.RowCount();
    const std::string error = F28ApplyEdit(*set, 1, "New");
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(set->Modified);
    // Characters still holds the padded form from the round trip, while Shown has the trailing
    // spaces removed.
    EXPECT_EQ(set->Texts28.Entries()[1].Characters, "^AB       ");
    EXPECT_EQ(set->Texts28.Entries()[1].Shown, "^AB");
    EXPECT_EQ(file.Row(0).GetCell(1), rowBefore);
    EXPECT_EQ(file.RowCount(), rowsBefore);

    TSoubory without;
    without.ModelName = "ECR 22T/24T";
    without.ApplyModel();
    // For a model without file 28, an edit does nothing and reports no error.
    EXPECT_EQ(F28ApplyEdit(without, 0, "x"), "");
    EXPECT_FALSE(HasFile28(without));
    EXPECT_TRUE(HasFile28(*set));
}

TEST_F(TextPageModelTest, PrintTextOfBothPages)
{
    const auto set = SevenTexts();
    const std::vector<std::string> f24 =
        TextPagePrintLines("VIT-Manager", "Popisn\xE9 texty (24)", false, F24Cells(*set));
    const std::vector<std::string> expected24 = {
        "TSKS1F[Courier New,9]",
        "[VIT-Manager - Popisn\xE9 texty (24)][TB0W100[CCW100]",
        "[[~+04B~Popisn\xE9 texty (24)]]",
        "[[ ]]",
        "[[[TB2W100[RCWMIN,LCWMAX033,RCWMIND,LCWMAX033,RCWMIND,LCWMAX0034]",
        "[",
        "[1][~B~Sales]",
        "[4][(abc)]",
        "[7][Last]",
        "]",
        "[",
        "[2][Hello]",
        "[5][10 EUR]",
        "[~X~][]",
        "]",
        "[",
        "[~X~3][FIX]",
        "[6][xyz]",
        "[~X~][]",
        "]",
        "]]]",
        "]",
    };
    // Kind letters are dropped, headings are wrapped in ~B~, and grey fillers and the number of a
    // fixed text are marked ~X~.
    EXPECT_EQ(f24, expected24);

    const auto set28 = File28Set();
    const TextGrid cells = F28Cells(*set28);
    const std::vector<std::string> f28 =
        TextPagePrintLines("VIT-Manager", "Messages II (28)", true, cells, 1);
    const std::vector<std::string> expected28 = {
        "TSKS1F[Courier New,9]",
        "[VIT-Manager - Messages II (28)][TB0W100[CCW100]",
        "[[~+04B~Messages II (28)]]",
        "[[ ]]",
        "[[[TB2W100[RCWMIN,LCWMAX000]",
        "[",
        "[][~B~Heading]",
        "]",
        "[",
        "[Tisk 1][ AB]",
        "]",
        "[",
        "[Tisk 2][|abc|]",
        "]",
        "[",
        "[Tisk 3][|5 EUR|]",
        "]",
        "[",
        "[LCD 1][Hi]",
        "]",
        "]]]",
        "]",
    };
    // Only the chosen language's column is printed beside the labels. Frames print as '|' and the
    // caret in "^AB" prints as a space.
    EXPECT_EQ(f28, expected28);
    // Language 2 has no text for the plain entry, so its cell is empty.
    EXPECT_EQ(TextPagePrintLines("P", "F", true, cells, 2)[9], "[Tisk 1][]") << "the column of the language";
    // Only languages 1 to 4 exist: 5 and 0 give no lines at all.
    EXPECT_TRUE(TextPagePrintLines("P", "F", true, cells, 5).empty());
    EXPECT_TRUE(TextPagePrintLines("P", "F", true, cells, 0).empty());
}
