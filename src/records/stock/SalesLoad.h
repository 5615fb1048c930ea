#pragma once

#include "model/files/StockQuantity.h"

#include "records/print/PrintText.h"
#include "records/stock/SaleDocument.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TSkladKartaList;
class TSoubor;

// Puts the quantities of the register's PLU sales report (daily 74, periodic 75) into the
// sales column of the stock cards: each report row feeds every card link whose PLU code equals
// the row's code (exactly, letter case counts) with quantity x the link's coefficient. Every
// card's new sales are worked out and the document built first; the cards change only when the
// whole report could be read. Texts are code page 1250.
class SalesLoad {
public:
    static constexpr int DailyReport = 74;
    static constexpr int PeriodicReport = 75;

    struct ReportRow {
        std::string Code;         // cell 3
        std::string QuantityText; // cell 4, three decimals
    };
    // The code and quantity of every row of a report file, in order.
    static std::vector<ReportRow> RowsOf(const TSoubor &report);

    // The quantity of a report cell: the text without its decimal separator (the fourth
    // character from the end) read as thousandths. nullopt when it is not such a number.
    static std::optional<StockQuantity> ParseQuantity(const std::string &text);

    struct Result {
        bool Loaded = false;
        // The row that could not be read (UI 1990), or the card whose sales would not fit a
        // stock quantity (UI 1210); empty when loaded. No card is changed then.
        std::string Error;
        PrintText Document;
        int Matches = 0;   // links fed
        int Unmatched = 0; // rows that fed no card
    };

    // replace: the sales column takes the loaded quantities (cards without a sold PLU get 0);
    // otherwise they are added. pluName finds a PLU's name for the document.
    static Result Run(TSkladKartaList &cards, const std::vector<ReportRow> &rows, bool replace,
                      const SaleDocument::Heading &heading,
                      const std::function<std::string(const std::string &code)> &pluName);
};
