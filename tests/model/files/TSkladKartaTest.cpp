#include "model/files/TSkladKarta.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

namespace {

TSkladKarta SampleCard()
{
    TSkladKarta card;
    card.Number = 42;
    card.Name = Cp("Mléko polotučné");
    card.Unit = "l";
    card.Price = StockQuantity::FromThousandths(24900);
    card.Links[0] = {"1001", StockQuantity::FromThousandths(1500)};
    card.Links[2] = {"77", StockQuantity::FromThousandths(250)}; // link 2 unused, link 3 used
    card.OpeningStock = StockQuantity::FromThousandths(12500);
    card.Receipts = StockQuantity::FromThousandths(100000);
    card.Sales = StockQuantity::FromThousandths(3125);
    card.PhysicalStock = StockQuantity::FromThousandths(-1);
    card.LoadedSales = StockQuantity::FromThousandths(9000); // never stored
    return card;
}

void ExpectSameStored(const TSkladKarta &a, const TSkladKarta &b)
{
    EXPECT_EQ(a.Number, b.Number);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Unit, b.Unit);
    EXPECT_EQ(a.Price, b.Price);
    for (size_t i = 0; i < a.Links.size(); ++i) {
        EXPECT_EQ(a.Links[i].PLU, b.Links[i].PLU) << i;
        EXPECT_EQ(a.Links[i].Coef, b.Links[i].Coef) << i;
    }
    EXPECT_EQ(a.OpeningStock.Thousandths(), b.OpeningStock.Thousandths());
    EXPECT_EQ(a.Receipts.Thousandths(), b.Receipts.Thousandths());
    EXPECT_EQ(a.Sales.Thousandths(), b.Sales.Thousandths());
    EXPECT_EQ(a.PhysicalStock.Thousandths(), b.PhysicalStock.Thousandths());
}

} // namespace

TEST(TSkladKarta, TextFormBothWays)
{
    const TSkladKarta card = SampleCard();
    const std::string text = card.ToText();
    EXPECT_EQ(text,
              "42~" + Cp("Mléko polotučné") + "~l~1001~1500~~0~77~250~~0~~0~12500~100000~3125~-1~24900~");

    TSkladKarta back;
    back.FromText(text);
    ExpectSameStored(back, card);
    EXPECT_EQ(back.LoadedSales, StockQuantity());
    EXPECT_EQ(back.ToText(), text);

    // Up to two fields more are accepted and ignored.
    TSkladKarta longer;
    longer.FromText(text + "5~6~");
    ExpectSameStored(longer, card);
}

// Coefficients and the price are whole thousandths like the quantities: every 64-bit value of
// the file comes back as it was and saves again (a double kept 53 bits and refused 2^63 - 1).
TEST(TSkladKarta, CoefficientsAndThePriceKeepEvery64BitValue)
{
    for (const std::string value : {"4460673603986940", "9007199254740993", "9223372036854775807",
                                     "-9223372036854775808", "1500", "-1", "0"}) {
        const std::string line = "7~Voda~l~1~" + value + "~~0~~0~~0~2~" + value + "~0~0~0~0~" + value + "~";
        TSkladKarta card;
        EXPECT_TRUE(card.FromText(line).empty()) << value;
        EXPECT_EQ(card.Links[0].Coef.Thousandths(), std::stoll(value));
        EXPECT_EQ(card.Price.Thousandths(), std::stoll(value));
        std::string saved;
        EXPECT_NO_THROW(saved = card.ToText()) << value;
        EXPECT_EQ(saved, line);
    }
}

TEST(TSkladKarta, TextThatDoesNotReadIsTakenAsTheFormatReadsIt)
{
    const std::string good = SampleCard().ToText();
    auto withField = [&](size_t index, const std::string &value) {
        std::string text;
        size_t start = 0;
        for (size_t i = 0; i < 18; ++i) {
            const size_t at = good.find('~', start);
            text += (i == index ? value : good.substr(start, at - start)) + "~";
            start = at + 1;
        }
        return text;
    };
    using Kind = TSkladKarta::FieldFinding::Kind;
    struct Finding {
        Kind what;
        int field;
        std::string text;
    };
    struct Case {
        const char *name;
        std::string text;
        std::vector<Finding> findings;
        std::function<void(TSkladKarta &)> expected; // SampleCard changed so
    };
    const auto zero = [](auto TSkladKarta::*field) { return [field](TSkladKarta &c) { c.*field = {}; }; };
    const std::vector<Case> cases = {
        {"no closing ~", good.substr(0, good.size() - 1), {{Kind::Unclosed, 18, "24900"}}, zero(&TSkladKarta::Price)},
        {"17 fields", good.substr(0, good.size() - 6), {{Kind::Missing, 18, ""}}, zero(&TSkladKarta::Price)},
        {"21 fields", good + "1~2~3~", {{Kind::Extra, 21, ""}}, [](TSkladKarta &) {}},
        {"number x", withField(0, "x"), {{Kind::NotANumber, 1, "x"}}, [](TSkladKarta &c) { c.Number = 0; }},
        {"number beyond 32 bits", withField(0, "2147483648"), {{Kind::TooLarge, 1, "2147483648"}},
         [](TSkladKarta &c) { c.Number = 0; }},
        {"coefficient 1.5", withField(4, "1.5"), {{Kind::NotANumber, 5, "1.5"}},
         [](TSkladKarta &c) { c.Links[0].Coef = {}; }},
        {"q1 with a blank", withField(13, " 12"), {{Kind::NotANumber, 14, " 12"}}, zero(&TSkladKarta::OpeningStock)},
        {"empty q4", withField(16, ""), {{Kind::NotANumber, 17, ""}}, zero(&TSkladKarta::PhysicalStock)},
        {"price beyond 64 bits", withField(17, "99999999999999999999"),
         {{Kind::TooLarge, 18, "99999999999999999999"}}, zero(&TSkladKarta::Price)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSkladKarta card = SampleCard();
        const std::vector<TSkladKarta::FieldFinding> findings = card.FromText(c.text);
        ASSERT_EQ(findings.size(), c.findings.size());
        for (size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].What, c.findings[i].what);
            EXPECT_EQ(findings[i].Field, c.findings[i].field);
            EXPECT_EQ(findings[i].Text, c.findings[i].text);
        }
        TSkladKarta expected = SampleCard();
        c.expected(expected);
        ExpectSameStored(card, expected);
    }

    // An empty line: every field missing, the card empty.
    TSkladKarta empty = SampleCard();
    EXPECT_EQ(empty.FromText("").size(), 18u);
    ExpectSameStored(empty, TSkladKarta());
    EXPECT_EQ(TSkladKarta::FieldFinding::FieldName(14), "q1");
    EXPECT_EQ(TSkladKarta::FieldFinding::FieldName(5), "coefficient of link 1");
}

