// GoodsRecord records of the accounting package into the register's PLU rows: which code, which
// name, which VAT level and price, and where DOBZAR lands, by the settings.

#include "records/exchange/PluRowBuilder.h"

#include "platform/CodePage.h"
#include "records/exchange/DbfReadOracle.h"
#include "records/exchange/DbfTable.h"
#include "support/Cp1250Text.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a goods record with the given bar code, unit code and name. Pcs0 is 12.5 so that every
// row has a price, which the row texts show as 1250 hundredths.
IzboziRecord GoodsRecord(const char *barkod, const char *ukod, const char *nazev = "Voda")
{
    IzboziRecord r;
    r.Barkod = barkod;
    r.UKod = ukod;
    r.Nazev = Cp(nazev);
    r.Pcs0 = 12.5;
    return r;
}

} // namespace

// Barkod wins when it is not empty. Otherwise UKod is used without its leading zeros, so "000123"
// gives 123, and a code that is empty or all zeros skips the goods. Code keeps the text as read
// ("0012"), while SaleCode drops the leading zeros ("12"). SaleCode stays empty whenever the code
// is refused. Thirteen digits pass and fourteen do not. A code that is both too long and not all
// digits gets both messages, the length one first.
TEST(PluRowBuilder, SaleCodes)
{
    const struct {
        const char *barkod, *ukod;
        bool skipped, valid;
        std::string code, saleCode;
        std::vector<std::string> errors;
    } cases[] = {
        {"8590001", "000123", false, true, "8590001", "8590001", {}},
        {"", "000123", false, true, "123", "123", {}},
        {"", "000", true, false, "", "", {}},
        {"", "", true, false, "", "", {}},
        {"0012", "", false, true, "0012", "12", {}},
        {"1234567890123", "", false, true, "1234567890123", "1234567890123", {}},
        {"12345678901234", "", false, false, "12345678901234", "",
         {Cp("Prodejní kód \"12345678901234\" zboží \"Voda\" je delší než 13 znaků.")}},
        {"12A4", "", false, false, "12A4", "", {Cp("Prodejní kód \"12A4\" zboží \"Voda\" obsahuje nepovolené znaky.")}},
        {"1234567890123X", "", false, false, "1234567890123X", "",
         {Cp("Prodejní kód \"1234567890123X\" zboží \"Voda\" je delší než 13 znaků."),
          Cp("Prodejní kód \"1234567890123X\" zboží \"Voda\" obsahuje nepovolené znaky.")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.barkod) + "/" + c.ukod);
        // Empty options: DOBZAR mode 0, no long names and no capitals.
        const PluRowBuild b = BuildPluRow(GoodsRecord(c.barkod, c.ukod), {});
        EXPECT_EQ(b.Skipped, c.skipped);
        EXPECT_EQ(b.Valid, c.valid);
        EXPECT_EQ(b.Code, c.code);
        EXPECT_EQ(b.Plu.SaleCode, c.saleCode);
        EXPECT_EQ(b.Errors, c.errors);
    }
}

// The register name holds 18 characters; "Minerální voda per" is 18. With long names the next 18
// characters go to the second name and anything after 36 is dropped, as the 39-digit case shows. A
// non-empty Zkratka replaces the name and leaves the second name empty. Capitals also convert
// Czech letters. A '|' or a tab, which would break the row text, becomes a space.
TEST(PluRowBuilder, NamesAndTheirSplit)
{
    const struct {
        const char *nazev, *zkratka;
        bool longNames, bigChars;
        const char *name, *second;
    } cases[] = {
        {"Minerální voda perlivá 1,5 l", "", false, false, "Minerální voda per", ""},
        {"Minerální voda perlivá 1,5 l", "", true, false, "Minerální voda per", "livá 1,5 l"},
        {"Minerální voda perlivá 1,5 l", "Voda perlivá", true, false, "Voda perlivá", ""},
        {"Čaj", "žluťoučký kůň", false, true, "ŽLUŤOUČKÝ KŮŇ", ""},
        {"Name of 25 characters abc", "", true, false, "Name of 25 charact", "ers abc"},
        {"123456789012345678901234567890123456789", "", true, false, "123456789012345678", "901234567890123456"},
        {"A|B\tC", "", false, false, "A B C", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nazev);
        IzboziRecord r = GoodsRecord("1", "", c.nazev);
        r.Zkratka = Cp(c.zkratka);
        // Options in order: DOBZAR mode, long names, capitals.
        const PluRowBuild b = BuildPluRow(r, {0, c.longNames, c.bigChars});
        EXPECT_EQ(b.Name, Cp(c.name));
        EXPECT_EQ(b.SecondName, Cp(c.second));
        EXPECT_EQ(b.Plu.GoodsName, Cp(c.nazev)); // remembered as the package has it
    }
}

