/*
 * Turns the records of the accounting package's goods table into the register's PLU rows.
 * IzboziColumns::Of finds each column once by name, and ReadIzboziRecord reads the text cells as
 * they stand and the number cells through NumberCell and ReadGoodsNumber, noting each cell it
 * cannot read. ReadIzboziRecords does this for every record not marked deleted. BuildPluRow then
 * picks the code, name, VAT level, price and quantity of one record. The RowText methods format
 * what it picked into the pipe-separated rows of the PLU, second-name and stock files. Nothing
 * here logs or writes; faults come back as texts in the build.
 */
#include "records/exchange/PluRowBuilder.h"

#include "platform/CodePage.h"
#include "platform/CzechCase.h"
#include "records/exchange/DbfTable.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Fills the first two "%s" in order. The search for the second starts after the inserted first
// text, so a "%s" inside first stays as it is; a pattern without placeholders comes back
// unchanged.
std::string WithPlaceholdersFilled(std::string pattern, const std::string &first, const std::string &second)
{
    size_t at = pattern.find("%s");
    if (at != std::string::npos) {
        pattern.replace(at, 2, first);
        at = pattern.find("%s", at + first.size());
        if (at != std::string::npos)
            pattern.replace(at, 2, second);
    }
    return pattern;
}

// A "|" or a control character would end a cell early and shift the price or VAT of the row.
std::string WithoutCellBreaks(std::string text)
{
    for (char &c : text)
        if (c == '|' || static_cast<unsigned char>(c) < 32)
            c = ' ';
    return text;
}

// Truncates toward zero (7.9 gives 7, -7.9 gives -7); NaN, infinity or a value beyond int gives 0
// instead of an undefined cast.
int WholeNumber(double value)
{
    if (!std::isfinite(value) || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(value);
}

// An empty or all-zero text gives an empty string, so a UKOD of "0000" counts as no code in
// BuildPluRow.
std::string WithoutLeadingZeros(const std::string &text)
{
    const size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// 1 to 8 become "01" to "08", and 10, 20 … 80 stay as written ("40"); anything else (0, 9, 45, 90)
// becomes "00".
std::string GroupCode(int dobZar)
{
    if (dobZar >= 1 && dobZar <= 8)
        return "0" + std::to_string(dobZar);
    if (dobZar >= 10 && dobZar <= 80 && dobZar % 10 == 0)
        return std::to_string(dobZar);
    return "00";
}

// The number of a C, N or F cell (0 for a column of another type or one the table lacks); a text
// that is no number reads 0 and is named in record->Unreadable. whole: the column holds a 32-bit
// whole number (a card or stock number), a value beyond that is unreadable too.
double NumberCell(const DbfTable &table, int row, int column, IzboziRecord *record, std::string *text = nullptr,
                  bool whole = false)
{
    if (column < 0)
        return 0;
    const DbfField field = table.Field(column);
    if (field.Type != 'C' && field.Type != 'N' && field.Type != 'F')
        return 0;
    const std::string cell = table.Text(row, column);
    if (text)
        *text = cell;
    double value = 0;
    // With whole set, a value such as "3000000000" in CISKARTY reads as a double but is still
    // noted as unreadable and gives 0.
    if (!ReadGoodsNumber(cell, &value) ||
        (whole && (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()))) {
        record->Unreadable.push_back({field.Name, cell});
        return 0;
    }
    return value;
}

} // namespace

bool ReadGoodsNumber(std::string_view text, double *value)
{
    // DBF cells are padded with blanks or NULs, so both are trimmed on each side before the text
    // is judged.
    size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\0'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\0'))
        --last;
    std::string number(text.substr(first, last - first));
    *value = 0;
    if (number.empty())
        return true;
    // from_chars takes no leading "+", so one is dropped here: "+5" reads 5, while "++5" still
    // fails.
    if (number[0] == '+')
        number.erase(0, 1);
    // A comma is taken only as the single separator: "12,50" becomes "12.50", but "1.234,5" and
    // "1,2,3" fail.
    const size_t comma = number.find(',');
    if (comma != std::string::npos) {
        if (number.find_first_of(",.", comma + 1) != std::string::npos || number.find('.') != std::string::npos)
            return false;
        number[comma] = '.';
    }
    // from_chars reads "nan" and "inf" as numbers; a price never is one.
    if (number.empty() || number.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    double read = 0;
    // The whole text must be consumed: "1e" or "1-2" stop early and fail. A value beyond a double
    // gives an error code and fails too.
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), read);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

