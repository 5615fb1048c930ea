#pragma once

#include "model/files/StockQuantity.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One stock card: a stocked article of the data set with its links to the PLU that draw
// on it and its quantities in stock units. The data set owns its cards; in the data file
// each card is one "~" line (ToText / FromText). Texts are code page 1250.
class TSkladKarta {
public:
    // One link to a PLU: stock units used per piece of that PLU sold. Unused: empty code.
    struct Link {
        std::string PLU;
        StockQuantity Coef; // stock units per piece, in thousandths
    };
    static constexpr int LinkCount = 5;

    std::int32_t Number = 0;
    std::string Name;
    std::string Unit;
    StockQuantity Price; // in thousandths
    std::array<Link, LinkCount> Links;
    StockQuantity OpeningStock;  // q1
    StockQuantity Receipts;      // q2
    StockQuantity Sales;         // q3
    StockQuantity PhysicalStock; // q4
    StockQuantity LoadedSales;   // working storage of the sales load, never stored

    // Exact, in thousandths; wider than a stored quantity near the ends of its range.
    StockQuantity::Wide ExpectedStock() const
    {
        return OpeningStock.ToWide() + Receipts.ToWide() - Sales.ToWide();
    }
    StockQuantity::Wide Difference() const { return PhysicalStock.ToWide() - ExpectedStock(); }
    // Shown only, never stored: the exact operands are kept in the card.
    double DifferenceValue() const
    {
        return static_cast<double>(static_cast<long double>(Difference()) / 1000.0L *
                                   static_cast<long double>(Price.Thousandths()) / 1000.0L);
    }
    // Index (1..5) of the last link with a code; 0 when none has one.
    int ComponentCount() const;

    // The line of the data file: number, name, unit, code and quantity of each link,
    // the four quantities and the price, each followed by "~", all in thousandths as they
    // are. Throws EConvertError when a text holds "~", instead of writing a line that would
    // not read back.
    std::string ToText() const;
    // A field of a card line that did not read as written: the card holds 0 (a number) or an
    // empty text there instead.
    struct FieldFinding {
        enum class Kind {
            NotANumber, // not a whole number of thousandths (or no 32-bit card number)
            TooLarge,   // a whole number beyond 64 bits of thousandths (or 32 bits of a card number)
            Missing,    // the line ends before the field
            Unclosed,   // the field has no closing "~"
            Extra,      // the line has more fields than are read (Field: their count)
        };
        Kind What;
        int Field; // from 1
        std::string Text;
        static std::string FieldName(int field); // "number", "q1", "price" ...
    };
    // Fills the card from such a line the way the data-file format reads it: 18 fields (up to
    // two more are ignored), a number that is not a whole number (an empty field, "1.5") is
    // 0, a missing field or one without its closing "~" is 0 or empty. Each such field is
    // one finding, so that the reader can say what it took. LoadedSales becomes 0.
    std::vector<FieldFinding> FromText(const std::string &line);

    // Sort key: column 1 gives the name, every other column the number padded with "0"
    // to 15 digits.
    std::string ColumnText(int column) const;
    // For each link up to ComponentCount: code, " - ", PLU name, "|", coefficient with
    // three decimals in the user's decimal separator, "~". pluName looks the name up in
    // the data set's PLU file.
    std::string ComponentsText(const std::function<std::string(const std::string &plu)> &pluName) const;
};
