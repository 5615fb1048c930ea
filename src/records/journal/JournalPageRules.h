#pragma once

#include <string>
#include <vector>

// What the journal page shows for the open data set, the language and the user. The journal
// page applies it whenever it is filled and whenever the language changes.
struct JournalPageState {
    // Captions from the set's journal caption list (empty when missing).
    std::string ReadCaption;        // Zurnal1Button
    std::string ClearCaption;       // Zurnal2Button
    std::string PrintCaption;       // Zurnal3Button: line 2, or line 5 when there are more than 5
    std::string CopiesCaption;      // Zurnal6Button: line 6 when there are more than 6
    std::string OpenCaption;        // Zurnal4Button
    std::string SifraCaption;       // ZurnalSifraCheck
    bool ClearVisible = true;       // hidden in Slovak
    bool ClearEnabled = false;      // only with the reset right
    bool SifraCheckVisible = false; // Czech or Slovak and a non-fiscal set
    bool SifraLabelVisible = false; // Czech or Slovak and a fiscal set
    bool CopiesVisible = false;     // Zurnal6Button: Czech or Slovak
};

// languageBase: the UI language (12000 Czech, 27000 English, 39000 Slovak, 51000 German).
JournalPageState JournalPageRules(int languageBase, bool fiscal, bool resetRight,
                                  const std::vector<std::string> &journalTexts);

// Czech or Slovak: the languages in which the journal can be stored enciphered by choice.
bool IsCzechOrSlovak(int languageBase);
