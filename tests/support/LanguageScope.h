#pragma once

#include "model/text/LangStrings.h"
#include "model/text/Language.h"

// The UI language of a test (a language base: 12000 Czech, 27000 English): a language of the
// test's own, current while the object lives. Without a base it starts from the language in
// place (a fixture's), so that a test may change it freely. Whatever the test changes goes with
// the object; the language before it comes back after, untouched.
class LanguageScope {
public:
    LanguageScope() : LanguageScope(Language::Current().Base()) {}
    explicit LanguageScope(int base) : m_language(base), m_use(m_language) {}
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;

    Language &Get() { return m_language; }

private:
    Language m_language;
    Language::Use m_use;
};
