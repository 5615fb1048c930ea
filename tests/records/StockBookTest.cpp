// The rules of the stock pages: sort, row texts, column operations, the quantity entry, the
// card checks, the key filters and the next card number.

#include "model/files/TSoubory.h"
#include "platform/CodePage.h"
#include "records/stock/CardValidator.h"
#include "records/stock/DecimalKeyFilter.h"
#include "records/stock/StockBook.h"
#include "support/CzechDecimalComma.h"
#include "support/LanguageScope.h"
#include "support/StockUnits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Builds a card with unit ks and the four quantities and price given in whole units; Units turns
// each into a StockQuantity.
std::unique_ptr<TSkladKarta> Card(int number, const std::string &name, double q1 = 0, double q2 = 0,
                                  double q3 = 0, double q4 = 0, double price = 0)
{
    auto card = std::make_unique<TSkladKarta>();
    card->Number = number;
    card->Name = name;
    card->Unit = "ks";
    card->OpeningStock = Units(q1);
    card->Receipts = Units(q2);
    card->Sales = Units(q3);
    card->PhysicalStock = Units(q4);
    card->Price = Units(price);
    return card;
}

// Lists the card numbers in the list's current order, which is how the tests see what Sort did.
std::vector<int> Numbers(const TSkladKartaList &cards)
{
    std::vector<int> numbers;
    for (int i = 0; i < cards.Count(); ++i)
        numbers.push_back(cards.Card(i).Number);
    return numbers;
}

TEST(StockBook, SortsByPaddedNumberOrByNameIgnoringCaseAndKeepsTheOrderInTheList)
{
    TSoubory set;
    set.SkladKarty.Add(Card(10, "zelí"));
    set.SkladKarty.Add(Card(2, "Chléb"));
    set.SkladKarty.Add(Card(100, "ANANAS"));
    set.SkladKarty.Add(Card(7, "banán"));
    StockBook book(set.SkladKarty);

    book.Sort(StockBook::SortMode::Number);
    EXPECT_EQ(Numbers(set.SkladKarty), (std::vector<int>{2, 7, 10, 100}));
    // The number sort uses a 15-digit zero-padded key, so 100 sorts after 10 rather than between
    // 10 and 2.
    EXPECT_EQ(set.SkladKarty.Key(0), "000000000000002");
    // Rows count from 1 above list index 0, so card 10 at index 2 is row 3; the absent number 55
    // gives row 1.
    EXPECT_EQ(book.RowOfNumber(10), 3);
    EXPECT_EQ(book.RowOfNumber(55), 1);

    // The name sort ignores case and orders accented names, giving ANANAS, ban\xE1n, Chl\xE9b,
    // zel\xED.
    book.Sort(StockBook::SortMode::Name);
    EXPECT_EQ(Numbers(set.SkladKarty), (std::vector<int>{100, 7, 2, 10}));
    EXPECT_EQ(StockBook::ModeOf(1), StockBook::SortMode::Name);
    EXPECT_EQ(StockBook::ModeOf(5), StockBook::SortMode::Number);
}

TEST(StockBook, RowTextsCarryDerivedValuesInTheLocaleFormat)
{
    CzechDecimalComma czech;
    TSkladKarta card = *Card(4, "Mouka", 10, 5.5, 3.25, 11, 12.5);
    card.Links[0] = {"123", Units(0.5)};
    const auto list = StockBook::ListRow(card, "Kč");
    EXPECT_EQ(list[0], "4");
    // Quantities show three decimals and the currency value two, with the comma set by
    // CzechDecimalComma; the difference in column 8 is physical minus expected, 11 minus 12.25.
    EXPECT_EQ(list[3], "10,000");
    EXPECT_EQ(list[4], "5,500");
    EXPECT_EQ(list[5], "3,250");
    EXPECT_EQ(list[6], "12,250"); // 10 + 5.5 - 3.25
    EXPECT_EQ(list[7], "11,000");
    EXPECT_EQ(list[8], "-1,250");
    EXPECT_EQ(list[9], "-15,63 Kč"); // -1.25 x 12.5 = -15.625
    const auto def = StockBook::DefinitionRow(card, [](const std::string &) { return std::string("ROHLIK"); });
    EXPECT_EQ(def[0], "4");
    EXPECT_EQ(def[3], "12,50");
    // Each link shows as PLU - name|coefficient~, with the name supplied by the lookup callback.
    EXPECT_EQ(def[4], "123 - ROHLIK|0,500~");
}

