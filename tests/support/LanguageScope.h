#pragma once

#include "model/text/LangStrings.h"

// The UI language of a test (a language base: 12000 Czech, 27000 English) while the object
// lives; the language before it comes back after, so a scope inside a fixture that chose a
// language leaves the fixture's language in place.
class LanguageScope {
public:
    explicit LanguageScope(int base) : m_saved(LanguageBase) { LanguageBase = base; }
    ~LanguageScope() { LanguageBase = m_saved; }
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;

private:
    int m_saved;
};
