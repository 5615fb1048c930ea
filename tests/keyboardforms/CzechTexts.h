#pragma once

#include "model/text/LangStrings.h"

// The Czech texts for the lifetime of the object, so that windows and messages built inside it
// carry real texts; the language before is restored after.
class CzechTexts {
public:
    CzechTexts() : previous_(LanguageBase) { LanguageBase = 12000; }
    ~CzechTexts() { LanguageBase = previous_; }
    CzechTexts(const CzechTexts &) = delete;
    CzechTexts &operator=(const CzechTexts &) = delete;

private:
    int previous_;
};