TEST(StockBook, DefinitionRowIsTallerByOneLinePerLinkUpToTheLastUsed)
{
    TSkladKarta card;
    // The base height holds one line and each further line up to the last used link adds the line
    // height: link index 2 gives 20 plus 2 times 13, which is 46.
    EXPECT_EQ(StockBook::DefinitionRowHeight(card, 20, 13), 20);
    card.Links[2] = {"77", Units(1)};
    EXPECT_EQ(StockBook::DefinitionRowHeight(card, 20, 13), 46);
    // The two unused links before it show " - " and a zero coefficient.
    const auto lines = StockBook::SplitComponentsText(card.ComponentsText([](const std::string &) { return ""; }));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Left, " - ");
    EXPECT_EQ(lines[0].Right.substr(0, 1), "0");
    EXPECT_EQ(lines[2].Left, "77 - ");
}

TEST(StockBook, ColumnOperationsAndTheSettlement)
{
    struct Case {
        StockBook::Operation op;
        double q1, q2, q3, q4;
    };
    // Card before: 10, 4, 3, 9 (expected 11).
    const std::vector<Case> cases = {
        {StockBook::Operation::ZeroOpening, 0, 4, 3, 9},  {StockBook::Operation::ZeroReceipts, 10, 0, 3, 9},
        {StockBook::Operation::ZeroSales, 10, 4, 0, 9},   {StockBook::Operation::ZeroPhysical, 10, 4, 3, 0},
        {StockBook::Operation::Balance, 10, 4, 3, 11},    {StockBook::Operation::Settle, 9, 0, 0, 0},
    };
    // Each operation runs on a fresh list, and both cards must change in the same way. Balance
    // sets physical to 10 + 4 - 3 = 11. Settle moves physical 9 into opening and zeroes the other
    // three.
    for (const Case &c : cases) {
        TSoubory set;
        set.SkladKarty.Add(Card(1, "A", 10, 4, 3, 9));
        set.SkladKarty.Add(Card(2, "B", 10, 4, 3, 9));
        StockBook(set.SkladKarty).Apply(c.op);
        for (int i = 0; i < 2; ++i) {
            const TSkladKarta &card = set.SkladKarty.Card(i);
            SCOPED_TRACE(static_cast<int>(c.op));
            EXPECT_EQ(card.OpeningStock, Units(c.q1));
            EXPECT_EQ(card.Receipts, Units(c.q2));
            EXPECT_EQ(card.Sales, Units(c.q3));
            EXPECT_EQ(card.PhysicalStock, Units(c.q4));
        }
    }
}

