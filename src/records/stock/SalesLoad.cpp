/*
 * Loads report quantities into stock cards in two passes. Run indexes every card link by PLU code,
 * then for each row parses the quantity, multiplies it by each matching link's coefficient, sums
 * per card and records the row in a SaleDocument. Cards are written only after every new total is
 * checked, so any error leaves all of them as they were.
 */
#include "records/stock/SalesLoad.h"

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "records/stock/StockBook.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

constexpr int BadQuantityStringId = 1990;
constexpr int SalesTooLargeStringId = 1210;

struct LinkRef {
    int Card;
    int Link;
};

} // namespace

std::vector<SalesLoad::ReportRow> SalesLoad::RowsOf(const TSoubor &report)
{
    std::vector<ReportRow> rows;
    rows.reserve(static_cast<size_t>(report.RowCount()));
    for (int r = 0; r < report.RowCount(); ++r)
        rows.push_back({report.Row(r).GetCell(3), report.Row(r).GetCell(4)});
    return rows;
}

std::optional<StockQuantity> SalesLoad::ParseQuantity(const std::string &text)
{
    // At least one character before the separator and three after it: "12.345" becomes "12345",
    // read as 12345 thousandths; "-0,500" gives -500.
    if (text.size() < 5)
        return std::nullopt;
    const size_t point = text.size() - 4;
    if (text[point] != '.' && text[point] != ',')
        return std::nullopt;
    const std::string digits = text.substr(0, point) + text.substr(point + 1);
    std::int64_t thousandths = 0;
    const char *first = digits.data();
    const char *last = digits.data() + digits.size();
    if (first == last || *first == '+')
        return std::nullopt;
    // A rest that is not a whole integer, such as one with a stray separator, or one out of range
    // makes from_chars stop short or fail.
    const auto [end, error] = std::from_chars(first, last, thousandths);
    if (error != std::errc() || end != last || (digits[0] == '-' && digits.size() == 1))
        return std::nullopt;
    return StockQuantity::FromThousandths(thousandths);
}

SalesLoad::Result SalesLoad::Run(TSkladKartaList &cards, const std::vector<ReportRow> &rows, bool replace,
                                 const SaleDocument::Heading &heading,
                                 const std::function<std::string(const std::string &code)> &pluName)
{
    Result result;
    // Every link of every card by its code, in card and link order.
    std::unordered_map<std::string, std::vector<LinkRef>> links;
    for (int c = 0; c < cards.Count(); ++c) {
        const TSkladKarta &card = cards.Card(c);
        for (int l = 0; l < TSkladKarta::LinkCount; ++l) {
            const std::string &code = card.Links[static_cast<size_t>(l)].PLU;
            // The map compares codes as exact strings, so case and spaces count; a code on several
            // links or cards collects every one of them.
            if (!code.empty())
                links[code].push_back({c, l});
        }
    }

    std::vector<StockQuantity::Wide> loaded(static_cast<size_t>(cards.Count()), 0);
    SaleDocument document(heading);
    for (size_t r = 0; r < rows.size(); ++r) {
        const ReportRow &row = rows[r];
        const std::optional<StockQuantity> quantity = ParseQuantity(row.QuantityText);
        if (!quantity) {
            // The first unreadable row stops the load with its 1-based number and text; no card
            // has been touched yet.
            result.Error = FillPlaceholders(LoadLangString(BadQuantityStringId),
                                            {std::to_string(r + 1), row.QuantityText});
            return result;
        }
        // A zero quantity neither appears in the document nor counts as unmatched.
        if (quantity->Thousandths() == 0)
            continue;
        const auto found = links.find(row.Code);
        if (found == links.end()) {
            document.AddUnmatched(row.Code, pluName(row.Code), row.QuantityText);
            ++result.Unmatched;
            continue;
        }
        bool first = true;
        const std::string name = pluName(row.Code);
        for (const LinkRef &ref : found->second) {
            const TSkladKarta &card = cards.Card(ref.Card);
            // Thousandths times thousandths of the coefficient, rounded half away from zero to
            // whole thousandths as stored; below 2^126, so exact in 128 bits. A value no card
            // stores is refused below.
            const StockQuantity::Wide millionths =
                quantity->ToWide() * card.Links[static_cast<size_t>(ref.Link)].Coef.ToWide();
            // Division truncates toward zero, so adding or subtracting 500 first rounds half away
            // from zero: 1.001 x 0.500 is 1001 x 500 = 500500 millionths, (500500+500)/1000 = 501
            // thousandths.
            const StockQuantity::Wide stock = (millionths >= 0 ? millionths + 500 : millionths - 500) / 1000;
            loaded[static_cast<size_t>(ref.Card)] += stock;
            document.AddMatch(first, row.Code, name, row.QuantityText, card.Number, card.Name,
                              StockBook::WideQuantityText(stock), card.Unit);
            first = false;
            ++result.Matches;
        }
    }
    result.Document = document.Finish();

    // Every card's new sales first: a value beyond what a card stores changes no card.
    std::vector<std::pair<StockQuantity, StockQuantity>> after;
    for (int c = 0; c < cards.Count(); ++c) {
        const TSkladKarta &card = cards.Card(c);
        const StockQuantity::Wide sum = loaded[static_cast<size_t>(c)];
        const auto loadedSales = StockQuantity::FromWide(sum);
        // With replace a card that no row fed gets sales 0; LoadedSales always takes only this
        // load's sum.
        const auto sales = StockQuantity::FromWide(replace ? sum : card.Sales.ToWide() + sum);
        if (!loadedSales || !sales) {
            result.Error = FillPlaceholders(LoadLangString(SalesTooLargeStringId), {std::to_string(card.Number)});
            // The document built so far is dropped with the error.
            result.Document = {};
            return result;
        }
        after.emplace_back(*loadedSales, *sales);
    }
    // Reached only when every card fits, so the cards change together or not at all.
    for (int c = 0; c < cards.Count(); ++c) {
        TSkladKarta &card = cards.Card(c);
        card.LoadedSales = after[static_cast<size_t>(c)].first;
        card.Sales = after[static_cast<size_t>(c)].second;
    }
    result.Loaded = true;
    return result;
}
