/*
 * Checks the rules that give a key its look when it has no saved design, that take captions from
 * register name files, and that find a saved design by code and level. The fixture fills a
 * function catalogue and a FakeKeyNames with departments, clerks, tenders, kitchen messages, PLU
 * groups and PLU names. Every fill starts from the Stale design, so each field the rules set is
 * seen to change, and each field they leave alone is seen to stay.
 */
#include "KeyboardTestSupport.h"

#include "keyboard/KeyCodeMeaning.h"
#include "keyboard/KeyDesignRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class KeyDesignRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entry format is code;caption;list text;colour letter;protection. The decimal codes 16,
        // 32, 48 and 64 are the hexadecimal 10, 20, 30 and 40 that open key codes "1000" to
        // "4000"; a '|' in a caption splits it over two lines.
        functions.AddFromText("16;MEZI|SOUCET;Mezisou\xE8"
                              "et;M;P;");
        functions.AddFromText("32;7;Sedm;\xC8;;");
        functions.AddFromText("48;00;Dv\xEC nuly;;;");
        functions.AddFromText("64;10;Deset;;;");
        // A '|' in a register name also splits it into Line1 and Line2.
        names.Files[KeyCodeFiles::Department] = {"Pe\xE8ivo", "Ml\xE9ko|S\xFDry"};
        names.Files[KeyCodeFiles::Clerk] = {"Jana"};
        names.Files[KeyCodeFiles::Tender] = {"Hotovost8", "Karta8"};
        names.Files[KeyCodeFiles::KitchenMessage] = {"K1"};
        names.Files[KeyCodeFiles::PLUGroup] = {"Zelenina"};
        // PLU names by number; 8005 is reached only through the upper-level reading of "0580".
        names.PLUNames = {{0, "Nula"}, {23, "Rohl\xEDk"}, {8005, "Chleba|velk\xFD"}};
        names.Tenders = {{2, "Karta"}};
    }

    // Builds a key with the given code; the special value picks the receipt and journal feed cases
    // (13 and 14).
    static TKlavesa Key(const char *code, std::uint8_t special = 0)
    {
        TKlavesa key(1, 0xFFFFFF, special);
        key.Code = code;
        return key;
    }

    // A design full of other values, so that every field the rules set is seen to be set.
    static void Stale(TKlavesaDesign &d) { d.FromText("OLD~a~5~3~2~b~5~3~2~c~5~3~2~A~A~1~2~9x.bmp~2~"); }

    TKlavFunkce functions;
    FakeKeyNames names;
};

