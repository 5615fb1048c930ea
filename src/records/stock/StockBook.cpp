/*
 * Holds the stock book's rules over a borrowed list of TSkladKarta cards: it sorts the list,
 * applies whole-list column operations, formats quantities and money with the locale's decimal
 * separator, builds the row texts of the definition grid and the stock list, and applies typed
 * quantity entries. Sort and Apply change the shared list in place, while the text and entry
 * helpers are static and only read the card they are given. Apply checks every card before it
 * changes any card for Balance, so a refusal leaves the list untouched, and BalanceRefusal then
 * words the message for the card it returned.
 */
#include "records/stock/StockBook.h"

#include "model/files/TSkladKarta.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/LanguageFormats.h"
#include "model/text/TextRoutines.h"

#include <QString>

namespace {

// Formats with a fixed number of decimals through QString, which always writes '.', then swaps
// each '.' for the locale separator; for example 3.14159 with 2 decimals gives "3.14", or "3,14"
// where the separator is a comma.
std::string Fixed(double value, int decimals)
{
    std::string text = QString::number(value, 'f', decimals).toStdString();
    const char separator = LanguageFormats::DecimalSeparator();
    for (char &c : text)
        if (c == '.')
            c = separator;
    return text;
}

} // namespace

void StockBook::Sort(SortMode mode)
{
    // The key comes from the card's column text 1 for a name sort and from column 0 otherwise.
    const int column = mode == SortMode::Name ? 1 : 0;
    for (int i = 0; i < m_cards.Count(); ++i)
        m_cards.SetKey(i, m_cards.Card(i).ColumnText(column));
    // Every key is set before this call, because the list orders by the key each card last held.
    m_cards.Sort();
}

const TSkladKarta *StockBook::Apply(Operation operation)
{
    // An expected stock beyond what a card stores is no count to take over, for any card.
    if (operation == Operation::Balance)
        for (int i = 0; i < m_cards.Count(); ++i)
            if (!StockQuantity::FromWide(m_cards.Card(i).ExpectedStock()))
                return &m_cards.Card(i);
    // This loop is reached for Balance only when every card passed the check above.
    for (int i = 0; i < m_cards.Count(); ++i) {
        TSkladKarta &card = m_cards.Card(i);
        switch (operation) {
        case Operation::ZeroOpening:
            card.OpeningStock = {};
            break;
        case Operation::ZeroReceipts:
            card.Receipts = {};
            break;
        case Operation::ZeroSales:
            card.Sales = {};
            break;
        case Operation::ZeroPhysical:
            card.PhysicalStock = {};
            break;
        case Operation::Balance:
            // FromWide already returned a value for this card in the check loop, so dereferencing
            // it here cannot find it empty.
            card.PhysicalStock = *StockQuantity::FromWide(card.ExpectedStock());
            break;
        case Operation::Settle:
            // The counted stock must become the opening stock before PhysicalStock is cleared;
            // swapping the steps would carry zero into the next period.
            card.OpeningStock = card.PhysicalStock;
            card.Receipts = {};
            card.Sales = {};
            card.PhysicalStock = {};
            break;
        }
    }
    // Null tells the caller that the operation was applied to every card.
    return nullptr;
}

std::string StockBook::BalanceRefusal(const TSkladKarta &card)
{
    // The message's placeholders get the card number first and then its expected stock in the wide
    // quantity format.
    return FillPlaceholders(LoadLangString(BalanceTooLargeMessageId),
                            {std::to_string(card.Number), WideQuantityText(card.ExpectedStock())});
}

int StockBook::RowOfNumber(int number) const
{
    for (int i = 0; i < m_cards.Count(); ++i)
        if (m_cards.Card(i).Number == number)
            return i + 1;
    // The fallback is the first grid row, so a caller cannot tell a missing number from the first
    // card.
    return 1;
}

std::string StockBook::QuantityText(StockQuantity value)
{
    return value.Text(LanguageFormats::DecimalSeparator());
}

std::string StockBook::WideQuantityText(StockQuantity::Wide thousandths)
{
    return StockQuantity::WideText(thousandths, LanguageFormats::DecimalSeparator());
}