TEST(StockBook, QuantitiesNearTheEndsOf64BitsShowExactlyAndBalanceRefusesWhatDoesNotFit)
{
    LanguageScope english(27000); // a decimal point
    TSoubory set;
    set.SkladKarty.Add(Card(1, "A"));
    set.SkladKarty.Add(Card(2, "B"));
    set.SkladKarty.Card(1).OpeningStock = Units(5);
    TSkladKarta &card = set.SkladKarty.Card(0);
    // Quantities are held as 64-bit thousandths, so INT64_MAX shows as 9223372036854775.807. The
    // expected stock, INT64_MAX + 9007199254740993 - 1, no longer fits in 64 bits but is still
    // printed exactly.
    card.OpeningStock = StockQuantity::FromThousandths(INT64_MAX);
    card.Receipts = StockQuantity::FromThousandths(9007199254740993);
    card.Sales = StockQuantity::FromThousandths(1);
    card.PhysicalStock = StockQuantity::FromThousandths(INT64_MIN);
    const auto list = StockBook::ListRow(card, "CZK");
    EXPECT_EQ(list[3], "9223372036854775.807");
    EXPECT_EQ(list[4], "9007199254740.993");
    EXPECT_EQ(list[6], "9232379236109516.799");  // beyond 64 bits, shown exactly
    EXPECT_EQ(list[7], "-9223372036854775.808");
    EXPECT_EQ(list[8], "-18455751272964292.607");
    // One card's expected stock beyond 64 bits refuses the balance of every card, named.
    EXPECT_EQ(StockBook(set.SkladKarty).Apply(StockBook::Operation::Balance), &card);
    EXPECT_EQ(card.PhysicalStock, StockQuantity::FromThousandths(INT64_MIN)) << "kept";
    EXPECT_EQ(set.SkladKarty.Card(1).PhysicalStock, StockQuantity()) << "the other card kept too";
    const LanguageScope czech(12000); // the message and its figure in Czech, with a comma
    EXPECT_EQ(platform::ToQ(StockBook::BalanceRefusal(card)).toStdString(),
              "Očekávaný stav skladové karty 1 (9232379236109516,799) je příliš velký pro fyzický stav; převod "
              "se neprovedl a žádná karta se nezměnila.");
    // 9007199254740993 thousandths is one more than a double holds exactly, so the balanced
    // physical stock must keep the final 3.
    card.OpeningStock = StockQuantity::FromThousandths(9007199254740993);
    card.Receipts = {};
    card.Sales = {};
    EXPECT_EQ(StockBook(set.SkladKarty).Apply(StockBook::Operation::Balance), nullptr);
    EXPECT_EQ(card.PhysicalStock.Thousandths(), 9007199254740993);
    EXPECT_EQ(set.SkladKarty.Card(1).PhysicalStock, Units(5));
}

TEST(StockBook, QuantityEntryBySignAndOnlyInTheFourQuantityColumns)
{
    // The sign chooses replace, add or subtract, and no typed value keeps the old one.
    EXPECT_EQ(StockBook::Enter('=', Units(4), Units(7)), Units(7));
    EXPECT_EQ(StockBook::Enter('+', Units(4), Units(2.5)), Units(6.5));
    EXPECT_EQ(StockBook::Enter('-', Units(4), Units(6)), Units(-2));
    EXPECT_EQ(StockBook::Enter('+', Units(4), std::nullopt), Units(4));
    // Exact beyond what a double holds; a sum beyond 64 bits keeps the old value.
    const StockQuantity big = StockQuantity::FromThousandths(9007199254740992);
    EXPECT_EQ(StockBook::Enter('+', big, StockQuantity::FromThousandths(1)),
              StockQuantity::FromThousandths(9007199254740993));
    const StockQuantity top = StockQuantity::FromThousandths(INT64_MAX);
    // A sum or difference that would leave 64 bits of thousandths returns the old value unchanged.
    EXPECT_EQ(StockBook::Enter('+', top, Units(0.001)), top);
    EXPECT_EQ(StockBook::Enter('-', StockQuantity::FromThousandths(INT64_MIN), Units(1)),
              StockQuantity::FromThousandths(INT64_MIN));
    TSkladKarta card;
    // Only the four stored quantity columns give a field to edit; the derived columns 6, 8 and 9
    // and the text columns give nullptr.
    EXPECT_EQ(StockBook::EditableField(card, 3), &card.OpeningStock);
    EXPECT_EQ(StockBook::EditableField(card, 4), &card.Receipts);
    EXPECT_EQ(StockBook::EditableField(card, 5), &card.Sales);
    EXPECT_EQ(StockBook::EditableField(card, 7), &card.PhysicalStock);
    for (int column : {0, 1, 2, 6, 8, 9})
        EXPECT_EQ(StockBook::EditableField(card, column), nullptr) << column;
}

