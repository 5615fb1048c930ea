#pragma once

#include "model/text/LangStrings.h"
#include "platform/SystemEnvironment.h"

#include <gtest/gtest.h>

// Czech texts and a decimal comma while the object lives, as the expected prints are written;
// both go back to "not chosen" after.
class CzechDecimalComma {
public:
    CzechDecimalComma()
    {
        LanguageBase = 12000;
        platform::SystemEnvironment::SetDecimalSeparatorForTesting(',');
    }
    ~CzechDecimalComma()
    {
        LanguageBase = 0;
        platform::SystemEnvironment::SetDecimalSeparatorForTesting('\0');
    }
    CzechDecimalComma(const CzechDecimalComma &) = delete;
    CzechDecimalComma &operator=(const CzechDecimalComma &) = delete;
};

// A test whose every case runs in Czech with a decimal comma.
class CzechPrintTest : public ::testing::Test {
private:
    CzechDecimalComma m_czech;
};
