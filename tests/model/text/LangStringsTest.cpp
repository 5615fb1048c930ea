/*
 * Checks the language string layer. A TsvStringTable is filled from tab-separated text, with each
 * line's id added to a language base, and is installed with SetStringTable so that LoadLangString
 * answers by the base held in Language::Current. Other tests compare the built-in table with the
 * bundled .tsv resources block by block. They also map language indices and registry values to
 * bases through ReadLanguageBase and WriteLanguageBase, and check KomErrorText, KomErrorStringId
 * and EKomError messages. Each test that changes the base first creates a LanguageScope, and the
 * fixture's TearDown drops any table a test installed.
 */
#include "model/text/EKomError.h"
#include "model/text/LangStrings.h"
#include "platform/Registry.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Restores the built-in table and the language after each test.
class LangStringsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // gtest runs TearDown even after a failed ASSERT ends the body early, so a replaced table
        // can never stay installed for the next test.
        SetStringTable(nullptr);
    }
};

} // namespace

TEST_F(LangStringsTest, CurrencyWordComesFromCzechUnderEnglishAndGerman)
{
    LanguageScope language;
    auto table = std::make_shared<TsvStringTable>();
    // AddTsv returns 0 when every line parsed, and adds the given base to each id, so 156 in this
    // block is stored as 12156.
    ASSERT_EQ(table->AddTsv("156\tKč\n100\tczech\n", 12000), 0);
    ASSERT_EQ(table->AddTsv("156\tCZK\n100\tenglish\n", 27000), 0);
    ASSERT_EQ(table->AddTsv("156\tSk\n100\tslovak\n", 39000), 0);
    // The empty value under 101 is stored as present, which lets the last check tell an empty text
    // from a missing one.
    ASSERT_EQ(table->AddTsv("156\tKrone\n100\tgerman\n101\t\n", 51000), 0);
    // Base 0 holds ids that belong to no language, so 2000 is stored as 2000.
    ASSERT_EQ(table->AddTsv("2000\t7\n", 0), 0);
    SetStringTable(table);

    const struct {
        int base;
        const char *currency, *text;
    } cases[] = {{12000, "Kč", "czech"}, {27000, "Kč", "english"}, {39000, "Sk", "slovak"}, {51000, "Kč", "german"}};
    for (const auto &c : cases) {
        Language::Current().SetBase(c.base);
        // The currency word is taken from the Czech block under every base except Slovak. Under
        // 27000, for example, 27156 holds "CZK", yet the result is the Czech text from 12156.
        EXPECT_EQ(LoadLangString(156), Cp(c.currency)) << c.base;
        EXPECT_EQ(LoadLangString(156, 39000), Cp(c.currency)) << "the base argument is ignored for 156";
        EXPECT_EQ(LoadLangString(100), c.text);
    }
    Language::Current().SetBase(27000);
    // For other ids an explicit base overrides the current one: with English current, 100 under
    // 12000 reads 12100, "czech".
    EXPECT_EQ(LoadLangString(100, 12000), "czech");
    EXPECT_EQ(LoadLangString(2000, 0), "7");
    // 27999 is in no block, so the lookup gives an empty string rather than failing.
    EXPECT_EQ(LoadLangString(999), "");
    Language::Current().SetBase(51000);
    EXPECT_EQ(LoadLangString(101), ""); // present and empty stays empty
}

TEST_F(LangStringsTest, TsvEscapesAndMalformedLines)
{
    TsvStringTable table;
    EXPECT_EQ(table.AddTsv("# comment\r\n1\ta\\tb\\nc\\\\d\\r\r\n\n2\tx\ty\n", 100), 0);
    ASSERT_NE(table.Find(101), nullptr);
    EXPECT_EQ(*table.Find(101), "a\tb\nc\\d\r");
    EXPECT_EQ(*table.Find(102), "x\ty");
    // The result is the 1-based number of the malformed line, not a count of bad lines: here the
    // second line's id does not parse, so it is 2.
    EXPECT_EQ(table.AddTsv("1\tok\nx2\tbad\n", 0), 2);
    EXPECT_EQ(table.AddTsv("no tab here\n", 0), 1);
}

TEST_F(LangStringsTest, BuiltInTablesParseAndHoldEveryLanguage)
{
    LanguageScope language;
    // Each of the three ids is asked for under all four bases, so every built-in language block
    // must hold a non-empty text for it.
    for (int base : {12000, 27000, 39000, 51000}) {
        Language::Current().SetBase(base);
        EXPECT_FALSE(LoadLangString(236).empty()) << base;
        EXPECT_FALSE(LoadLangString(354).empty()) << base;
        EXPECT_FALSE(LoadLangString(626).empty()) << base;
    }
    Language::Current().SetBase(39000);
    // The built-in table keeps the same currency rule as the test table: Slovak has its own word.
    EXPECT_EQ(LoadLangString(156), "Sk");
}

