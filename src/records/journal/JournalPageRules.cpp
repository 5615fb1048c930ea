/*
 * Turns the language, the set's fiscal flag, the reset right and the caption list into what the
 * journal page shows; captions missing from the list come out empty.
 */
#include "records/journal/JournalPageRules.h"

namespace {

constexpr int CzechBase = 12000;
constexpr int SlovakBase = 39000;

std::string Line(const std::vector<std::string> &lines, size_t index)
{
    return index < lines.size() ? lines[index] : std::string();
}

} // namespace

bool IsCzechOrSlovak(int languageBase)
{
    return languageBase == CzechBase || languageBase == SlovakBase;
}

JournalPageState JournalPageRules(int languageBase, bool fiscal, bool resetRight,
                                  const std::vector<std::string> &journalTexts)
{
    JournalPageState state;
    state.ReadCaption = Line(journalTexts, 0);
    state.ClearCaption = Line(journalTexts, 1);
    state.PrintCaption = Line(journalTexts, journalTexts.size() > 5 ? 5 : 2);
    state.CopiesCaption = journalTexts.size() > 6 ? journalTexts[6] : std::string();
    state.OpenCaption = Line(journalTexts, 3);
    state.SifraCaption = journalTexts.size() >= 5 ? journalTexts[4] : std::string();
    // Clear is hidden only for Slovak, and the cipher and copies controls appear only for Czech or
    // Slovak.
    state.ClearVisible = languageBase != SlovakBase;
    state.ClearEnabled = resetRight;
    const bool local = IsCzechOrSlovak(languageBase);
    state.SifraCheckVisible = local && !fiscal;
    state.SifraLabelVisible = local && fiscal;
    state.CopiesVisible = local;
    return state;
}
