#include "records/stock/StockBook.h"

#include "model/files/TSkladKarta.h"
#include "model/files/TSoubory.h"
#include "platform/SystemEnvironment.h"

#include <QString>

namespace {

std::string Fixed(double value, int decimals)
{
    std::string text = QString::number(value, 'f', decimals).toStdString();
    const char separator = platform::SystemEnvironment::DecimalSeparator();
    for (char &c : text)
        if (c == '.')
            c = separator;
    return text;
}

} // namespace

void StockBook::Sort(SortMode mode)
{
    const int column = mode == SortMode::Name ? 1 : 0;
    for (int i = 0; i < m_cards.Count(); ++i)
        m_cards.SetKey(i, m_cards.Card(i).ColumnText(column));
    m_cards.Sort();
}

void StockBook::Apply(Operation operation)
{
    for (int i = 0; i < m_cards.Count(); ++i) {
        TSkladKarta &card = m_cards.Card(i);
        switch (operation) {
        case Operation::ZeroOpening:
            card.OpeningStock = 0;
            break;
        case Operation::ZeroReceipts:
            card.Receipts = 0;
            break;
        case Operation::ZeroSales:
            card.Sales = 0;
            break;
        case Operation::ZeroPhysical:
            card.PhysicalStock = 0;
            break;
        case Operation::Balance:
            card.PhysicalStock = card.ExpectedStock();
            break;
        case Operation::Settle:
            card.OpeningStock = card.PhysicalStock;
            card.Receipts = 0;
            card.Sales = 0;
            card.PhysicalStock = 0;
            break;
        }
    }
}

int StockBook::RowOfNumber(int number) const
{
    for (int i = 0; i < m_cards.Count(); ++i)
        if (m_cards.Card(i).Number == number)
            return i + 1;
    return 1;
}

std::string StockBook::QuantityText(double value)
{
    return Fixed(value, 3);
}

std::string StockBook::MoneyText(double value)
{
    return Fixed(value, 2);
}

std::array<std::string, StockBook::DefinitionColumns>
StockBook::DefinitionRow(const TSkladKarta &card, const std::function<std::string(const std::string &)> &pluName)
{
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
            QuantityText(card.ExpectedStock()),
            QuantityText(card.PhysicalStock),
            QuantityText(card.Difference()),
            MoneyText(card.DifferenceValue()) + " " + currency};
}

int StockBook::DefinitionRowHeight(const TSkladKarta &card, int defaultHeight, int textHeight)
{
    const int links = card.ComponentCount();
    return links > 0 ? defaultHeight + (links - 1) * textHeight : defaultHeight;
}

std::vector<StockBook::LinkLine> StockBook::SplitComponentsText(const std::string &text)
{
    std::vector<LinkLine> lines;
    std::string buffer;
    LinkLine line;
    for (const char c : text) {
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

double *StockBook::EditableField(TSkladKarta &card, int column)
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
        return nullptr;
    }
}

double StockBook::Enter(char sign, double old, std::optional<double> typed)
{
    if (!typed)
        return old;
    switch (sign) {
    case '+':
        return old + *typed;
    case '-':
        return old - *typed;
    default:
        return *typed;
    }
}

int StockBook::NextCardNumber(const TSoubory &set)
{
    return set.MaxSkladKartaNumber() + 1;
}