TEST(StockBook, NextCardNumber)
{
    TSoubory set;
    EXPECT_EQ(StockBook::NextCardNumber(set), 1);
    set.SkladKarty.Add(Card(3, "A"));
    set.SkladKarty.Add(Card(7, "B"));
    // With cards 3 and 7 the next number is one past 7.
    EXPECT_EQ(StockBook::NextCardNumber(set), 8);
}

class CardValidatorTest : public ::testing::Test {
protected:
    // The base input is a new card that passes every check, so each case below changes only what
    // it tests.
    CardValidatorTest()
    {
        m_cards.Add(Card(5, "Existing"));
        m_input.NewCard = true;
        m_input.Number = "6";
        m_input.Name = "Chléb";
        m_input.Unit = "ks";
        m_input.Price = "12,5";
    }
    CardValidator::Result Check() const { return CardValidator::Check(m_input, m_cards); }

    TSkladKartaList m_cards;
    CardValidator::Input m_input;
};

TEST_F(CardValidatorTest, ChecksInOrderWithTheFieldToFocus)
{
    struct Case {
        const char *what;
        std::function<void(CardValidator::Input &)> change;
        int message;
        std::string field;
    };
    // Checks run in order and the first failure wins: the number (only for a new card), then the
    // name, the unit, the price and then each coefficient whose PLU is set. A PLU with an empty
    // coefficient, or 0,0008, fails while 0.0009 passes, and either separator is accepted. A
    // coefficient without a PLU is not checked at all.
    const std::vector<Case> cases = {
        {"empty number", [](auto &i) { i.Number = ""; }, 922, "CisloEdit"},
        {"number 0 before an empty name", [](auto &i) { i.Number = "0"; i.Name = ""; }, 922, "CisloEdit"},
        {"used number", [](auto &i) { i.Number = "5"; }, 923, "CisloEdit"},
        {"negative number", [](auto &i) { i.Number = "-3"; }, 922, "CisloEdit"},
        {"number beyond 32 bits", [](auto &i) { i.Number = "99999999999"; }, 922, "CisloEdit"},
        {"changed card: number not checked", [](auto &i) { i.NewCard = false; i.Number = "5"; }, 0, ""},
        {"empty name before an empty unit", [](auto &i) { i.Name = ""; i.Unit = ""; }, 924, "NazevEdit"},
        {"empty unit", [](auto &i) { i.Unit = ""; }, 925, "MJEdit"},
        {"coefficient too small", [](auto &i) { i.Plu[2] = "9"; i.Coef[2] = "0,0008"; }, 926, "Koef3Edit"},
        {"coefficient empty", [](auto &i) { i.Plu[0] = "9"; }, 926, "Koef1Edit"},
        {"smallest coefficient", [](auto &i) { i.Plu[4] = "9"; i.Coef[4] = "0.0009"; }, 0, ""},
        {"coefficient without PLU", [](auto &i) { i.Coef[1] = "abc"; }, 0, ""},
        {"price beyond 64 bits", [](auto &i) { i.Price = "99999999999999999"; }, 1994, "CenaEdit"},
        {"price beyond 64 bits before a coefficient", [](auto &i) { i.Price = "9223372036854775,8075"; i.Plu[0] = "9"; },
         1994, "CenaEdit"},
        {"largest price", [](auto &i) { i.Price = "9223372036854775,807"; }, 0, ""},
    };
    for (const Case &c : cases) {
        CardValidator::Input input = m_input;
        c.change(input);
        const CardValidator::Result r = CardValidator::Check(input, m_cards);
        EXPECT_EQ(r.MessageId, c.message) << c.what;
        EXPECT_EQ(r.Field, c.field) << c.what;
    }
}

