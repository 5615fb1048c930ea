// The key codes and key designs the default data give every model's default keyboard: after
// "default keyboard" on a new file, each key on each level the keyboard shows carries a code
// the designer can name (no "???", no unknown function), every key that is no PLU key has a
// design captioned in the user's language, and the shipped codes and designs are the ones the
// rules of DefaultKeyCodes and DefaultKeyDesigns give, so data and rules cannot drift apart.

#include "keyboard/DefaultKeyCodes.h"
#include "keyboard/DefaultKeyDesigns.h"
#include "keyboard/DefaultKeyboards.h"
#include "keyboard/KeyCodeAssignment.h"
#include "keyboard/KeyCodeMeaning.h"
#include "keyboard/WinColor.h"
#include "model/defaults/DefaultData.h"
#include "model/defaults/DefaultsModels.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using defaults_test::kModels;

// A new data set of the model variant, as File > New makes it. By hand: "New" makes no model
// variant, and the variant shapes the files from the start.
std::unique_ptr<TSoubory> NewVariantSet(const std::string &model, int variant)
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = model;
    set->ModelVariant = variant;
    set->ApplyModel();
    set->LoadDescriptions();
    set->ApplyModelKeyFunctions();
    set->BuildDefaultKeyboard();
    return set;
}

const std::vector<std::string> *Section(const TSoubory &set, const std::string &key)
{
    for (const auto &d : set.DefaultDataLists)
        if (d.Key == key)
            return &d.Lines;
    return nullptr;
}

// What the designer shows on every key of every level, after the keyboard defaults.
void CheckEveryKeyNamed(const std::string &where, TSoubory &set)
{
    TKlavesnice &keyboard = *set.Keyboard;
    const TSoubor &file15 = *set.GetSoubor(15);
    const auto read = [&file15](int start, int length) { return file15.ReadTextBlock(start, length); };
    const int levels = keyboard.UpperLevelKeysPerRow > 0 ? 3 : 1;
    int coded = 0;
    for (int level = 0; level < levels; ++level) {
        const auto drawn = KeyCodeAssignment::Assign(keyboard, read, set.ModelName, set.ModelVariant, level);
        ASSERT_FALSE(drawn.empty()) << where << " level " << level;
        std::set<std::int32_t> positions;
        for (const DrawnKey &d : drawn) {
            const TKlavesa &key = keyboard.Keys[static_cast<size_t>(d.Index)];
            if (key.Special != 0)
                continue;
            const std::string at = where + " level " + std::to_string(level) + " key " + std::to_string(d.Index);
            ASSERT_EQ(key.Code.size(), 4u) << at << " has no code (position " << key.Position << ")";
            EXPECT_TRUE(positions.insert(key.Position).second) << at << ": two keys read one code";
            const std::string caption = set.KeyFunctions.KeyCodeToText(key.Code, level, &set);
            EXPECT_NE(caption, "???") << at << " code " << key.Code;
            EXPECT_NE(caption.back(), '?') << at << " code " << key.Code;
            const KeyCodeMeaning meaning = KeyCodeMeaning::Decode(key.Code, level);
            if (meaning.Kind == KeyCodeKind::Function) {
                EXPECT_NE(set.KeyFunctions.FindFunction(static_cast<std::int32_t>(meaning.Number)), nullptr)
                    << at << " code " << key.Code << ": a function the model does not know";
            }
            if (meaning.Kind == KeyCodeKind::PLU) {
                EXPECT_GE(meaning.Number, 1) << at << " code " << key.Code;
            }
            ++coded;
        }
    }
    EXPECT_GT(coded, 0) << where;
}

// After the keyboard defaults: every key of level 0 that is no PLU key (and the feed keys)
// finds its design, captioned as the catalogue names the key in the current language, in the
// key's own colour; PLU keys have none, so the page names them.
void CheckEveryFunctionKeyDesigned(const std::string &where, TSoubory &set)
{
    TKlavesnice &keyboard = *set.Keyboard;
    const TSoubor &file15 = *set.GetSoubor(15);
    const auto read = [&file15](int start, int length) { return file15.ReadTextBlock(start, length); };
    int designed = 0;
    for (const DrawnKey &d : KeyCodeAssignment::Assign(keyboard, read, set.ModelName, set.ModelVariant, 0)) {
        const TKlavesa &key = keyboard.Keys[static_cast<size_t>(d.Index)];
        const std::string at = where + " key " + std::to_string(d.Index) + " code " + key.Code;
        if (key.Special != 0) {
            const std::string name = key.Special == 13 ? "BON" : "ZUR";
            const TKlavesaDesign *design = FindKeyDesign(set.KeyDesigns, name, 0);
            ASSERT_NE(design, nullptr) << at << " " << name;
            EXPECT_EQ(design->Line1 + (design->Line2.empty() ? "" : "|" + design->Line2),
                      key.Special == 13 ? set.KeyFunctions.BonCaption : set.KeyFunctions.JournalCaption)
                << at;
            ++designed;
            continue;
        }
        const TKlavesaDesign *design = FindKeyDesign(set.KeyDesigns, key.Code, 0);
        if (KeyCodeMeaning::Decode(key.Code, 0).Kind == KeyCodeKind::PLU) {
            EXPECT_EQ(design, nullptr) << at << ": a PLU key keeps the caption the page gives it";
            continue;
        }
        ASSERT_NE(design, nullptr) << at << " has no design";
        const std::string caption = design->Line1 + (design->Line2.empty() ? "" : "|" + design->Line2);
        EXPECT_EQ(caption, set.KeyFunctions.KeyCodeToText(key.Code, 0, &set)) << at;
        EXPECT_FALSE(design->Line1.empty()) << at;
        EXPECT_EQ(caption.find("???"), std::string::npos) << at << " " << caption;
        EXPECT_NE(caption.back(), '?') << at << " " << caption;
        EXPECT_EQ(design->KeyColor, key.Colour) << at;
        ++designed;
    }
    EXPECT_GT(designed, 0) << where;
}

} // namespace

