/*
 * Checks the function catalogue. A catalogue line is read into a TPopisKlavFunkce, and TKlavFunkce
 * turns a key code and level into caption text, key colour and whether the key may be changed. The
 * fixture adds two entries for code 16, so lookups must take the later one, plus a name source for
 * tenders and kitchen messages. Key codes are four upper-case characters, and the first two pick
 * the entry or group.
 */
#include "KeyboardTestSupport.h"

#include "keyboard/TKlavFunkce.h"
#include "keyboard/TPopisKlavFunkce.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyFunctionEntry, CreateFromTextReadsFieldsColourLettersAndProtection)
{
    // Fields are ';'-separated and the last ';' may be missing. A colour letter counts only when
    // it is the whole field and upper-case, otherwise white; only an exact "P" as fifth field
    // protects; a code that is no number gives 0.
    const struct {
        const char *line;
        int code;
        const char *caption, *listText;
        WinColor color;
        bool isProtected;
    } cases[] = {
        // Colour letters are code page 1250: Ž 8E, Č C8, Š 8A.
        {"14;STORNO|POL;Storno polo\x9Eky;\xC8;P;", 14, "STORNO|POL", "Storno polo\x9Eky", 0x0000FF, true},
        {"3;A;B;\x8E;;", 3, "A", "B", 0x00FFFF, false},
        {"5;A;B;Z;p;", 5, "A", "B", 0x00FF00, false},
        {"6;A;B;M;P", 6, "A", "B", 0xFF0000, true}, // last ';' missing
        {"7;A;B;\x8A;PP;", 7, "A", "B", 0x808080, false},
        {"8;A;B;ZZ;", 8, "A", "B", 0xFFFFFF, false}, // the whole field is the letter
        {"8;A;B;z;", 8, "A", "B", 0xFFFFFF, false},
        {"8;A;B; Z;", 8, "A", "B", 0xFFFFFF, false},
        {"10;A;B;Z;P;extra;P;", 10, "A", "B", 0x00FF00, true},
        {"11;A;B;Z;N;P;", 11, "A", "B", 0x00FF00, false}, // a sixth field cannot protect
        {"9;Only caption", 9, "Only caption", "", 0xFFFFFF, false},
        {"255;;;;", 255, "", "", 0xFFFFFF, false},
        {"abc;A;B;Z;P;", 0, "A", "B", 0x00FF00, true},
        {"", 0, "", "", 0xFFFFFF, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const TPopisKlavFunkce f = TPopisKlavFunkce::CreateFromText(c.line);
        EXPECT_EQ(f.Code, c.code);
        EXPECT_EQ(f.Caption, c.caption);
        EXPECT_EQ(f.ListText, c.listText);
        EXPECT_EQ(f.Color, c.color);
        EXPECT_EQ(f.Protected, c.isProtected);
    }
}

class KeyFunctionCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        functions.AddFromText("16;SUBTOTAL;Mezisou\xE8"
                              "et;Z;;");
        functions.AddFromText("16;MEZISOUCET;Mezisou\xE8"
                              "et;M;P;"); // the later entry counts
        // An entry with an empty caption still gives its colour, while the text falls back to the
        // function prefix.
        functions.AddFromText("32;;Bez popisu;\xC8;;");
        // Tender 1's name keeps its '|' in KeyCodeToText.
        names.Tenders = {{1, "Pokladna|Hotovost"}, {2, "Karta"}};
        names.Kitchen = {{5, "Do kuchyne"}};
    }
    TKlavFunkce functions;
    FakeKeyNames names;
};