IzboziColumns IzboziColumns::Of(const DbfTable &table)
{
    IzboziColumns c;
    c.Barkod = table.FieldIndex("BARKOD");
    c.UKod = table.FieldIndex("UKOD");
    c.Nazev = table.FieldIndex("NAZEV");
    c.Zkratka = table.FieldIndex("ZKRATKA");
    c.DobZar = table.FieldIndex("DOBZAR");
    c.Jednotka = table.FieldIndex("JEDNOTKA");
    c.Pcs0 = table.FieldIndex("PCS0");
    c.PcsA = table.FieldIndex("PCSA");
    c.PcsB = table.FieldIndex("PCSB");
    c.DphA = table.FieldIndex("DPHA");
    c.DphB = table.FieldIndex("DPHB");
    c.Jednotek = table.FieldIndex("JEDNOTEK");
    c.CisKarty = table.FieldIndex("CISKARTY");
    c.CisSklad = table.FieldIndex("CISSKLAD");
    return c;
}

IzboziRecord ReadIzboziRecord(const DbfTable &table, int record)
{
    return ReadIzboziRecord(table, record, IzboziColumns::Of(table));
}

IzboziRecord ReadIzboziRecord(const DbfTable &table, int record, const IzboziColumns &c)
{
    IzboziRecord r;
    r.Barkod = table.Text(record, c.Barkod);
    r.UKod = table.Text(record, c.UKod);
    r.Nazev = table.Text(record, c.Nazev);
    r.Zkratka = table.Text(record, c.Zkratka);
    r.DobZar = table.Text(record, c.DobZar);
    r.Jednotka = table.Text(record, c.Jednotka);
    r.Pcs0 = NumberCell(table, record, c.Pcs0, &r, &r.Pcs0Text);
    r.PcsA = NumberCell(table, record, c.PcsA, &r, &r.PcsAText);
    r.PcsB = NumberCell(table, record, c.PcsB, &r, &r.PcsBText);
    r.DphA = NumberCell(table, record, c.DphA, &r);
    r.DphB = NumberCell(table, record, c.DphB, &r);
    r.Jednotek = NumberCell(table, record, c.Jednotek, &r, &r.JednotekText);
    // NumberCell with whole set already refuses values beyond int, so WholeNumber here only drops
    // the fraction ("12.7" gives 12).
    r.CisKarty = WholeNumber(NumberCell(table, record, c.CisKarty, &r, nullptr, true));
    r.CisSklad = WholeNumber(NumberCell(table, record, c.CisSklad, &r, nullptr, true));
    return r;
}

std::vector<IzboziRecord> ReadIzboziRecords(const DbfTable &table)
{
    std::vector<IzboziRecord> records;
    // The reserve counts deleted records too, so the vector may end up shorter than reserved.
    records.reserve(static_cast<size_t>(table.RecordCount()));
    const IzboziColumns columns = IzboziColumns::Of(table);
    for (int r = 0; r < table.RecordCount(); ++r)
        if (!table.IsDeleted(r))
            records.push_back(ReadIzboziRecord(table, r, columns));
    return records;
}

