#include "widgets/LanguageRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace widgets;

namespace {

std::map<std::string, bool> ShownOf(const LanguageRuleSet &rules)
{
    std::map<std::string, bool> shown;
    for (const auto &[name, on] : rules.Shown())
        shown[name] = on;
    return shown;
}

} // namespace

TEST(LanguageRules, ControlsShownPerLanguage)
{
    struct Case {
        const char *control;
        bool cs, en, sk, de;
    };
    const Case cases[] = {
        {"MMCReaderMenu", true, false, true, false},      {"MMCReaderButton", true, false, true, false},
        {"CLOVERMenu", false, true, false, true},         {"CLOVERSepMenu", true, true, true, true},
        {"F147Label", true, true, false, true},           {"F147Combo", true, true, false, true},
        {"FiskalRadioGroup", true, false, true, false},   {"KodRadioGroup", false, false, false, false},
        {"Res1Button", true, true, false, true},          {"Res12Button", true, true, false, true},
        {"Res13Button", true, true, false, true},         {"Res14Button", true, true, false, true},
        {"Zurnal2Button", true, true, false, true},       {"ZurnalSifraCheck", false, false, false, false},
        {"ZurnalSifraLabel", false, false, false, false}, {"NacistRAMButton", false, false, false, false},
    };
    const std::map<std::string, bool> cs = ShownOf(LanguageRules(kCzechBase));
    const std::map<std::string, bool> en = ShownOf(LanguageRules(kEnglishBase));
    const std::map<std::string, bool> sk = ShownOf(LanguageRules(kSlovakBase));
    const std::map<std::string, bool> de = ShownOf(LanguageRules(kGermanBase));
    EXPECT_EQ(cs.size(), std::size(cases)); // every control of the rule is in the table
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        ASSERT_EQ(cs.count(c.control), 1u);
        EXPECT_EQ(cs.at(c.control), c.cs);
        EXPECT_EQ(en.at(c.control), c.en);
        EXPECT_EQ(sk.at(c.control), c.sk);
        EXPECT_EQ(de.at(c.control), c.de);
    }
}

TEST(LanguageRules, ReadRamButtonFollowsTheSwitchInEveryLanguage)
{
    for (int base : {kCzechBase, kEnglishBase, kSlovakBase, kGermanBase}) {
        EXPECT_TRUE(ShownOf(LanguageRules(base, true)).at("NacistRAMButton")) << base;
        EXPECT_FALSE(ShownOf(LanguageRules(base, false)).at("NacistRAMButton")) << base;
    }
}

TEST(LanguageRules, NoLanguageYetFollowsTheCzechRule)
{
    const LanguageRuleSet none = LanguageRules(0);
    EXPECT_EQ(ShownOf(none), ShownOf(LanguageRules(kCzechBase)));
    EXPECT_EQ(none.res11Top, 40);
}

TEST(LanguageRules, JournalPageTopsAndTheSlovakOffsets)
{
    struct Case {
        int base;
        int res11, cipher, zur2;
    };
    // Zurnal2Button ends at 60, the cipher check is 17 high.
    const Case cases[] = {
        {kCzechBase, 40, 66, 66 + 17 + 6},
        {kEnglishBase, 40, 66, 66},
        {kGermanBase, 40, 66, 66},
        {kSlovakBase, 8, 40, 40 + 17 + 6}, // Zurnal2Button hidden: the panel's own top
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        const LanguageRuleSet rules = LanguageRules(c.base);
        EXPECT_EQ(rules.res11Top, c.base == kSlovakBase ? 8 : 40);
        EXPECT_EQ(rules.zur2PanelTop, c.base == kSlovakBase ? 40 : 72);
        const JournalPageTops tops = JournalPagePositions(rules, 60, 17);
        EXPECT_EQ(tops.res11, c.res11);
        EXPECT_EQ(tops.cipherCheck, c.cipher);
        EXPECT_EQ(tops.zur2Panel, c.zur2);
    }
}