TEST_F(KeyDesignRules, DefaultLookOfAKeyWithoutDesign)
{
    const struct {
        const char *name;
        TKlavesa key;
        bool useNames;
        int level;
        std::function<void(TKlavesaDesign &)> expect; // changes from the common defaults
    } cases[] = {
        {"receipt feed", Key("", 13), true, 0,
         [](TKlavesaDesign &d) { d.Name = "BON", d.KeyColor = 0x00FFFF, d.Line1 = "BON"; }},
        {"journal feed on an upper level", Key("", 14), true, 1,
         [](TKlavesaDesign &d) { d.Name = "ZUR", d.KeyColor = 0x00FFFF, d.Line1 = "ZURNAL"; }},
        {"PLU by prefix", Key("2380"), false, 0,
         [](TKlavesaDesign &d) { d.Name = "2380", d.KeyColor = 0xFFFFFF, d.Line1 = "PLU23"; }},
        {"PLU by name", Key("2380"), true, 0,
         [](TKlavesaDesign &d) { d.Name = "2380", d.KeyColor = 0xFFFFFF, d.Line1 = "Rohl\xEDk"; }},
        {"four-digit PLU, name in two lines", Key("0580"), true, 1,
         [](TKlavesaDesign &d) {
             // On level 1 "0580" is read c3 c4 c1 c2, giving PLU 8005, and the level is appended
             // to the design name.
             d.Name = "05801", d.KeyColor = 0xFFFFFF, d.Line1 = "Chleba", d.Line2 = "velk\xFD";
         }},
        {"upper level: every code a PLU", Key("2C02"), false, 2,
         [](TKlavesaDesign &d) { // read c3 c4 c1 c2
             // c3 c4 c1 c2 of "2C02" is "022C", shown without the leading zero as 22C.
             d.Name = "2C022", d.KeyColor = 0xFFFFFF, d.Line1 = "PLU22C";
         }},
        {"department name", Key("2C02"), true, 0,
         [](TKlavesaDesign &d) {
             // "2C" marks a department and "02" picks its second name.
             d.Name = "2C02", d.KeyColor = 0xC0C0C0, d.Line1 = "Ml\xE9ko", d.Line2 = "S\xFDry";
         }},
        {"department beyond the file", Key("2C05"), true, 0,
         [](TKlavesaDesign &d) { d.Name = "2C05", d.KeyColor = 0xC0C0C0, d.Line1 = "DEPT5"; }},
        {"clerk on a blue key: white text", Key("2A01"), true, 0,
         [](TKlavesaDesign &d) {
             // This key colour gets white text, while the default text colour is black.
             d.Name = "2A01", d.KeyColor = 0xFF0000, d.TextColor = 0xFFFFFF, d.Line1 = "Jana";
         }},
        {"PLU group", Key("2901"), true, 0,
         [](TKlavesaDesign &d) {
             d.Name = "2901", d.KeyColor = 0xFF0000, d.TextColor = 0xFFFFFF, d.Line1 = "Zelenina";
         }},
        {"tender keeps the catalogue's name", Key("3102"), true, 0,
         [](TKlavesaDesign &d) { d.Name = "3102", d.KeyColor = 0x00FF00, d.Line1 = "Karta"; }},
        {"function caption in two lines", Key("1000"), false, 0,
         [](TKlavesaDesign &d) {
             // "10" is function 16, whose caption is split at '|'; colour letter M gives this key
             // colour.
             d.Name = "1000", d.KeyColor = 0xFF0000, d.TextColor = 0xFFFFFF, d.Line1 = "MEZI",
             d.Line2 = "SOUCET";
         }},
        {"digit caption on a red key: largest size", Key("2000"), false, 0,
         [](TKlavesaDesign &d) {
             // "20" is function 32, with caption "7": a single digit is drawn in size 4 instead of
             // the default 2.
             d.Name = "2000", d.KeyColor = 0x0000FF, d.TextColor = 0xFFFFFF, d.Line1 = "7", d.Size1 = 4;
         }},
        {"double zero: largest size", Key("3000"), false, 0,
         [](TKlavesaDesign &d) { d.Name = "3000", d.KeyColor = 0xFFFFFF, d.Line1 = "00", d.Size1 = 4; }},
        {"two digits: normal size", Key("4000"), false, 0,
         [](TKlavesaDesign &d) { d.Name = "4000", d.KeyColor = 0xFFFFFF, d.Line1 = "10"; }},
        {"unknown code", Key("ABCD"), true, 0,
         [](TKlavesaDesign &d) { d.Name = "ABCD", d.KeyColor = 0x00FFFF, d.Line1 = "ABCD?"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TKlavesaDesign expected;
        // Common defaults: every line size 2 and alignment 1, picture alignment 1, black text; the
        // case lambda adds only its differences.
        expected.Size1 = expected.Size2 = expected.Size3 = 2;
        expected.Align1 = expected.Align2 = expected.Align3 = 1;
        expected.PictureAlign = 1;
        expected.TextColor = 0x000000;
        c.expect(expected);

        TKlavesaDesign d;
        Stale(d);
        FillKeyPaintText(d, c.key, c.useNames, c.level, functions, &names);
        ExpectSameRecord(expected, d);
        // The default look never has a picture, although Stale set the bitmap code with a file.
        EXPECT_EQ(d.Picture, nullptr);
    }
}

TEST_F(KeyDesignRules, NameLookupsThatCannotReadANumberFail)
{
    TKlavesaDesign d;
    // The clerk number is read as decimal from the characters "1F" and fails, whether by the fill
    // rule or by the register lookup.
    EXPECT_THROW(FillKeyPaintText(d, Key("2A1F"), true, 0, functions, &names), EKeyCodeNumberError);
    EXPECT_THROW(FillKeyCaptionFromRegister(d, 0, Key("2A1F"), names), EKeyCodeNumberError);
    // Without names the number is not parsed, and the prefix takes the raw characters.
    FillKeyPaintText(d, Key("2A1F"), false, 0, functions, &names);
    EXPECT_EQ(d.Line1, "CLERK1F");

    // An exception from the name source reaches the caller; a null name source skips names
    // altogether.
    names.PLUFileDamaged = true;
    EXPECT_THROW(FillKeyPaintText(d, Key("2380"), true, 0, functions, &names), std::invalid_argument);
    FillKeyPaintText(d, Key("2380"), true, 0, functions, nullptr); // no file set: no names
    EXPECT_EQ(d.Line1, "PLU23");
}

TEST_F(KeyDesignRules, CaptionFromRegisterFiles)
{
    const struct {
        const char *code;
        int level;
        const char *line1, *line2; // nullptr: no name, design untouched
    } cases[] = {
        {"2380", 0, "Rohl\xEDk", ""},
        {"0580", 1, "Chleba", "velk\xFD"},
        {"A180", 0, "Nula", ""}, // PLU digits 0A1 are no number: PLU 0
        {"2C02", 0, "Ml\xE9ko", "S\xFDry"},
        {"2A01", 0, "Jana", ""},
        {"2901", 0, "Zelenina", ""},
        {"3101", 0, "Hotovost8", ""}, // tenders and kitchen messages from their files
        {"3701", 0, "K1", ""},
        {"3702", 0, nullptr, nullptr},
        {"2910", 0, nullptr, nullptr},
        {"1000", 0, nullptr, nullptr},
        {"23A0", 0, nullptr, nullptr},
        {"238", 0, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        TKlavesaDesign d;
        Stale(d);
        // A found name replaces Line1 and Line2 and clears Line3; everything else, Name included,
        // keeps its Stale value. A kitchen row beyond the file, a PLU group beyond the file, a
        // function key, "23A0" and a short code leave the design untouched and return false.
        const bool found = FillKeyCaptionFromRegister(d, c.level, Key(c.code), names);
        TKlavesaDesign expected;
        Stale(expected);
        if (c.line1) {
            expected.Line1 = c.line1;
            expected.Line2 = c.line2;
            expected.Line3.clear();
        }
        EXPECT_EQ(found, c.line1 != nullptr);
        ExpectSameRecord(expected, d);
    }
    // The designer's key label names only PLU, departments, clerks and PLU groups.
    EXPECT_EQ(KeyRegisterName("3101", 0, names), std::nullopt);
    // Department 1 is the first row of the department file.
    EXPECT_EQ(KeyRegisterName("2C01", 0, names), "Pe\xE8ivo");
}

// A design named with the bare code serves level 0, and code plus level digit serves upper levels;
// of two designs with the same name the first in the list is found.
TEST_F(KeyDesignRules, FindKeyDesignByCodeAndLevelSuffix)
{
    KeyDesignList designs;
    for (const char *name : {"2380", "23801", "BON", "2380"}) {
        designs.push_back(std::make_unique<TKlavesaDesign>());
        designs.back()->Name = name;
    }
    EXPECT_EQ(FindKeyDesign(designs, "2380", 0), designs[0].get());
    EXPECT_EQ(FindKeyDesign(designs, "2380", 1), designs[1].get());
    EXPECT_EQ(FindKeyDesign(designs, "2380", 2), nullptr);
    EXPECT_EQ(FindKeyDesign(designs, "BON", 0), designs[2].get());
    EXPECT_EQ(FindKeyDesign(designs, "ZUR", 0), nullptr);
}

} // namespace
