#pragma once

#include "model/files/StockQuantity.h"

#include <optional>
#include <string>

// What the decimal edits of the stock windows let through: digits and Backspace, and "," or
// "." turned into the locale's decimal separator; everything else, the minus sign included,
// is dropped. The number edits take digits and Backspace only.
class DecimalKeyFilter {
public:
    static constexpr char Backspace = '\b';
    // The character to insert for a typed one, nullopt when it is dropped.
    static std::optional<char> Decimal(char typed, char separator);
    static std::optional<char> Digits(char typed);

    // A decimal text as the edits hold it ("2,5", "2.5", "7"); nullopt when it is empty or not
    // a number.
    static std::optional<double> Parse(const std::string &text);
    // The same text as a stock quantity, exact: at most three decimals and 64 bits of
    // thousandths; nullopt otherwise.
    static std::optional<StockQuantity> ParseQuantity(const std::string &text);
    // A text Parse takes, as whole thousandths exactly, further decimals rounded half away
    // from zero; nullopt when Parse refuses it or it is beyond 64 bits of thousandths.
    static std::optional<StockQuantity> ParseRounded(const std::string &text);
};
