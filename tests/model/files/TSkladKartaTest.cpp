#include "model/files/TSkladKarta.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

std::string Cp(const char *utf8)
{
    return platform::FromQ(QString::fromUtf8(utf8));
}

TSkladKarta SampleCard()
{
    TSkladKarta card;
    card.Number = 42;
    card.Name = Cp("Mléko polotučné");
    card.Unit = "l";
    card.Price = 24.9;
    card.Links[0] = {"1001", 1.5};
    card.Links[2] = {"77", 0.25}; // link 2 unused, link 3 used
    card.OpeningStock = 12.5;
    card.Receipts = 100;
    card.Sales = 3.125;
    card.PhysicalStock = -0.001;
    card.LoadedSales = 9; // never stored
    return card;
}

void ExpectSameStored(const TSkladKarta &a, const TSkladKarta &b)
{
    EXPECT_EQ(a.Number, b.Number);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Unit, b.Unit);
    EXPECT_DOUBLE_EQ(a.Price, b.Price);
    for (size_t i = 0; i < a.Links.size(); ++i) {
        EXPECT_EQ(a.Links[i].PLU, b.Links[i].PLU) << i;
        EXPECT_DOUBLE_EQ(a.Links[i].Coef, b.Links[i].Coef) << i;
    }
    EXPECT_DOUBLE_EQ(a.OpeningStock, b.OpeningStock);
    EXPECT_DOUBLE_EQ(a.Receipts, b.Receipts);
    EXPECT_DOUBLE_EQ(a.Sales, b.Sales);
    EXPECT_DOUBLE_EQ(a.PhysicalStock, b.PhysicalStock);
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
    EXPECT_EQ(back.LoadedSales, 0);
    EXPECT_EQ(back.ToText(), text);

    // Up to two fields more are accepted and ignored.
    TSkladKarta longer;
    longer.FromText(text + "5~6~");
    ExpectSameStored(longer, card);
}

TEST(TSkladKarta, QuantitiesAreRoundedToThousandths)
{
    struct Case {
        double value;
        const char *stored;
        double readBack;
    };
    const std::vector<Case> cases = {
        {1.5, "1500", 1.5},
        {0.0004, "0", 0},
        {0.0006, "1", 0.001},
        {-2.0006, "-2001", -2.001},
        {2.675, "2675", 2.675},               // not exact in binary
        {3000000.5, "3000000500", 3000000.5}, // beyond 32 bits, still read back
    };
    for (const auto &c : cases) {
        TSkladKarta card;
        card.Sales = c.value;
        const std::string text = card.ToText();
        EXPECT_NE(text.find("~" + std::string(c.stored) + "~0~"), std::string::npos)
            << c.value << ": " << text;
        TSkladKarta back;
        back.FromText(text);
        EXPECT_DOUBLE_EQ(back.Sales, c.readBack) << c.value;
    }
}

TEST(TSkladKarta, BadTextIsRefusedAndLeavesCardAlone)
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
    struct Case {
        std::string text;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"", "0 fields instead of 18"},
        {good.substr(0, good.size() - 1), "the text after field 17 has no closing \"~\""},
        {good + "1~2~3~", "21 fields instead of 18"},
        {withField(0, "x"), "field 1 (number) 'x' is not a valid integer value"},
        {withField(0, "2147483648"), "field 1 (number) 2147483648 is out of range"},
        {withField(0, ""), "field 1 (number) '' is not a valid integer value"},
        {withField(4, "1.5"), "field 5 (coefficient of link 1) '1.5' is not a valid integer value"},
        {withField(13, " 12"), "field 14 (q1) ' 12' is not a valid integer value"},
        {withField(17, "99999999999999999999"),
         "field 18 (price) '99999999999999999999' is not a valid integer value"},
    };
    for (const auto &c : cases) {
        TSkladKarta card = SampleCard();
        try {
            card.FromText(c.text);
            ADD_FAILURE() << c.text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.what(), std::string("Stock card: ") + c.message);
        }
        ExpectSameStored(card, SampleCard());
    }
}

TEST(TSkladKarta, ValuesThatWouldNotReadBackAreRefused)
{
    std::vector<std::function<void(TSkladKarta &)>> spoil = {
        [](TSkladKarta &c) { c.Name = "a~b"; },
        [](TSkladKarta &c) { c.Unit = "~"; },
        [](TSkladKarta &c) { c.Links[4].PLU = "12~"; },
        [](TSkladKarta &c) { c.Price = std::numeric_limits<double>::quiet_NaN(); },
        [](TSkladKarta &c) { c.Receipts = std::numeric_limits<double>::infinity(); },
        [](TSkladKarta &c) { c.Links[1].Coef = 1e17; },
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
    EXPECT_DOUBLE_EQ(card.ExpectedStock(), 12.5 + 100 - 3.125);
    EXPECT_DOUBLE_EQ(card.Difference(), -0.001 - 109.375);
    EXPECT_DOUBLE_EQ(card.DifferenceValue(), (-0.001 - 109.375) * 24.9);
    EXPECT_EQ(card.ComponentCount(), 3); // the empty link 2 before it counts
    EXPECT_EQ(card.ColumnText(1), Cp("Mléko polotučné"));
    EXPECT_EQ(card.ColumnText(0), "000000000000042");
    EXPECT_EQ(card.ColumnText(2), "000000000000042");

    const std::map<std::string, std::string> names = {{"1001", "Mleko"}, {"77", Cp("Sýr")}};
    auto lookup = [&](const std::string &plu) {
        const auto it = names.find(plu);
        return it == names.end() ? std::string("?") : it->second;
    };
    platform::SystemEnvironment::SetDecimalSeparatorForTesting(',');
    EXPECT_EQ(card.ComponentsText(lookup), "1001 - Mleko|1,500~ - ?|0,000~77 - " + Cp("Sýr") + "|0,250~");
    platform::SystemEnvironment::SetDecimalSeparatorForTesting('\0');

    TSkladKarta empty;
    EXPECT_EQ(empty.ComponentCount(), 0);
    EXPECT_EQ(empty.ComponentsText(lookup), "");
    empty.Links[4].PLU = "5";
    EXPECT_EQ(empty.ComponentCount(), 5);
}