PluRowBuild BuildPluRow(const IzboziRecord &record, const PluRowOptions &options)
{
    PluRowBuild b;
    // BARKOD wins. Only without it is UKOD used, stripped of leading zeros ("000123" gives "123");
    // a barcode keeps its zeros in Code.
    b.Code = record.Barkod.empty() ? WithoutLeadingZeros(record.UKod) : record.Barkod;
    // A skipped record has Valid false and no errors, so the caller can tell "no code" from "bad
    // code".
    if (b.Code.empty()) {
        b.Skipped = true;
        return b;
    }
    b.Valid = true;
    // Both checks run, so one code can collect two error texts.
    if (b.Code.size() > 13) {
        b.Valid = false;
        b.Errors.push_back(WithPlaceholdersFilled(
            platform::FromUtf8("Prodejní kód \"%s\" zboží \"%s\" je delší než 13 znaků."), b.Code,
            record.Nazev));
    }
    if (b.Code.find_first_not_of("0123456789") != std::string::npos) {
        b.Valid = false;
        b.Errors.push_back(WithPlaceholdersFilled(
            platform::FromUtf8("Prodejní kód \"%s\" zboží \"%s\" obsahuje nepovolené znaky."), b.Code,
            record.Nazev));
    }

    // ZKRATKA is preferred to NAZEV. Names are cut by bytes: a 40-character name with LongNames
    // gives characters 0–17 as Name and 18–35 as SecondName, and the rest is dropped.
    std::string name = WithoutCellBreaks(record.Zkratka.empty() ? record.Nazev : record.Zkratka);
    if (options.BigChars)
        name = UpperCaseCz(name);
    if (options.LongNames && name.size() > 18)
        b.SecondName = name.substr(18, 18);
    b.Name = name.substr(0, 18);

    // Level 3 (B) wins when both its price part and its VAT exceed 0.01 in size; otherwise level 2
    // (A) under the same test; otherwise the level stays 1 with rate 0.
    if (std::fabs(record.PcsB) > 0.01 && std::fabs(record.DphB) > 0.01) {
        b.VatLevel = 3;
        b.VatRate = static_cast<int>(std::lround(record.DphB));
    } else if (std::fabs(record.PcsA) > 0.01 && std::fabs(record.DphA) > 0.01) {
        b.VatLevel = 2;
        b.VatRate = static_cast<int>(std::lround(record.DphA));
    }
    // Out of range, llround gives no defined value and the cast to the list's 32 bits wraps.
    const double price = std::round((record.Pcs0 + record.PcsA + record.PcsB) * 100);
    b.PriceInRange = std::isfinite(price) && price >= std::numeric_limits<int32_t>::min() &&
                     price <= std::numeric_limits<int32_t>::max();
    b.PriceHundredths = b.PriceInRange ? static_cast<long long>(price) : 0;
    // JEDNOTEK 2.5 gives 2500 thousandths; the 9e18 bound keeps the cast within long long.
    const double quantity = std::round(record.Jednotek * 1000);
    b.QuantityInRange = std::isfinite(quantity) && std::fabs(quantity) < 9.0e18;
    b.QuantityThousandths = b.QuantityInRange ? static_cast<long long>(quantity) : 0;

    b.DobZarText = WithoutCellBreaks(record.DobZar);
    b.DobZarNumber = WholeNumber(DbfNumberFromText(record.DobZar));
    b.Jednotek = record.Jednotek;

    // An invalid record leaves Plu at its defaults, so only valid records carry a PLU to remember.
    if (b.Valid) {
        // Leading zeros come off here as well, so a barcode "0123" is remembered as "123" while
        // the rows still send "0123".
        b.Plu.SaleCode = WithoutLeadingZeros(b.Code);
        b.Plu.CardNumber = record.CisKarty;
        b.Plu.StockNumber = record.CisSklad;
        b.Plu.Price = static_cast<int32_t>(b.PriceHundredths);
        b.Plu.VatRate = b.VatRate;
        b.Plu.UKod = record.UKod;
        b.Plu.Unit = record.Jednotka;
        b.Plu.GoodsName = record.Nazev;
        b.Plu.ShortName = record.Zkratka;
        b.Plu.DobZar = b.DobZarNumber;
    }
    return b;
}

// Example, mode 0, counter 1, code "123", name "MLEKO", price 1275, level 2, DobZarNumber 3:
// "1|123|MLEKO|1275|0|2|0|2|0|0|0|0|0|0|03|". Mode 2 puts DOBZAR in place of "0|2|", mode 1 puts
// it in the seventh cell, and both end in "00".
std::string PluRowBuild::RowText(int counter, const PluRowOptions &options) const
{
    const std::string level = std::to_string(VatLevel);
    std::string row = std::to_string(counter) + "|" + Code + "|" + Name + "|" + std::to_string(PriceHundredths) +
                      "|0|" + level + "|";
    row += options.DobZarMode == 2 ? DobZarText + "|" + DobZarText + "|" : "0|" + level + "|";
    row += options.DobZarMode == 1 ? DobZarText + "|" : std::string("0|");
    row += "0|0|0|0|0|";
    row += (options.DobZarMode == 0 ? GroupCode(DobZarNumber) : std::string("00")) + "|";
    return row;
}

std::string PluRowBuild::SecondNameRowText(int counter) const
{
    // Uses Code, not Plu.SaleCode, so the register gets the code exactly as in the PLU row.
    return std::to_string(counter) + "|" + Code + "|" + SecondName + "|";
}

// The quantity is the rounded thousandths, not JEDNOTEK as text.
std::string PluRowBuild::StockRowText(int counter) const
{
    return std::to_string(counter) + "|" + Code + "|" + std::to_string(QuantityThousandths) + "|" + Name +
           "|";
}
