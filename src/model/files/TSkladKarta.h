#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// One stock card: a stocked article of the data set with its links to the PLU that draw
// on it and its quantities in stock units. The data set owns its cards; in the data file
// each card is one "~" line (ToText / FromText). Texts are code page 1250.
class TSkladKarta {
public:
    // One link to a PLU: stock units used per piece of that PLU sold. Unused: empty code.
    struct Link {
        std::string PLU;
        double Coef = 0;
    };
    static constexpr int LinkCount = 5;

    std::int32_t Number = 0;
    std::string Name;
    std::string Unit;
    double Price = 0;
    std::array<Link, LinkCount> Links;
    double OpeningStock = 0;  // q1
    double Receipts = 0;      // q2
    double Sales = 0;         // q3
    double PhysicalStock = 0; // q4
    double LoadedSales = 0;   // working storage of the sales load, never stored

    double ExpectedStock() const { return OpeningStock + Receipts - Sales; }
    double Difference() const { return PhysicalStock - ExpectedStock(); }
    double DifferenceValue() const { return Difference() * Price; }
    // Index (1..5) of the last link with a code; 0 when none has one.
    int ComponentCount() const;

    // The line of the data file: number, name, unit, code and quantity of each link,
    // the four quantities and the price, each followed by "~"; quantities and the price
    // in thousandths, rounded. Throws EConvertError when a text holds "~" or a value has
    // no whole number of thousandths that fits 64 bits, instead of writing a line that
    // would not read back.
    std::string ToText() const;
    // Fills the card from such a line (18 fields; up to two more are ignored). Throws
    // EConvertError naming the field when the line is not one; the card is then unchanged.
    // LoadedSales becomes 0.
    void FromText(const std::string &line);

    // Sort key: column 1 gives the name, every other column the number padded with "0"
    // to 15 digits.
    std::string ColumnText(int column) const;
    // For each link up to ComponentCount: code, " - ", PLU name, "|", coefficient with
    // three decimals in the user's decimal separator, "~". pluName looks the name up in
    // the data set's PLU file.
    std::string ComponentsText(const std::function<std::string(const std::string &plu)> &pluName) const;
};
