#include "records/stock/CardValidator.h"

#include "model/files/TSoubory.h"
#include "records/stock/DecimalKeyFilter.h"
#include "records/stock/StockBook.h"

#include <charconv>
#include <limits>

namespace {

int NumberOrZero(const std::string &text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

CardValidator::Result CardValidator::Check(const Input &input, const TSkladKartaList &cards)
{
    Result r;
    if (input.NewCard) {
        r.Number = NumberOrZero(input.Number);
        // Card numbers start at 1; a pasted negative number is refused like a missing one.
        if (r.Number <= 0) {
            r.MessageId = 922;
            r.Field = "CisloEdit";
            return r;
        }
        for (int i = 0; i < cards.Count(); ++i)
            if (cards.Card(i).Number == r.Number) {
                r.MessageId = 923;
                r.Field = "CisloEdit";
                return r;
            }
    }
    r.Price = DecimalKeyFilter::ParseRounded(input.Price).value_or(StockQuantity());
    if (input.Name.empty()) {
        r.MessageId = 924;
        r.Field = "NazevEdit";
        return r;
    }
    if (input.Unit.empty()) {
        r.MessageId = 925;
        r.Field = "MJEdit";
        return r;
    }
    // A number the card cannot store would be saved as 0: refused, with the largest it can.
    if (DecimalKeyFilter::Parse(input.Price) && !DecimalKeyFilter::ParseRounded(input.Price)) {
        r.MessageId = PriceTooLargeMessageId;
        r.Field = "CenaEdit";
        r.Argument = StockBook::QuantityText(
            StockQuantity::FromThousandths(std::numeric_limits<std::int64_t>::max()));
        return r;
    }
    for (size_t i = 0; i < input.Plu.size(); ++i) {
        if (input.Plu[i].empty()) {
            r.Coef[i] = StockQuantity();
            continue;
        }
        const std::optional<StockQuantity> coef = DecimalKeyFilter::ParseRounded(input.Coef[i]);
        r.Coef[i] = coef.value_or(StockQuantity());
        // The smallest coefficient that still shows as 0.001; one that does not fit is no better.
        if (!coef || DecimalKeyFilter::Parse(input.Coef[i]).value_or(0) < MinimumCoef) {
            r.MessageId = 926;
            r.Field = "Koef" + std::to_string(i + 1) + "Edit";
            return r;
        }
    }
    return r;
}