// The built-in table reads a block when one of its ids is first asked for, in any order: each
// block answers every id of its range as its own file has it, and nothing more.
TEST_F(LangStringsTest, BuiltInTableAnswersEachBlockFromItsOwnFile)
{
    // The built-in table is obtained directly, so the comparison does not depend on which table
    // SetStringTable last installed.
    const std::shared_ptr<IStringTable> builtIn = LoadBuiltInStringTable();
    const struct {
        const char *file;
        int base;
    } blocks[] = {{"de", 51000}, {"common", 0}, {"sk", 39000}, {"cs", 12000}, {"en", 27000}};
    // The blocks are visited out of base order, so a block must answer correctly whichever block
    // was read first.
    for (const auto &b : blocks) {
        SCOPED_TRACE(b.file);
        QFile file(QStringLiteral(":/strings/") + QLatin1String(b.file) + QStringLiteral(".tsv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TsvStringTable expected;
        ASSERT_EQ(expected.AddTsv(file.readAll().toStdString(), b.base), 0);
        ASSERT_GT(expected.Size(), 0u);
        int compared = 0;
        // Each block spans 12000 ids from its base, for example 51000 to 62999 for "de" and 0 to
        // 11999 for "common".
        for (int id = b.base; id < b.base + 12000; ++id) {
            const std::string *want = expected.Find(id);
            const std::string *got = builtIn->Find(id);
            // Presence must agree both ways, so an id the built-in table answers but the file
            // lacks fails just as a missing one does.
            ASSERT_EQ(got == nullptr, want == nullptr) << id;
            if (want) {
                ASSERT_EQ(*got, *want) << id;
                ++compared;
            }
        }
        // Matching Size proves that every entry the file holds lay inside its block's 12000-id
        // range.
        EXPECT_EQ(compared, static_cast<int>(expected.Size()));
    }
}

TEST_F(LangStringsTest, LanguageIndexAndRegistryValue)
{
    // Index order is 0 English, 1 German, 2 Czech, 3 Slovak.
    const int bases[] = {27000, 51000, 12000, 39000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(LangIndexToBase(i), bases[i]);
        EXPECT_EQ(LangBaseToIndex(bases[i]), i);
    }
    // An index past the four falls back to 27000, and an unknown base maps to index 0.
    EXPECT_EQ(LangIndexToBase(7), 27000);
    EXPECT_EQ(LangBaseToIndex(5000), 0);

    // The registry value "Jazyk" under "Ver2" stores a language as a multiple of 5000, which
    // ReadLanguageBase turns into a base and WriteLanguageBase turns back.
    platform::Registry reg("Ver2");
    const struct {
        int stored, base;
    } pairs[] = {{5000, 12000}, {10000, 27000}, {15000, 39000}, {20000, 51000}};
    for (const auto &p : pairs) {
        reg.WriteInteger("Jazyk", p.stored);
        ReadLanguageBase();
        EXPECT_EQ(Language::Current().Base(), p.base);
        // Writing 1 first proves that WriteLanguageBase really replaces the stored value instead
        // of leaving the earlier one in place.
        reg.WriteInteger("Jazyk", 1);
        WriteLanguageBase();
        EXPECT_EQ(reg.ReadInteger("Jazyk"), p.stored);
    }
    reg.WriteInteger("Jazyk", 777);
    ReadLanguageBase();
    EXPECT_EQ(Language::Current().Base(), 777); // used unchanged
    WriteLanguageBase();
    EXPECT_EQ(reg.ReadInteger("Jazyk"), 777); // nothing written for an unknown base
    // With the value deleted, the base becomes 0, the run without a chosen language.
    reg.DeleteValue("Jazyk");
    ReadLanguageBase();
    EXPECT_EQ(Language::Current().Base(), 0);
}

TEST_F(LangStringsTest, CommunicationErrorTexts)
{
    // LanguageScope takes a base here, so the error texts start out in Czech.
    LanguageScope language(12000);
    EXPECT_EQ(KomErrorText(4), Cp("#04:pokladna bez odpovědi"));
    EXPECT_EQ(KomErrorText(29, "3"), Cp("#29:Pokladna číslo \"3\" je v síti IRC zaneprázdněna"));
    // Codes 10 and 15 have no text under Czech, so only the "#NN:" prefix is left.
    EXPECT_EQ(KomErrorText(10), "#10:");
    EXPECT_EQ(KomErrorText(15), "#15:");
    EXPECT_EQ(KomErrorText(58), Cp("#58:Klíč není v poloze OFF"));
    Language::Current().SetBase(27000);
    EXPECT_EQ(KomErrorText(19), "#19:"); // empty in the English table
    EXPECT_EQ(KomErrorText(21), "#21:incorrect model of ECR");
    // A detail follows the text in brackets; a parameter goes only where the text has its place.
    EXPECT_STREQ(EKomError(21, KomErrorDetail{"ECR 21T / ECR 512T"}).what(), "#21:incorrect model of ECR (ECR 21T / ECR 512T)");
    EXPECT_EQ(KomErrorText(21, "3"), "#21:incorrect model of ECR");
    EXPECT_EQ(KomErrorText(40), Cp("#40:chyba v komunikaci s PCS"));
    EXPECT_EQ(KomErrorText(48), "#48:not defined IP port");
    EXPECT_EQ(KomErrorText(20), "#20:"); // code 20 maps to 370, which no table holds

    const struct {
        int code, id;
    } ids[] = {{1, 351}, {21, 371}, {22, 875}, {23, 597}, {25, 598}, {26, 422}, {27, 438}, {31, 442},
               {32, 596}, {33, 480}, {34, 475}, {35, 599}, {36, 600}, {38, 606}, {39, 607}, {46, 614},
               {47, 651}, {48, 652}, {56, 1002}, {57, 1029}, {58, 1051}, {24, 374}};
    // The code-to-id mapping is a table, not an offset: 21 gives 371 but 22 gives 875.
    for (const auto &i : ids)
        EXPECT_EQ(KomErrorStringId(i.code), i.id) << i.code;

    // EKomError is caught as std::exception. The base is still 27000 from the earlier SetBase, so
    // what() carries the English text.
    try {
        throw EKomError(17);
    } catch (const std::exception &e) {
        EXPECT_EQ(std::string(e.what()), "#17:ECR not able to start communicate.");
    }
}
