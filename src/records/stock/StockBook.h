#pragma once

#include "model/files/StockQuantity.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TSkladKarta;
class TSkladKartaList;
class TSoubory;

// The rules of both stock pages over the cards of a data set: the sort, the texts of the
// definition grid and of the stock list, the column operations, the settlement and the
// quantity entry. The book works on the set's list and owns nothing. Texts are code page 1250;
// numbers carry the decimal separator of the user's locale.
class StockBook {
public:
    enum class SortMode { Number = 0, Name = 1 };
    // The quantity columns of the stock list that take a typed value.
    static constexpr int OpeningColumn = 3;
    static constexpr int ReceiptsColumn = 4;
    static constexpr int SalesColumn = 5;
    static constexpr int ExpectedColumn = 6;
    static constexpr int PhysicalColumn = 7;
    static constexpr int DefinitionColumns = 5;
    static constexpr int ListColumns = 10;

    // Column operations of the stock list (each asked first by the page).
    enum class Operation {
        ZeroOpening,   // opening stock := 0
        ZeroReceipts,  // receipts := 0
        ZeroSales,     // sales := 0
        ZeroPhysical,  // physical stock := 0
        Balance,       // physical stock := expected stock (refused when one is beyond 64 bits)
        Settle,        // opening := physical, the other three := 0
    };

    explicit StockBook(TSkladKartaList &cards) : m_cards(cards) {}

    // Gives every card its sort key (the name, or the number padded to 15 digits) and orders
    // the list by the keys, letter case ignored. The list keeps the order; it is saved so.
    void Sort(SortMode mode);
    static SortMode ModeOf(int storedValue) { return storedValue == 1 ? SortMode::Name : SortMode::Number; }

    // The balance is refused whole when a card's expected stock is beyond 64 bits of thousandths:
    // no card changes and that card comes back; null when the operation was applied.
    const TSkladKarta *Apply(Operation operation);
    // The message (code page 1250) of such a refused balance, naming the card and its stock.
    static std::string BalanceRefusal(const TSkladKarta &card);
    static constexpr int BalanceTooLargeMessageId = 1996;

    // Grid row (from 1) of the card with that number; 1 when none has it.
    int RowOfNumber(int number) const;

    // "%0.3f" of a quantity (exact, in thousandths) and "%0.2f" of money, with the locale's
    // decimal separator.
    static std::string QuantityText(StockQuantity value);
    static std::string QuantityText(double) = delete; // quantities are exact
    static std::string WideQuantityText(StockQuantity::Wide thousandths);
    static std::string MoneyText(double value);
    // A price (exact, in thousandths) as "%0.2f", rounded half away from zero.
    static std::string MoneyText(StockQuantity price);
    // A link coefficient, "%0.3f", exact.
    static std::string CoefficientText(StockQuantity value);
    // The five texts of a definition row; pluName finds a PLU's name.
    static std::array<std::string, DefinitionColumns>
    DefinitionRow(const TSkladKarta &card, const std::function<std::string(const std::string &)> &pluName);
    // The ten texts of a stock-list row; currency is the currency word (UI 156).
    static std::array<std::string, ListColumns> ListRow(const TSkladKarta &card, const std::string &currency);
    // Pixel height of a definition row: one text line per link up to the last one used.
    static int DefinitionRowHeight(const TSkladKarta &card, int defaultHeight, int textHeight);
    // The lines of the definition grid's link cell: each link's left text and its coefficient.
    struct LinkLine {
        std::string Left;
        std::string Right;
    };
    static std::vector<LinkLine> SplitComponentsText(const std::string &text);

    // The quantity of card that a stock-list column holds, nullptr for a column that takes no
    // typed value.
    static StockQuantity *EditableField(TSkladKarta &card, int column);
    // The typed value applied: '=' sets, '+' adds, '-' subtracts; no value (the box cancelled)
    // and a sum beyond 64 bits of thousandths keep the old one.
    static StockQuantity Enter(char sign, StockQuantity old, std::optional<StockQuantity> typed);

    // Number offered for a new card: one above the highest, 1 for the first.
    static int NextCardNumber(const TSoubory &set);

private:
    TSkladKartaList &m_cards;
};
