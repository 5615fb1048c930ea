#pragma once

#include "platform/ScopedCurrent.h"

// The UI language of a run: the base of its block of string ids (12000 Czech, 27000 English,
// 39000 Slovak, 51000 German; 0 until one is chosen). The program's main owns one and makes it
// current for the whole run, so that every LoadLangString follows it; a tool's main does the
// same, and a test makes its own for as long as it runs (tests/support/LanguageScope.h).
class Language {
public:
    explicit Language(int base = 0) : m_base(base) {}
    Language(const Language &) = delete;
    Language &operator=(const Language &) = delete;

    int Base() const { return m_base; }
    void SetBase(int base) { m_base = base; }

    // The language made current last (platform::ScopedCurrent).
    static Language &Current() { return platform::ScopedCurrent<Language>::Get(); }
    using Use = platform::ScopedCurrent<Language>::Use;

private:
    int m_base;
};