TEST(DefaultKeyboardCodes, EveryKeyOfEveryModelsDefaultKeyboardHasACodeAfterTheDefaults)
{
    LanguageScope language;
    int checked = 0;
    for (int base : {12000, 27000, 39000, 51000}) {
        Language::Current().SetBase(base);
        std::set<std::string> compared;
        for (const char *model : kModels) {
            for (const DefaultData::Variant &variant : DefaultData::VariantsOf(model).Rows) {
                const std::string where = std::string(model) + " " + variant.Key + " language " + std::to_string(base);
                auto set = NewVariantSet(model, variant.VariantCode);
                ASSERT_NE(set->Keyboard, nullptr) << where;
                const std::vector<std::string> *section = Section(*set, variant.Key);
                ASSERT_NE(section, nullptr) << where;

                // As the keyboard's defaults button does.
                set->BuildDefaultKeyboard();
                TSoubor &file15 = *set->GetSoubor(15);
                ASSERT_TRUE(DefaultData::LoadInto(*section, "#15", file15)) << where << ": no #15";
                if (file15.MaxRows > 0) {
                    EXPECT_LE(file15.RowCount(), file15.MaxRows) << where;
                }
                CheckEveryKeyNamed(where, *set);
                ASSERT_TRUE(DefaultData::LoadKeyDesigns(*section, *set)) << where << ": no #KD";
                CheckEveryFunctionKeyDesigned(where, *set);

                // The shipped codes are the rules' codes, for the first model that offers the
                // section (ECR 906F takes the codes of the ECR 904F; its keys read them too).
                if (!compared.insert(variant.Key).second)
                    continue;
                auto keyboard = DefaultKeyboards::Build(model, variant.VariantCode);
                const std::string text = DefaultKeyCodes::Text(
                    *keyboard, model, variant.VariantCode,
                    [&set](int n) { return set->KeyFunctions.FindFunction(n) != nullptr; });
                EXPECT_EQ(DefaultData::SubSection(*section, "#15"), DefaultKeyCodes::Records(text)) << where;
                KeyCodeAssignment::Assign(*keyboard, text, model, variant.VariantCode, 0);
                const KeyDesignList designs = DefaultKeyDesigns::Designs(
                    *keyboard,
                    [&set](const std::string &code) { return set->KeyFunctions.KeyCodeToText(code, 0, set.get()); },
                    set->KeyFunctions.BonCaption, set->KeyFunctions.JournalCaption);
                std::vector<std::string> lines;
                for (const auto &design : designs)
                    lines.push_back(design->ToText());
                EXPECT_EQ(DefaultData::SubSection(*section, "#KD"), lines) << where;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 4 * 30);
}

// The rules on one keyboard: the grey block holds the digits, the last green key is cash, the
// receipt-feed key has no code and the white keys are PLU 1, 2, ... in reading order.
TEST(DefaultKeyboardCodes, TheLayoutsColoursGiveTheFunctionsAndWhiteKeysArePlusInReadingOrder)
{
    auto keyboard = DefaultKeyboards::Build("ECR 707T/707TF", 18);
    ASSERT_NE(keyboard, nullptr);
    const std::string text = DefaultKeyCodes::Text(*keyboard, "ECR 707T/707TF", 18, {});
    EXPECT_EQ(text.size() % DefaultKeyCodes::RecordChars, 0u);
    std::vector<std::string> grey, white, green;
    for (const TKlavesa &key : keyboard->Keys) {
        if (key.KeyType == 0)
            continue;
        if (key.Special != 0) {
            EXPECT_TRUE(key.Code.empty());
            continue;
        }
        if (key.Colour == WinColors::Grey)
            grey.push_back(key.Code);
        else if (key.Colour == WinColors::White)
            white.push_back(key.Code);
        else if (key.Colour == WinColors::Green)
            green.push_back(key.Code);
    }
    EXPECT_EQ(grey, (std::vector<std::string>{"0800", "0900", "0A00", "0500", "0600", "0700", "0200", "0300",
                                              "0400", "0100", "0B00", "0C00"}));
    ASSERT_GE(white.size(), 3u);
    EXPECT_EQ(white[0], "0180");
    EXPECT_EQ(white[1], "0280");
    EXPECT_EQ(white[2], "0380");
    ASSERT_FALSE(green.empty());
    EXPECT_EQ(green.front(), "1100") << "subtotal first";
    EXPECT_EQ(green.back(), "3101") << "the large green key is cash";

    const auto records = DefaultKeyCodes::Records("0123" + std::string(84, '0') + "4567");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "1|0123" + std::string(84, '0') + "|");
    EXPECT_EQ(records[1], "2|4567|");
}

// The design rules on one keyboard: the digits large, the large green key one size up, bold
// captions with a rule between two lines, white text on the dark keys, the feed keys with an
// arrow, no design for a PLU key.
TEST(DefaultKeyboardCodes, TheDesignRulesOnTheKeyboardOfA707)
{
    auto keyboard = DefaultKeyboards::Build("ECR 707T/707TF", 18);
    ASSERT_NE(keyboard, nullptr);
    const std::string text = DefaultKeyCodes::Text(*keyboard, "ECR 707T/707TF", 18, {});
    KeyCodeAssignment::Assign(*keyboard, text, "ECR 707T/707TF", 18, 0);
    keyboard->Keys[2].Colour = WinColors::Blue; // a dark key, to see its text white
    const std::string darkCode = keyboard->Keys[2].Code;
    const auto caption = [](const std::string &code) {
        return code == "1100" ? std::string("MEZI|SOUČET") : code == "3101" ? std::string("HOTOVOST") : "F" + code;
    };
    const KeyDesignList designs = DefaultKeyDesigns::Designs(*keyboard, caption, "BON", "ŽURNÁL");
    std::map<std::string, const TKlavesaDesign *> byName;
    for (const auto &design : designs)
        EXPECT_TRUE(byName.emplace(design->Name, design.get()).second) << design->Name << " twice";
    for (const char *feed : {"BON", "ZUR"}) {
        ASSERT_TRUE(byName.count(feed)) << feed;
        EXPECT_EQ(byName[feed]->PictureCode, 5) << feed;
        EXPECT_EQ(byName[feed]->PictureAlign, 0) << feed;
        EXPECT_EQ(byName[feed]->KeyColor, WinColors::Yellow) << feed;
    }
    EXPECT_EQ(byName["ZUR"]->Line1, "ŽURNÁL");

    ASSERT_TRUE(byName.count("0800")); // the digit 7
    EXPECT_EQ(byName["0800"]->Line1, "F0800");
    EXPECT_EQ(byName["0800"]->Size1, 2) << "five letters";
    ASSERT_TRUE(byName.count("1100"));
    const TKlavesaDesign &subtotal = *byName["1100"];
    EXPECT_EQ(subtotal.Line1, "MEZI");
    EXPECT_EQ(subtotal.Line2, "SOUČET");
    EXPECT_TRUE(subtotal.Rule1);
    EXPECT_EQ(subtotal.Style1, 2);
    EXPECT_EQ(subtotal.Style2, 2);
    EXPECT_EQ(subtotal.KeyColor, WinColors::Green);
    EXPECT_EQ(subtotal.TextColor, 0u);
    ASSERT_TRUE(byName.count("3101"));
    EXPECT_EQ(byName["3101"]->Line1, "HOTOVOST");
    EXPECT_EQ(byName["3101"]->Size1, 2) << "eight letters on the large key: one size up from 1";
    EXPECT_FALSE(byName["3101"]->Rule1);
    ASSERT_TRUE(byName.count(darkCode));
    EXPECT_EQ(byName[darkCode]->TextColor, WinColors::White);
    for (const TKlavesa &key : keyboard->Keys)
        if (key.KeyType != 0 && key.Special == 0 &&
            KeyCodeMeaning::Decode(key.Code, 0).Kind == KeyCodeKind::PLU) {
            EXPECT_FALSE(byName.count(key.Code)) << key.Code;
        }

    // The digits themselves are drawn largest.
    const KeyDesignList digits = DefaultKeyDesigns::Designs(
        *keyboard, [](const std::string &code) { return code == "0800" ? std::string("7") : std::string("X"); }, "B",
        "Z");
    for (const auto &design : digits)
        if (design->Name == "0800") {
            EXPECT_EQ(design->Size1, 4);
        }
}
