#include "widgets/LanguageRules.h"

namespace widgets {

std::vector<std::pair<std::string, bool>> LanguageRuleSet::Shown() const
{
    return {
        {"MMCReaderMenu", cardReader},
        {"MMCReaderButton", cardReader},
        {"CLOVERMenu", clover},
        {"CLOVERSepMenu", true},
        {"F147Label", f147},
        {"F147Combo", f147},
        {"FiskalRadioGroup", fiscalChoice},
        {"KodRadioGroup", false},
        {"Res1Button", resetButtons},
        {"Res12Button", resetButtons},
        {"Res13Button", resetButtons},
        {"Res14Button", resetButtons},
        {"Zurnal2Button", resetButtons},
        // Showing the journal file brings these back where its rule allows them.
        {"ZurnalSifraCheck", false},
        {"ZurnalSifraLabel", false},
        {"NacistRAMButton", readRam},
    };
}

LanguageRuleSet LanguageRules(int base, bool readRamMode)
{
    // A base of no language (none chosen yet) follows the Czech rule, the forms' own language.
    const bool slovak = base == kSlovakBase;
    const bool czech = !slovak && base != kEnglishBase && base != kGermanBase;
    LanguageRuleSet rules;
    rules.base = base;
    rules.cardReader = czech || slovak;
    rules.clover = base == kEnglishBase || base == kGermanBase;
    rules.f147 = !slovak;
    rules.fiscalChoice = czech || slovak;
    rules.resetButtons = !slovak;
    rules.readRam = readRamMode;
    rules.res11Top = slovak ? 8 : 40;
    rules.zur2PanelTop = slovak ? 40 : 72;
    rules.roomForCipherCheck = czech || slovak;
    return rules;
}

JournalPageTops JournalPagePositions(const LanguageRuleSet &rules, int zurnal2Bottom, int checkHeight)
{
    JournalPageTops tops;
    tops.res11 = rules.res11Top;
    // The cipher check sits 6 pixels below Zurnal2Button when that button is shown, else where
    // Zur2Panel would stand; Zur2Panel then takes the check's top.
    tops.cipherCheck = rules.resetButtons ? zurnal2Bottom + 6 : rules.zur2PanelTop;
    tops.zur2Panel = tops.cipherCheck;
    if (rules.roomForCipherCheck)
        tops.zur2Panel += checkHeight + 6;
    return tops;
}

} // namespace widgets