// A price in PcsA or PcsB moves the level to 2 or 3, and its VAT rate is rounded to a whole
// number: 12.4 gives 12 and 12.6 gives 13. Filled price columns add up: 5 + 4.35 gives 935, and
// 1.115 + 2.224 = 3.339 gives 334. A price of 0.005 or a rate of 0.005 leaves the goods at level 1
// with rate 0, but the price still rounds to 1 hundredth. Negative prices pass through as they
// are.
TEST(PluRowBuilder, VatLevelsAndPrice)
{
    const struct {
        double pcs0, pcsA, pcsB, dphA, dphB;
        int level, rate;
        long long price;
    } cases[] = {
        {10, 0, 0, 0, 0, 1, 0, 1000},         {0, 8.26, 0, 21, 0, 2, 21, 826},  {0, 0, 4.35, 15, 12.4, 3, 12, 435},
        {0, 5, 4.35, 21, 12.6, 3, 13, 935},   {0, 0.005, 0, 21, 0, 1, 0, 1},    {0, 5, 0, 0.005, 0, 1, 0, 500},
        {1.115, 2.224, 0, 21, 0, 2, 21, 334}, {0, -5, 0, 21, 0, 2, 21, -500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        IzboziRecord r = GoodsRecord("1", "");
        r.Pcs0 = c.pcs0;
        r.PcsA = c.pcsA;
        r.PcsB = c.pcsB;
        r.DphA = c.dphA;
        r.DphB = c.dphB;
        const PluRowBuild b = BuildPluRow(r, {});
        EXPECT_EQ(b.VatLevel, c.level);
        EXPECT_EQ(b.VatRate, c.rate);
        EXPECT_EQ(b.PriceHundredths, c.price);
        EXPECT_EQ(b.Plu.Price, c.price);
        EXPECT_EQ(b.Plu.VatRate, c.rate);
    }
}

// Fields are the row number, sale code, name, price in hundredths, and then flags. In mode 0
// DOBZAR becomes the last field as two digits, and only 1, 8, 10, 30 and 80 are kept; any other
// value, text included, gives 00. Mode 1 puts the value into the ninth field. Mode 2 puts it into
// the seventh and eighth fields, replacing their 0 and 1, with '|' turned into a space.
TEST(PluRowBuilder, RowTextByDobZarMode)
{
    const struct {
        int mode;
        const char *dobzar;
        const char *row;
    } cases[] = {
        {0, "1", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|01|"},
        {0, "8", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|08|"},
        {0, "9", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|00|"},
        {0, "10", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|10|"},
        {0, "30", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|30|"},
        {0, "80", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|80|"},
        {0, "90", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|00|"},
        {0, "35", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|00|"},
        {0, "0", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|00|"},
        {0, "x", "7|123|Voda|1250|0|1|0|1|0|0|0|0|0|0|00|"},
        {1, "30", "7|123|Voda|1250|0|1|0|1|30|0|0|0|0|0|00|"},
        {2, "30", "7|123|Voda|1250|0|1|30|30|0|0|0|0|0|0|00|"},
        {2, "3|4", "7|123|Voda|1250|0|1|3 4|3 4|0|0|0|0|0|0|00|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.dobzar);
        IzboziRecord r = GoodsRecord("", "000123");
        r.DobZar = c.dobzar;
        const PluRowBuild b = BuildPluRow(r, {c.mode, false, false});
        EXPECT_EQ(b.RowText(7, {c.mode, false, false}), c.row);
    }
    IzboziRecord r = GoodsRecord("123", "", "Name of 25 characters abc");
    // Quantity is written in thousandths and rounded: 12.3456 gives 12346.
    r.Jednotek = 12.3456;
    const PluRowBuild b = BuildPluRow(r, {0, true, false});
    EXPECT_EQ(b.SecondNameRowText(4), "4|123|ers abc|");
    EXPECT_EQ(b.StockRowText(5), "5|123|12346|Name of 25 charact|");
}

// Columns are found by name whatever the letter case ("barkod"). Columns the table lacks read as
// empty text or 0. The numeric DOBZAR column comes back as the text "30". A cell that is not a
// number reads as 0 and is listed in Unreadable with its column and text.
TEST(PluRowBuilder, ReadsGoodsTableColumnsByNameWithMissingOnesEmpty)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("IZBOZI.DBF")).toStdString();
    std::string error;
    {
        auto t = DbfTable::Create(path,
                                  {{"barkod", 'C', 20, 0}, {"NAZEV", 'C', 40, 0}, {"PCSA", 'N', 12, 2},
                                   {"DPHA", 'F', 6, 2}, {"CISKARTY", 'C', 10, 0}, {"DOBZAR", 'N', 4, 0}},
                                  0xC8, &error);
        ASSERT_TRUE(t) << error;
        const int r = t->AppendRecord(&error);
        t->SetText(r, 0, "8590001", &error);
        t->SetText(r, 1, Cp("Čaj"), &error);
        t->SetNumber(r, 2, 8.26, &error);
        t->SetNumber(r, 3, 21, &error);
        t->SetText(r, 4, "abc", &error); // not a number: counts 0
        t->SetNumber(r, 5, 30, &error);
        ASSERT_TRUE(t->Close(&error)) << error;
    }
    auto t = DbfTable::Open(path, false, &error);
    ASSERT_TRUE(t) << error;
    const std::vector<IzboziRecord> records = ReadIzboziRecords(*t);
    ASSERT_EQ(records.size(), 1u);
    const IzboziRecord &g = records[0];
    EXPECT_EQ(g.Barkod, "8590001");
    EXPECT_EQ(g.Nazev, Cp("Čaj"));
    EXPECT_DOUBLE_EQ(g.PcsA, 8.26);
    EXPECT_DOUBLE_EQ(g.DphA, 21);
    EXPECT_EQ(g.CisKarty, 0);
    EXPECT_EQ(g.Unreadable, (std::vector<UnreadableCell>{{"CISKARTY", "abc"}})); // the goods must not go
    EXPECT_EQ(g.DobZar, "30");
    EXPECT_EQ(g.UKod, "");
    EXPECT_DOUBLE_EQ(g.Pcs0, 0);
    EXPECT_EQ(g.CisSklad, 0);
}

// What a number cell of the goods list reads as: a Czech decimal comma is the decimal point;
// anything a person could read two ways, or no number at all, is refused rather than read as 0.
TEST(PluRowBuilder, GoodsNumbersAreReadOrRefusedNeverGuessed)
{
    // Each case gives the text, whether it is accepted, and the value written.
    struct Case {
        const char *text;
        bool read;
        double value;
    };
    const std::vector<Case> cases = {
        {"", true, 0},          {"  12.50 ", true, 12.5}, {"12,50", true, 12.5},  {"+3", true, 3},
        {"-0,5", true, -0.5},   {"1e308", true, 1e308},   {"1E2", true, 100},     {"abc", false, 0},
        {"nan", false, 0},      {"NaN", false, 0},        {"inf", false, 0},      {"-infinity", false, 0},
        {"1e400", false, 0},    {"1,2,3", false, 0},      {"1.234,50", false, 0}, {"1 234", false, 0},
        {"12.5x", false, 0},    {"-", false, 0},          {",", false, 0},        {"0x10", false, 0},
    };
    for (const Case &c : cases) {
        // Starting at -1 shows that a refused text still sets the value to 0, and that an empty
        // text reads as 0 and is accepted.
        double value = -1;
        EXPECT_EQ(ReadGoodsNumber(c.text, &value), c.read) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}
