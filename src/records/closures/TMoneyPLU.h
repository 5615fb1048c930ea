#pragma once

#include <cstdint>
#include <string>

// One PLU as it was last sent to a register: the key (sale code or EAN) and the nine fields
// taken from the goods card of the accounting package. Texts are code page 1250.
struct TMoneyPLU {
    std::string SaleCode;
    int32_t CardNumber = 0;  // goods card number (CISKARTY)
    int32_t StockNumber = 0; // stock number (CISSKLAD)
    int32_t Price = 0;       // hundredths of the currency unit
    int32_t VatRate = 0;     // whole percent
    std::string UKod;
    std::string Unit;
    std::string GoodsName;
    std::string ShortName;
    int32_t DobZar = 0;

    // The nine fields after the sale code.
    bool SameFields(const TMoneyPLU &other) const
    {
        return CardNumber == other.CardNumber && StockNumber == other.StockNumber && Price == other.Price &&
               VatRate == other.VatRate && UKod == other.UKod && Unit == other.Unit &&
               GoodsName == other.GoodsName && ShortName == other.ShortName && DobZar == other.DobZar;
    }
    void CopyFields(const TMoneyPLU &other)
    {
        CardNumber = other.CardNumber;
        StockNumber = other.StockNumber;
        Price = other.Price;
        VatRate = other.VatRate;
        UKod = other.UKod;
        Unit = other.Unit;
        GoodsName = other.GoodsName;
        ShortName = other.ShortName;
        DobZar = other.DobZar;
    }
    bool operator==(const TMoneyPLU &) const = default;
};
