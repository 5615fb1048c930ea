#include "keyboard/KeyCodeAssignment.h"
#include "keyboard/DefaultKeyboards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// A key-code text whose k-th block of four characters reads k in four digits, so a code
// names the position it came from: position 4k - 3 holds "k".
std::string NumberedText(int blocks)
{
    std::string text;
    char block[16];
    for (int k = 1; k <= blocks; ++k) {
        std::snprintf(block, sizeof block, "%04d", k);
        text += block;
    }
    return text;
}

const DrawnKey *FindDrawn(const std::vector<DrawnKey> &drawn, int index)
{
    const auto it =
        std::find_if(drawn.begin(), drawn.end(), [index](const DrawnKey &d) { return d.Index == index; });
    return it == drawn.end() ? nullptr : &*it;
}

TEST(KeyCodeAssignment, KeysReadTheirCodesAsTheRegisterNumbersThem)
{
    const struct {
        const char *model;
        int variant, level, index;
        const char *code;
        int position, counter;
    } cases[] = {
        // One special slot, the receipt-feed key first: the next key reads characters 1 to 4.
        {"ECR 538F", 0, 0, 0, "", 0, 1},
        {"ECR 538F", 0, 0, 1, "0001", 1, 5},
        {"ECR 511T", 0, 0, 2, "0001", 1, 5}, // after the double-width feed key
        {"ECR 841/841R", 0, 0, 1, "", 0, 5}, // journal-feed key
        {"ECR 841/841R", 0, 0, 2, "0001", 1, 9},
        // Two feed keys but one slot: the first coded key reads 5 to 8, as the register counts.
        {"ECR 906F", 0, 0, 2, "0002", 5, 9},
        {"ECR 841F", 0, 0, 2, "0002", 5, 9},
        // The receipt-feed key is the 7th key drawn; every later key reads four characters earlier.
        {"ECR 22T/24T", 0, 0, 7, "0001", 1, 1},
        {"ECR 22T/24T", 0, 0, 13, "0006", 21, 21},
        {"ECR 22T/24T", 0, 0, 14, "", 0, 25},
        {"ECR 22T/24T", 0, 0, 15, "0007", 25, 29},
        {"KX-620/622", 0, 0, 15, "0007", 25, 29},
        // From position 118 on the three variant codes read four characters later.
        {"ECR 707T/707TF", 18, 0, 43, "0030", 117, 121}, // the 31st key
        {"ECR 707T/707TF", 18, 0, 45, "0032", 125, 125}, // the 32nd
        {"ECR 702T/702TF", 22, 0, 45, "0032", 125, 125},
        {"ECR 708T/708TF", 20, 0, 43, "0032", 125, 125}, // two feed keys in row 1
        {"ECR 707T/707TF", 19, 0, 31, "0031", 121, 125}, // other variants: no shift
        {"ECR 702T/702TF", 23, 0, 31, "0031", 121, 125},
        {"ECR 708T/708TF", 21, 0, 31, "0031", 121, 125},
        {"ECR 511T", 0, 0, 44, "0031", 121, 125},
        // Upper levels over the leftmost columns, from 481 and 769.
        {"ECR 906F", 0, 1, 0, "", 0, 481},
        {"ECR 906F", 0, 1, 2, "0122", 485, 489},
        {"ECR 906F", 0, 1, 15, "0129", 513, 517},
        {"ECR 906F", 0, 2, 2, "0194", 773, 777},
        {"ECR 512T/512TF", 12, 2, 15, "0200", 797, 801}, // eight columns
        {"ECR 511T", 0, 2, 2, "0001", 1, 5},             // no upper levels: level 0
    };
    const std::string text = NumberedText(300);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " variant " + std::to_string(c.variant) + " level " +
                     std::to_string(c.level) + " key " + std::to_string(c.index));
        auto k = DefaultKeyboards::Build(c.model, c.variant);
        ASSERT_NE(k, nullptr);
        const auto drawn = KeyCodeAssignment::Assign(*k, text, c.model, c.variant, c.level);
        const DrawnKey *d = FindDrawn(drawn, c.index);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Counter, c.counter);
        const TKlavesa &key = k->Keys.at(static_cast<size_t>(c.index));
        EXPECT_EQ(key.Code, c.code);
        EXPECT_EQ(key.Position, c.position);
    }
}

TEST(KeyCodeAssignment, LevelsDrawTheirColumnsInGridOrder)
{
    auto k = DefaultKeyboards::Build("ECR 906F", 0);
    ASSERT_NE(k, nullptr);
    for (TKlavesa &key : k->Keys)
        key.Code = "keep";
    const std::string text = NumberedText(300);

    auto drawn = KeyCodeAssignment::Assign(*k, text, "ECR 906F", 0, 1);
    EXPECT_EQ(k->Level, 1);
    ASSERT_EQ(drawn.size(), 72u); // nine columns of eight rows
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].Index, static_cast<int>(i / 9 * 15 + i % 9));
        EXPECT_EQ(drawn[i].Counter, static_cast<std::int32_t>(481 + 4 * i));
    }
    EXPECT_EQ(k->Keys[9].Code, "keep"); // right of the upper-level columns
    EXPECT_EQ(k->Keys[119].Code, "keep");

    drawn = KeyCodeAssignment::Assign(*k, text, "ECR 906F", 0, 0);
    EXPECT_EQ(k->Level, 0);
    EXPECT_EQ(drawn.size(), 120u);
    EXPECT_EQ(k->Keys[119].Code, "0119"); // S = 477, less one slot

    auto small = DefaultKeyboards::Build("ECR 511T", 0);
    ASSERT_NE(small, nullptr);
    KeyCodeAssignment::Assign(*small, text, "ECR 511T", 0, 2);
    EXPECT_EQ(small->Level, 0);
    drawn = KeyCodeAssignment::Assign(*small, text, "ECR 511T", 0, 7); // no such level
    EXPECT_EQ(small->Level, 0);
    EXPECT_EQ(drawn.size(), 52u); // 75 cells less 23 of type 0
}