TEST_F(CardValidatorTest, AcceptedValues)
{
    m_input.Plu[0] = "123";
    m_input.Coef[0] = "2,5";
    m_input.Coef[3] = "4"; // link without PLU: stored as 0
    CardValidator::Result r = Check();
    ASSERT_TRUE(r.Accepted());
    EXPECT_EQ(r.Number, 6);
    EXPECT_EQ(r.Price, Units(12.5));
    EXPECT_EQ(r.Coef[0], Units(2.5));
    EXPECT_EQ(r.Coef[3], StockQuantity());
    // An empty price is accepted and becomes zero.
    m_input.Price = "";
    r = Check();
    EXPECT_TRUE(r.Accepted());
    EXPECT_EQ(r.Price, StockQuantity());
}

TEST(DecimalKeyFilter, TypedCharactersOnCzechAndEnglishSeparators)
{
    for (const char separator : {',', '.'}) {
        // Either separator key becomes the locale's separator, and digits and backspace pass
        // through; a sign, a letter, a space or an exponent is refused.
        EXPECT_EQ(DecimalKeyFilter::Decimal(',', separator), separator);
        EXPECT_EQ(DecimalKeyFilter::Decimal('.', separator), separator);
        EXPECT_EQ(DecimalKeyFilter::Decimal('7', separator), '7');
        EXPECT_EQ(DecimalKeyFilter::Decimal('\b', separator), '\b');
        for (const char dropped : {'-', 'a', '+', ' ', 'e'})
            EXPECT_FALSE(DecimalKeyFilter::Decimal(dropped, separator)) << dropped;
    }
    EXPECT_EQ(DecimalKeyFilter::Digits('0'), '0');
    EXPECT_FALSE(DecimalKeyFilter::Digits(','));
    EXPECT_FALSE(DecimalKeyFilter::Digits('-'));
}

TEST(DecimalKeyFilter, ParsesEitherSeparatorAndRefusesTheRest)
{
    EXPECT_EQ(DecimalKeyFilter::Parse("2,5"), 2.5);
    EXPECT_EQ(DecimalKeyFilter::Parse("2.5"), 2.5);
    EXPECT_EQ(DecimalKeyFilter::Parse("7"), 7);
    EXPECT_EQ(DecimalKeyFilter::Parse(",5"), 0.5);
    // A lone separator, a second separator, an exponent or trailing letters make the whole text no
    // value.
    for (const char *bad : {"", ",", "abc", "1,2,3", "1e5", "12a"})
        EXPECT_FALSE(DecimalKeyFilter::Parse(bad)) << bad;
}

// A typed price or coefficient becomes whole thousandths exactly: further decimals round half
// away from zero, and a value beyond 64 bits of thousandths is no value.
TEST(DecimalKeyFilter, RoundsToWholeThousandthsExactly)
{
    const struct {
        const char *text;
        std::optional<std::int64_t> thousandths;
    } cases[] = {{"1.5", 1500},
                 {"0,0004", 0},
                 {"0.0006", 1},
                 {"-2.0006", -2001},
                 {"2.675", 2675},
                 {"3000000.5", 3000000500},
                 {"4460673603986.940", 4460673603986940},
                 {"9007199254740.993", 9007199254740993},
                 {"9223372036854775.807", INT64_MAX},
                 {"9223372036854775.8074", INT64_MAX},
                 {"9223372036854775.808", std::nullopt},
                 {"99999999999999999999999", std::nullopt},
                 {"abc", std::nullopt}};
    // 2.675 gives exactly 2675, with no binary rounding error. 9223372036854775.8074 rounds down
    // to INT64_MAX, while .808 is one thousandth past it.
    for (const auto &c : cases) {
        const std::optional<StockQuantity> parsed = DecimalKeyFilter::ParseRounded(c.text);
        ASSERT_EQ(parsed.has_value(), c.thousandths.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->Thousandths(), *c.thousandths) << c.text;
        }
    }
}

} // namespace
