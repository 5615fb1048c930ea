#pragma once

#include <string>
#include <utility>
#include <vector>

namespace widgets {

// The controls that a UI language switches on or off, and the positions that follow from it.
// Plain data, so every window that carries one of these controls asks the same rule.
struct LanguageRuleSet {
    int base = 12000;
    bool cardReader = false;   // MMCReaderMenu, MMCReaderButton: Czech or Slovak
    bool clover = false;       // CLOVERMenu: English or German
    bool f147 = false;         // F147Label, F147Combo: not Slovak
    bool fiscalChoice = false; // FiskalRadioGroup of the model dialog: Czech or Slovak
    bool resetButtons = false; // Res1Button, Res12Button, Res13Button, Res14Button, Zurnal2Button: not Slovak
    bool readRam = false;      // NacistRAMButton: with "/READRAM", any language
    // Journal page: tops of Res11Button and Zur2Panel before Zur2Panel follows the cipher check.
    int res11Top = 40;
    int zur2PanelTop = 72;
    // Czech and Slovak leave room for the cipher check above Zur2Panel.
    bool roomForCipherCheck = false;

    // Every control the rule reaches, with whether it is shown. Controls shown or hidden
    // "never" and "always" are in the list too.
    std::vector<std::pair<std::string, bool>> Shown() const;
};

constexpr int kCzechBase = 12000;
constexpr int kEnglishBase = 27000;
constexpr int kSlovakBase = 39000;
constexpr int kGermanBase = 51000;

// The rule for a language base; readRamMode is the "/READRAM" switch of the command line. A
// base of no language follows the Czech rule.
LanguageRuleSet LanguageRules(int base, bool readRamMode = false);

// Tops on the journal page once the language is applied: Res11Button, ZurnalSifraCheck and
// Zur2Panel. zurnal2Bottom is the bottom edge of Zurnal2Button (used when it is shown),
// checkHeight the height of the cipher check box.
struct JournalPageTops {
    int res11 = 0;
    int cipherCheck = 0;
    int zur2Panel = 0;
};
JournalPageTops JournalPagePositions(const LanguageRuleSet &rules, int zurnal2Bottom, int checkHeight);

} // namespace widgets
