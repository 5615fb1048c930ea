#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

// A quantity of a stock card in whole thousandths of its unit, as the data file stores it; the
// same for a link's coefficient and the card's price, which the file stores the same way.
// Held as a 64-bit integer from the file through memory to the grid and the prints, so that
// every stored value comes back exactly (a double keeps only 53 bits). There is no
// conversion from or to double: values come from text or from thousandths.
class StockQuantity {
public:
    // Sums and differences of quantities (expected stock, difference) need more than 64
    // bits near the ends of the range; they are shown, never stored.
    __extension__ typedef __int128 Wide;

    constexpr StockQuantity() = default;
    static constexpr StockQuantity FromThousandths(std::int64_t thousandths)
    {
        StockQuantity q;
        q.m_thousandths = thousandths;
        return q;
    }
    // A wide value that fits 64 bits; none otherwise.
    static std::optional<StockQuantity> FromWide(Wide thousandths);
    constexpr std::int64_t Thousandths() const { return m_thousandths; }
    constexpr Wide ToWide() const { return m_thousandths; }

    // "%0.3f" of the quantity: at least one digit before the separator, three after, "-" in
    // front of a negative value.
    std::string Text(char separator = '.') const { return WideText(m_thousandths, separator); }
    static std::string WideText(Wide thousandths, char separator = '.');
    // A decimal number with at most three decimals ("12", "-0.5", "1,250" with separator
    // ','); none for anything else or a value beyond 64 bits of thousandths.
    static std::optional<StockQuantity> Parse(const std::string &text, char separator = '.');

    friend constexpr bool operator==(StockQuantity, StockQuantity) = default;
    friend constexpr auto operator<=>(StockQuantity, StockQuantity) = default;

private:
    std::int64_t m_thousandths = 0;
};
