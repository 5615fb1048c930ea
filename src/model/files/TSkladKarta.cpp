#include "model/files/TSkladKarta.h"

#include "model/text/LanguageFormats.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"

#include <charconv>
#include <vector>

namespace {

constexpr char Separator = '~';
constexpr size_t MaxFields = 20;

[[noreturn]] void Fail(const std::string &what)
{
    throw EConvertError("Stock card: " + what);
}

void CheckText(const std::string &text, const std::string &what)
{
    if (text.find(Separator) != std::string::npos)
        Fail(what + " \"" + text + "\" contains \"~\"");
}

bool ParseInteger(const std::string &text, long long &value)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

} // namespace

std::string TSkladKarta::FieldFinding::FieldName(int field)
{
    const int index = field - 1;
    if (index == 0)
        return "number";
    if (index == 1)
        return "name";
    if (index == 2)
        return "unit";
    if (index < 13) {
        const std::string link = std::to_string((index - 3) / 2 + 1);
        return (index - 3) % 2 == 0 ? "PLU code of link " + link : "coefficient of link " + link;
    }
    if (index < 17)
        return "q" + std::to_string(index - 12);
    return "price";
}

int TSkladKarta::ComponentCount() const
{
    for (int i = LinkCount; i > 0; --i)
        if (!Links[static_cast<size_t>(i - 1)].PLU.empty())
            return i;
    return 0;
}

std::string TSkladKarta::ToText() const
{
    CheckText(Name, "name");
    CheckText(Unit, "unit");
    std::string text = std::to_string(Number) + Separator + Name + Separator + Unit + Separator;
    for (const Link &link : Links) {
        CheckText(link.PLU, "PLU code");
        text += link.PLU + Separator + std::to_string(link.Coef.Thousandths()) + Separator;
    }
    for (const StockQuantity q : {OpeningStock, Receipts, Sales, PhysicalStock})
        text += std::to_string(q.Thousandths()) + Separator;
    text += std::to_string(Price.Thousandths()) + Separator;
    return text;
}

std::vector<TSkladKarta::FieldFinding> TSkladKarta::FromText(const std::string &line)
{
    using Kind = FieldFinding::Kind;
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at; (at = line.find(Separator, start)) != std::string::npos; start = at + 1)
        fields.push_back(line.substr(start, at - start));
    std::vector<FieldFinding> findings;
    // Text after the last "~" is no field: the format reads only closed fields.
    const std::string unclosed = line.substr(start);
    if (fields.size() > MaxFields)
        findings.push_back({Kind::Extra, static_cast<int>(fields.size()), {}});
    const auto missing = [&](size_t index) {
        if (index < fields.size())
            return false;
        if (index == fields.size() && !unclosed.empty())
            findings.push_back({Kind::Unclosed, static_cast<int>(index + 1), unclosed});
        else
            findings.push_back({Kind::Missing, static_cast<int>(index + 1), {}});
        return true;
    };
    const auto text = [&](size_t index) { return missing(index) ? std::string() : fields[index]; };
    const auto integer = [&](size_t index, long long low, long long high) {
        if (missing(index))
            return 0LL;
        long long value = 0;
        if (!ParseInteger(fields[index], value) || value < low || value > high) {
            const std::string &field = fields[index];
            const size_t digits = !field.empty() && field[0] == '-' ? 1 : 0;
            const bool whole = field.size() > digits && field.find_first_not_of("0123456789", digits) == std::string::npos;
            findings.push_back({whole ? Kind::TooLarge : Kind::NotANumber, static_cast<int>(index + 1), field});
            return 0LL;
        }
        return value;
    };
    const auto quantity = [&](size_t index) {
        return StockQuantity::FromThousandths(integer(index, INT64_MIN, INT64_MAX));
    };

    TSkladKarta card;
    card.Number = static_cast<std::int32_t>(integer(0, INT32_MIN, INT32_MAX));
    card.Name = text(1);
    card.Unit = text(2);
    for (size_t i = 0; i < Links.size(); ++i) {
        card.Links[i].PLU = text(3 + 2 * i);
        card.Links[i].Coef = quantity(4 + 2 * i);
    }
    card.OpeningStock = quantity(13);
    card.Receipts = quantity(14);
    card.Sales = quantity(15);
    card.PhysicalStock = quantity(16);
    card.Price = quantity(17);
    *this = std::move(card);
    return findings;
}

std::string TSkladKarta::ColumnText(int column) const
{
    return column == 1 ? Name : IntToZeroPaddedStr(Number, 15);
}

std::string
TSkladKarta::ComponentsText(const std::function<std::string(const std::string &plu)> &pluName) const
{
    const char separator = LanguageFormats::DecimalSeparator();
    std::string text;
    for (int i = 0; i < ComponentCount(); ++i) {
        const Link &link = Links[static_cast<size_t>(i)];
        text += link.PLU + " - " + pluName(link.PLU) + "|" + link.Coef.Text(separator) + "~";
    }
    return text;
}
