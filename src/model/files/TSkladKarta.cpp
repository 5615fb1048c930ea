#include "model/files/TSkladKarta.h"

#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"
#include "platform/SystemEnvironment.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

constexpr char Separator = '~';
constexpr size_t StoredFields = 18;
constexpr size_t MaxFields = 20;

std::string FieldName(size_t index)
{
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

[[noreturn]] void Fail(const std::string &what)
{
    throw EConvertError("Stock card: " + what);
}

std::string Thousandths(double value, const char *what)
{
    const double scaled = std::round(value * 1000.0);
    // 2^63 is exact in a double; anything at or above it does not fit.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        Fail(std::string(what) + " " + QString::number(value).toStdString() + " cannot be stored");
    return std::to_string(static_cast<long long>(scaled));
}

void CheckText(const std::string &text, const std::string &what)
{
    if (text.find(Separator) != std::string::npos)
        Fail(what + " \"" + text + "\" contains \"~\"");
}

long long Integer(const std::vector<std::string> &fields, size_t index)
{
    const std::string &text = fields[index];
    long long value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        Fail("field " + std::to_string(index + 1) + " (" + FieldName(index) + ") '" + text +
             "' is not a valid integer value");
    return value;
}

double FromThousandths(const std::vector<std::string> &fields, size_t index)
{
    return static_cast<double>(Integer(fields, index)) / 1000.0;
}

} // namespace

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
        text += link.PLU + Separator + Thousandths(link.Coef, "coefficient") + Separator;
    }
    for (double q : {OpeningStock, Receipts, Sales, PhysicalStock})
        text += Thousandths(q, "quantity") + Separator;
    text += Thousandths(Price, "price") + Separator;
    return text;
}

void TSkladKarta::FromText(const std::string &line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at; (at = line.find(Separator, start)) != std::string::npos; start = at + 1)
        fields.push_back(line.substr(start, at - start));
    if (start != line.size())
        Fail("the text after field " + std::to_string(fields.size()) + " has no closing \"~\"");
    if (fields.size() < StoredFields || fields.size() > MaxFields)
        Fail(std::to_string(fields.size()) + " fields instead of " + std::to_string(StoredFields));

    TSkladKarta card;
    const long long number = Integer(fields, 0);
    if (number < INT32_MIN || number > INT32_MAX)
        Fail("field 1 (number) " + fields[0] + " is out of range");
    card.Number = static_cast<std::int32_t>(number);
    card.Name = fields[1];
    card.Unit = fields[2];
    for (size_t i = 0; i < Links.size(); ++i) {
        card.Links[i].PLU = fields[3 + 2 * i];
        card.Links[i].Coef = FromThousandths(fields, 4 + 2 * i);
    }
    card.OpeningStock = FromThousandths(fields, 13);
    card.Receipts = FromThousandths(fields, 14);
    card.Sales = FromThousandths(fields, 15);
    card.PhysicalStock = FromThousandths(fields, 16);
    card.Price = FromThousandths(fields, 17);
    *this = std::move(card);
}

std::string TSkladKarta::ColumnText(int column) const
{
    return column == 1 ? Name : IntToZeroPaddedStr(Number, 15);
}

std::string
TSkladKarta::ComponentsText(const std::function<std::string(const std::string &plu)> &pluName) const
{
    const char separator = platform::SystemEnvironment::DecimalSeparator();
    std::string text;
    for (int i = 0; i < ComponentCount(); ++i) {
        const Link &link = Links[static_cast<size_t>(i)];
        std::string coef = QString::number(link.Coef, 'f', 3).toStdString();
        for (char &c : coef)
            if (c == '.')
                c = separator;
        text += link.PLU + " - " + pluName(link.PLU) + "|" + coef + "~";
    }
    return text;
}
