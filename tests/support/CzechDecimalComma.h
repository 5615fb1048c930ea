#pragma once

#include "support/LanguageScope.h"

#include <gtest/gtest.h>

// Czech texts, and with them the decimal comma, while the object lives, as the expected prints
// are written; the language goes back after.
class CzechDecimalComma {
public:
    CzechDecimalComma() = default;
    CzechDecimalComma(const CzechDecimalComma &) = delete;
    CzechDecimalComma &operator=(const CzechDecimalComma &) = delete;

private:
    LanguageScope m_czech{12000};
};

// A test whose every case runs in Czech with a decimal comma.
class CzechPrintTest : public ::testing::Test {
private:
    CzechDecimalComma m_czech;
};