TEST(TSkladKarta, ValuesThatWouldNotReadBackAreRefused)
{
    std::vector<std::function<void(TSkladKarta &)>> spoil = {
        [](TSkladKarta &c) { c.Name = "a~b"; },
        [](TSkladKarta &c) { c.Unit = "~"; },
        [](TSkladKarta &c) { c.Links[4].PLU = "12~"; },
    };
    for (size_t i = 0; i < spoil.size(); ++i) {
        TSkladKarta card = SampleCard();
        spoil[i](card);
        EXPECT_THROW(card.ToText(), EConvertError) << i;
    }
}

TEST(TSkladKarta, DerivedValuesAndTexts)
{
    TSkladKarta card = SampleCard();
    EXPECT_TRUE(card.ExpectedStock() == 12500 + 100000 - 3125);
    EXPECT_TRUE(card.Difference() == -1 - 109375);
    EXPECT_NEAR(card.DifferenceValue(), (-0.001 - 109.375) * 24.9, 1e-9);
    // Sums beyond 64 bits stay exact.
    card.OpeningStock = StockQuantity::FromThousandths(INT64_MAX);
    card.Receipts = StockQuantity::FromThousandths(INT64_MAX);
    card.Sales = StockQuantity::FromThousandths(INT64_MIN);
    EXPECT_EQ(StockQuantity::WideText(card.ExpectedStock()), "27670116110564327.422");
    card = SampleCard();
    EXPECT_EQ(card.ComponentCount(), 3); // the empty link 2 before it counts
    EXPECT_EQ(card.ColumnText(1), Cp("Mléko polotučné"));
    EXPECT_EQ(card.ColumnText(0), "000000000000042");
    EXPECT_EQ(card.ColumnText(2), "000000000000042");

    const std::map<std::string, std::string> names = {{"1001", "Mleko"}, {"77", Cp("Sýr")}};
    auto lookup = [&](const std::string &plu) {
        const auto it = names.find(plu);
        return it == names.end() ? std::string("?") : it->second;
    };
    EXPECT_EQ(card.ComponentsText(lookup), "1001 - Mleko|1,500~ - ?|0,000~77 - " + Cp("Sýr") + "|0,250~");

    TSkladKarta empty;
    EXPECT_EQ(empty.ComponentCount(), 0);
    EXPECT_EQ(empty.ComponentsText(lookup), "");
    empty.Links[4].PLU = "5";
    EXPECT_EQ(empty.ComponentCount(), 5);
}

TEST(StockQuantity, TextAndParseAreExactOver64Bits)
{
    struct Case {
        std::int64_t thousandths;
        const char *text;
    };
    const std::vector<Case> cases = {
        {0, "0.000"},
        {-1, "-0.001"},
        {1500, "1.500"},
        {-12345, "-12.345"},
        {9007199254740993, "9007199254740.993"},
        {INT64_MAX, "9223372036854775.807"},
        {INT64_MIN, "-9223372036854775.808"},
    };
    for (const Case &c : cases) {
        const StockQuantity q = StockQuantity::FromThousandths(c.thousandths);
        EXPECT_EQ(q.Text(), c.text);
        EXPECT_EQ(StockQuantity::Parse(c.text), q) << c.text;
    }
    EXPECT_EQ(StockQuantity::FromThousandths(-2500).Text(','), "-2,500");
    EXPECT_EQ(StockQuantity::Parse("2,5", ','), StockQuantity::FromThousandths(2500));
    EXPECT_EQ(StockQuantity::Parse("7"), StockQuantity::FromThousandths(7000));
    EXPECT_EQ(StockQuantity::Parse(".5"), StockQuantity::FromThousandths(500));
    EXPECT_EQ(StockQuantity::Parse("+3.25"), StockQuantity::FromThousandths(3250));
    for (const char *bad : {"", "-", ".", "1.2345", "1.2.3", "1e3", "x", " 1", "9223372036854775.808",
                            "-9223372036854775.809", "99999999999999999999999999"})
        EXPECT_FALSE(StockQuantity::Parse(bad)) << bad;
}