TEST(KeyCodeAssignment, DoubleKeysLendTheirCodesToTheCellsTheyCover)
{
    auto k = DefaultKeyboards::Build("ECR 511T", 0);
    ASSERT_NE(k, nullptr);
    k->Keys[1].Code = "stale";
    k->Keys[1].Position = 99;
    const auto drawn = KeyCodeAssignment::Assign(*k, NumberedText(100), "ECR 511T", 0, 0);
    EXPECT_EQ(FindDrawn(drawn, 1), nullptr); // covered cells are not drawn
    EXPECT_EQ(k->Keys[1].Code, "");          // under the receipt-feed key
    EXPECT_EQ(k->Keys[1].Position, 0);
    const TKlavesa &wide = k->Keys[60];
    EXPECT_EQ(wide.KeyType, TKlavesa::DoubleWidth);
    EXPECT_EQ(k->Keys[61].Code, wide.Code);
    EXPECT_EQ(k->Keys[61].Position, wide.Position);
    const TKlavesa &big = k->Keys[74];
    EXPECT_EQ(big.Code, "0051"); // the last of 52 keys, the feed key's slot given back
    for (int covered : {73, 59, 58}) {
        EXPECT_EQ(k->Keys[static_cast<size_t>(covered)].Code, big.Code) << covered;
        EXPECT_EQ(k->Keys[static_cast<size_t>(covered)].Position, big.Position) << covered;
    }
    EXPECT_EQ(k->FindKey(big.Code), &big); // the covered cells do not hide the key
}

TEST(KeyCodeAssignment, PositionsBeforeTheTextAndShortTexts)
{
    // Two special slots but no special key: the first keys fall before the text.
    TKlavesnice k;
    k.KeysPerRow = 4;
    k.Rows = 1;
    k.SpecialKeyCount = 2;
    k.Keys = {TKlavesa(1, 0, 0), TKlavesa(1, 0, 0), TKlavesa(1, 0, 0), TKlavesa(1, 0, 0)};
    std::vector<std::string> log;
    KeyCodeAssignment::Assign(k, std::string("ABCDEF"), "ECR 841/841R", 0, 0,
                              [&log](const std::string &line) { log.push_back(line); });
    EXPECT_EQ(k.Keys[0].Code, "0000");
    EXPECT_EQ(k.Keys[0].Position, -7);
    EXPECT_EQ(k.Keys[1].Code, "0000");
    EXPECT_EQ(k.Keys[2].Code, "ABCD");
    EXPECT_EQ(k.Keys[3].Code, "EF"); // the text ends
    EXPECT_EQ(k.Keys[3].Position, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"0000 1", "0000 5", "ABCD 9", "EF 13"}));

    KeyCodeAssignment::Assign(k, std::string("ABCD"), "ECR 841/841R", 0, 0);
    EXPECT_EQ(k.Keys[3].Code, "");

    // A reader is asked only for positions from 1 on.
    std::vector<int> asked;
    KeyCodeAssignment::Assign(
        k,
        [&asked](int start, int length) {
            asked.push_back(start);
            return std::string(static_cast<size_t>(length), 'x');
        },
        "ECR 841/841R", 0, 0);
    EXPECT_EQ(asked, (std::vector<int>{1, 5}));
}

TEST(KeyCodeAssignment, LogNamesEveryDrawnKeyWithItsCounter)
{
    auto k = DefaultKeyboards::Build("ECR 841/841R", 0);
    ASSERT_NE(k, nullptr);
    std::vector<std::string> log;
    const auto drawn = KeyCodeAssignment::Assign(*k, NumberedText(100), "ECR 841/841R", 0, 0,
                                                 [&log](const std::string &line) { log.push_back(line); });
    ASSERT_EQ(log.size(), drawn.size());
    EXPECT_EQ(log[0], " 1"); // feed keys carry no code
    EXPECT_EQ(log[1], " 5");
    EXPECT_EQ(log[2], "0001 9");
    EXPECT_EQ(log.back(), "0078 317"); // 72 keys of type 1, 7 double-width and one 2 x 2 key
    EXPECT_EQ(drawn.size(), 80u);
}

TEST(KeyCodeAssignment, PositionShiftsAtTheirBoundaries)
{
    const struct {
        const char *model;
        int variant, counter, special, position;
    } cases[] = {
        {"ECR 22T/24T", 0, 25, 0, 25},       {"ECR 22T/24T", 0, 26, 0, 22},
        {"KX-620/622", 5, 26, 0, 22},        {"ECR 22T/24T", 0, 30, 1, 26 - 4},
        {"ECR 707T/707TF", 18, 118, 0, 122}, {"ECR 707T/707TF", 18, 121, 1, 117},
        {"ECR 707T/707TF", 19, 118, 0, 118}, {"ECR 702T/702TF", 22, 118, 0, 122},
        {"ECR 702T/702TF", 18, 118, 0, 118}, {"ECR 708T/708TF", 20, 200, 0, 204},
        {"ECR 708T/708TF", 22, 200, 0, 200}, {"ECR 511T", 18, 200, 1, 196},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyCodeAssignment::PositionFor(c.counter, c.special, c.model, c.variant), c.position)
            << c.model << " " << c.variant << " S " << c.counter;
}

} // namespace
