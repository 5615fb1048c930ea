#pragma once

#include "model/files/TSkladKarta.h"

#include <array>
#include <string>

class TSkladKartaList;

// The OK checks of the card dialog, in order, as data: the dialog shows the message and
// focuses the field named. Texts are code page 1250.
class CardValidator {
public:
    // What the dialog's edits hold.
    struct Input {
        bool NewCard = false; // the number is editable and checked only then
        std::string Number;
        std::string Name;
        std::string Unit;
        std::string Price;
        std::array<std::string, TSkladKarta::LinkCount> Plu;
        std::array<std::string, TSkladKarta::LinkCount> Coef;
    };
    struct Result {
        int MessageId = 0;       // 0: accepted
        std::string Field;       // objectName of the edit to focus
        std::string Argument;    // fills the message's "%s" when not empty
        int Number = 0;          // parsed for a new card
        StockQuantity Price; // 0 when empty, not a number or beyond 64 bits of thousandths
        std::array<StockQuantity, TSkladKarta::LinkCount> Coef{}; // 0 for a link without PLU
        bool Accepted() const { return MessageId == 0; }
    };

    static constexpr double MinimumCoef = 0.0009;
    // A price that is a number but beyond 64 bits of thousandths (the largest price in Argument).
    static constexpr int PriceTooLargeMessageId = 1994;

    static Result Check(const Input &input, const TSkladKartaList &cards);
};