std::string StockBook::CoefficientText(StockQuantity value)
{
    return QuantityText(value);
}

std::string StockBook::MoneyText(StockQuantity price)
{
    const StockQuantity::Wide t = price.ToWide();
    // Integer division truncates toward zero, so adding or subtracting 5 first rounds half away
    // from zero: 1235 thousandths gives 1240 / 10 = 124 hundredths, and -1235 gives -124; 1234
    // gives 123.
    const StockQuantity::Wide hundredths = (t >= 0 ? t + 5 : t - 5) / 10;
    std::string text = WideQuantityText(hundredths * 10); // "x.yz0"
    // After scaling back by 10, the third decimal is always '0', so dropping it leaves two
    // decimals: 1240 prints as "1.240", which becomes "1.24".
    text.pop_back();
    return text;
}

std::string StockBook::MoneyText(double value)
{
    return Fixed(value, 2);
}

std::array<std::string, StockBook::DefinitionColumns>
StockBook::DefinitionRow(const TSkladKarta &card, const std::function<std::string(const std::string &)> &pluName)
{
    // The order is number, name, unit, price rounded to hundredths, then the components text built
    // with pluName.
    return {std::to_string(card.Number), card.Name, card.Unit, MoneyText(card.Price), card.ComponentsText(pluName)};
}

std::array<std::string, StockBook::ListColumns> StockBook::ListRow(const TSkladKarta &card,
                                                                    const std::string &currency)
{
    return {std::to_string(card.Number),
            card.Name,
            card.Unit,
            QuantityText(card.OpeningStock),
            QuantityText(card.Receipts),
            QuantityText(card.Sales),
            WideQuantityText(card.ExpectedStock()),
            QuantityText(card.PhysicalStock),
            WideQuantityText(card.Difference()),
            MoneyText(card.DifferenceValue()) + " " + currency};
}

int StockBook::DefinitionRowHeight(const TSkladKarta &card, int defaultHeight, int textHeight)
{
    const int links = card.ComponentCount();
    // Three links with a default height of 20 and a text height of 15 give 20 + 2 * 15 = 50; a
    // card with no links keeps the default height.
    return links > 0 ? defaultHeight + (links - 1) * textHeight : defaultHeight;
}

std::vector<StockBook::LinkLine> StockBook::SplitComponentsText(const std::string &text)
{
    std::vector<LinkLine> lines;
    std::string buffer;
    LinkLine line;
    for (const char c : text) {
        // '|' ends the left text and '~' ends the right text and the whole line;
        // "A|1,000~B|2,000~" gives two lines, and any text after the last '~' is dropped.
        if (c == '|') {
            line.Left = buffer;
            buffer.clear();
        } else if (c == '~') {
            line.Right = buffer;
            lines.push_back(line);
            line = {};
            buffer.clear();
        } else {
            buffer += c;
        }
    }
    return lines;
}

StockQuantity *StockBook::EditableField(TSkladKarta &card, int column)
{
    switch (column) {
    case OpeningColumn:
        return &card.OpeningStock;
    case ReceiptsColumn:
        return &card.Receipts;
    case SalesColumn:
        return &card.Sales;
    case PhysicalColumn:
        return &card.PhysicalStock;
    default:
        // ExpectedColumn falls here too, because expected stock is derived and has no stored field
        // to edit.
        return nullptr;
    }
}

StockQuantity StockBook::Enter(char sign, StockQuantity old, std::optional<StockQuantity> typed)
{
    // With no typed value (the box was cancelled), the old value stays whatever the sign.
    if (!typed)
        return old;
    switch (sign) {
    case '+':
        // The sum is taken in wide thousandths, and a result that FromWide cannot hold keeps the
        // old value.
        return StockQuantity::FromWide(old.ToWide() + typed->ToWide()).value_or(old);
    case '-':
        return StockQuantity::FromWide(old.ToWide() - typed->ToWide()).value_or(old);
    default:
        // Any sign other than '+' or '-' replaces the old value with the typed one.
        return *typed;
    }
}

int StockBook::NextCardNumber(const TSoubory &set)
{
    // The new number is one above the highest card number the set reports.
    return set.MaxSkladKartaNumber() + 1;
}