TEST_F(KeyFunctionCatalogue, CodesGiveCaptionColourAndChangeability)
{
    const struct {
        const char *code;
        int level;
        const char *text;
        WinColor color;
        bool changeable;
    } cases[] = {
        {"2380", 0, "PLU23", 0xFFFFFF, true},
        {"0580", 0, "PLU5", 0xFFFFFF, true},
        {"0080", 0, "PLU0", 0xFFFFFF, true},
        {"0580", 1, "PLU8005", 0xFFFFFF, true},     // upper levels read c3 c4 c1 c2
        {"3101", 2, "PLU131", 0xFFFFFF, true},      // and every code is a PLU there
        {"2C80", 0, "PLU2C", 0xFFFFFF, true},       // c3 = '8' wins over the department group
        {"1000", 0, "MEZISOUCET", 0xFF0000, false}, // last of two entries, protected
        {"2000", 0, "FUNC20", 0x0000FF, true},      // empty caption: prefix, entry's colour
        {"4F00", 0, "FUNC4F", 0xFFFFFF, true},      // no entry
        {"2C0A", 0, "DEPT10", 0xC0C0C0, true},      // hexadecimal
        {"2A10", 0, "CLERK10", 0xFF0000, true},     // decimal, as the characters stand
        {"2A05", 0, "CLERK5", 0xFF0000, true},
        {"2A1F", 0, "CLERK1F", 0xFF0000, true},
        {"2910", 0, "GR.PLU16", 0xFF0000, true},
        {"3101", 0, "Pokladna|Hotovost", 0x00FF00, false}, // tender 1 is fixed
        {"3102", 0, "Karta", 0x00FF00, true},
        {"3103", 0, "TEND3", 0x00FF00, true},
        {"3705", 0, "Do kuchyne", 0x00FF00, true},
        {"3706", 0, "COOK6", 0x00FF00, true},
        {"ABCD", 0, "ABCD?", 0x00FFFF, true},
        {"2c0a", 0, "2c0a?", 0x00FFFF, true}, // codes are stored upper-case
        {"238", 0, "???", 0x00FFFF, false},
        {"23800", 1, "???", 0x00FFFF, false},
        {"", 0, "???", 0x00FFFF, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " level " + std::to_string(c.level));
        EXPECT_EQ(functions.KeyCodeToText(c.code, c.level, &names), c.text);
        EXPECT_EQ(functions.KeyCodeToColor(c.code, c.level), c.color);
        EXPECT_EQ(functions.IsKeyChangeable(c.code, c.level), c.changeable);
    }
}

TEST_F(KeyFunctionCatalogue, WithoutFileSetOrWithOtherPrefixesNumbersStay)
{
    // Without a name source, tenders and kitchen messages show prefix plus number.
    EXPECT_EQ(functions.KeyCodeToText("3101", 0, nullptr), "TEND1");
    EXPECT_EQ(functions.KeyCodeToText("3705", 0, nullptr), "COOK5");

    // The prefixes are public fields and are used as set.
    functions.PLUPrefix = "Zbo\x9E\xED ";
    functions.DeptPrefix = "ZS";
    functions.FuncPrefix = "F";
    // "1280" is PLU 12 under the new prefix; "FF" is department 255.
    EXPECT_EQ(functions.KeyCodeToText("1280", 0, nullptr), "Zbo\x9E\xED 12");
    EXPECT_EQ(functions.KeyCodeToText("2CFF", 0, nullptr), "ZS255");
    // Function 0x0F has no entry, so the prefix is followed by the raw characters "0F".
    EXPECT_EQ(functions.KeyCodeToText("0F00", 0, nullptr), "F0F");
}

TEST_F(KeyFunctionCatalogue, RemovedFunctionsFallBackToPrefixAndBecomeChangeable)
{
    // Returns how many entries were removed: both entries for 16, then none.
    EXPECT_EQ(functions.RemoveFunctions(16), 2);
    EXPECT_EQ(functions.RemoveFunctions(16), 0);
    ASSERT_EQ(functions.Functions.size(), 1u);
    EXPECT_EQ(functions.KeyCodeToText("1000", 0, &names), "FUNC10");
    // With its entry gone, "1000" gets the prefix text, white and changeable.
    EXPECT_EQ(functions.KeyCodeToColor("1000", 0), 0xFFFFFF);
    EXPECT_TRUE(functions.IsKeyChangeable("1000", 0));
}

} // namespace
