#pragma once

#include "support/LanguageScope.h"

// The Czech texts for the lifetime of the object, so that windows and messages built inside it
// carry real texts; the language before is restored after.
class CzechTexts {
public:
    CzechTexts() = default;
    CzechTexts(const CzechTexts &) = delete;
    CzechTexts &operator=(const CzechTexts &) = delete;

private:
    LanguageScope m_czech{12000};
};
