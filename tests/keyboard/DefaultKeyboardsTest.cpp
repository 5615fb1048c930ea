#include "keyboard/DefaultKeyboards.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

constexpr WinColor Y = 0x00FFFF, B = 0xFF8080, G = 0x00FF00, R = 0x6060FF, K = 0x808080, S = 0xC0C0C0,
                   W = 0xFFFFFF, DarkRed = 0x0000FF, DarkBlue = 0xFF0000;

struct Geometry {
    int keysPerRow, rows, special, upper;
    bool square;
    int w1, h1, w2, h2, w3, h3, w4, h4, gapX, gapY, marginX, marginY;
};

struct LayoutCase {
    const char *model;
    int variant;
    Geometry g;
    std::array<int, 5> perType;                // keys of type 0 to 4
    std::vector<std::pair<int, int>> specials; // every cell with a special number
    std::vector<std::pair<int, WinColor>> colours;
};

// Geometry rows of the model table.
constexpr Geometry Big906{15, 8, 1, 9, false, 173, 125, 173, 125, 173, 125, 173, 125, 17, 14, 20, 15};
constexpr Geometry Small128{15, 5, 1, 0, true, 128, 128, 315, 128, 128, 315, 315, 315, 59, 59, 0, 0};
constexpr Geometry Small150{15, 5, 1, 0, true, 150, 150, 340, 150, 150, 340, 340, 340, 40, 40, 0, 0};
constexpr Geometry Six145{15, 6, 1, 8, false, 145, 130, 145, 130, 145, 130, 145, 130, 20, 20, 50, 25};
constexpr Geometry Six150{15, 6, 1, 9, false, 150, 135, 150, 135, 150, 135, 150, 135, 23, 20, 60, 40};
constexpr Geometry Grid14{14, 5, 0, 0, true, 140, 140, 340, 140, 140, 340, 340, 340, 60, 60, 0, 0};
constexpr Geometry Six115{15, 6, 2, 0, true, 115, 115, 305, 115, 115, 305, 305, 305, 75, 75, 0, 0};

// Layouts counted by hand from the key tables.
const std::array<int, 5> L1Types{0, 120, 0, 0, 0};
const std::array<int, 5> L3Types{23, 49, 2, 0, 1};
const std::array<int, 5> L6Types{0, 90, 0, 0, 0};
const std::array<int, 5> L7Types{24, 47, 3, 0, 1};
const std::array<int, 5> L8Types{22, 51, 1, 0, 1};
const std::array<int, 5> L10Types{23, 49, 2, 0, 1};
const std::array<int, 5> L12Types{10, 72, 7, 0, 1};

const std::vector<std::pair<int, WinColor>> L1Colours{{1, Y},  {10, Y},  {11, B},  {12, G},  {74, G}, {70, R},
                                                      {71, K}, {105, W}, {114, Y}, {115, R}, {104, B}};
const std::vector<std::pair<int, WinColor>> L3Colours{{1, Y},  {2, Y},  {3, W},  {13, Y}, {14, B}, {19, K},
                                                      {58, G}, {59, G}, {73, G}, {74, G}, {60, R}, {61, R}};
const std::vector<std::pair<int, WinColor>> L6Colours{{9, G},  {24, S},        {25, DarkRed},
                                                      {26, Y}, {74, DarkBlue}, {89, G}};
const std::vector<std::pair<int, WinColor>> L12Colours{{8, B},  {9, B},  {23, R}, {24, R}, {38, R},
                                                       {52, Y}, {54, G}, {53, G}, {58, B}, {59, B},
                                                       {88, G}, {89, G}, {68, Y}, {69, Y}};

const LayoutCase Cases[] = {
    {"ECR 906F", 0, Big906, L1Types, {{0, 13}, {1, 14}}, L1Colours},
    {"KX-2748F", 5, Big906, L1Types, {{0, 13}, {1, 14}}, L1Colours},
    {"KX-2736F", 0, Big906, L1Types, {{0, 13}, {1, 14}}, L1Colours},
    {"KX-2730F", 0, Big906, L1Types, {{0, 13}, {1, 14}}, L1Colours},
    {"ECR 538F", 0, Big906, L1Types, {{0, 13}}, {{1, W}, {10, Y}, {115, R}}},
    {"ECR 903F", 0, Big906, L1Types, {{0, 13}}, {{1, W}, {11, B}}},
    {"ECR 904F", 7, Big906, L1Types, {{0, 13}}, {{1, W}, {104, B}}},
    {"ECR 511T", 0, Small128, L3Types, {{0, 13}, {1, 13}}, L3Colours},
    {"ECR 21T",
     0,
     {10, 4, 1, 0, true, 128, 128, 315, 128, 128, 315, 315, 315, 59, 59, 0, 0},
     {0, 40, 0, 0, 0},
     {{0, 13}},
     {{0, Y}, {1, W}, {39, W}}},
    {"ECR 22T/24T", 0, Grid14, {22, 46, 2, 0, 0}, {{14, 13}}, {{0, W}, {7, W}, {14, Y}, {17, K}, {55, W}}},
    {"KX-620/622", 3, Grid14, {22, 46, 2, 0, 0}, {{14, 13}}, {{14, Y}, {17, K}}},
    {"ECR 512T/512TF", 11, Small128, L3Types, {{0, 13}, {1, 13}}, L3Colours},
    {"ECR 512T/512TF", 12, Six145, L6Types, {{0, 13}}, L6Colours},
    {"ECR 707T/707TF", 18, Small150, L7Types, {{0, 13}, {1, 13}}, {{43, B}, {44, B}, {74, G}}},
    {"ECR 707T/707TF", 19, Six150, L6Types, {{0, 13}}, L6Colours},
    {"ECR 702T/702TF", 22, Small150, L7Types, {{0, 13}, {1, 13}}, {{43, B}, {44, B}}},
    {"ECR 702T/702TF", 23, Six150, L6Types, {{0, 13}}, L6Colours},
    {"ECR 514T/514TF", 16, Small128, L8Types, {{0, 13}, {1, 14}}, {{1, Y}, {2, Y}, {3, W}, {43, B}, {44, G}}},
    {"ECR 514T/514TF", 17, Six145, L6Types, {{0, 13}, {1, 14}}, {{1, Y}, {2, W}, {25, DarkRed}}},
    {"ECR 708T/708TF", 20, Small150, L10Types, {{0, 13}, {1, 14}}, {{1, Y}, {43, B}, {44, B}, {58, G}}},
    {"ECR 708T/708TF", 21, Six150, L6Types, {{0, 13}, {1, 14}}, {{2, W}, {74, DarkBlue}}},
    {"ECR 815",
     0,
     Six115,
     {5, 82, 2, 0, 1},
     {{0, 13}, {1, 14}},
     {{9, B}, {10, B}, {11, R}, {58, B}, {59, B}, {73, G}}},
    {"ECR 841/841R", 0, Six115, L12Types, {{0, 13}, {1, 14}}, L12Colours},
    {"ECR 841F",
     0,
     {15, 6, 1, 0, true, 115, 115, 305, 115, 115, 305, 305, 305, 75, 75, 0, 0},
     L12Types,
     {{0, 13}, {1, 14}},
     L12Colours},
    {"KX-2730S",
     0,
     {15, 6, 1, 7, true, 115, 115, 305, 115, 115, 305, 305, 305, 75, 75, 0, 0},
     {10, 70, 10, 0, 0},
     {{0, 13}, {1, 14}},
     {{38, R}, {43, G}, {44, G}, {73, G}, {74, G}, {88, G}, {89, G}}},
    {"KX-2736S",
     0,
     {15, 6, 1, 7, true, 115, 115, 305, 115, 115, 305, 305, 305, 75, 75, 0, 0},
     {10, 70, 10, 0, 0},
     {{0, 13}, {1, 14}},
     {{8, B}, {9, B}}},
};

TEST(DefaultKeyboards, EveryModelOfTheTable)
{
    for (const LayoutCase &c : Cases) {
        SCOPED_TRACE(std::string(c.model) + " variant " + std::to_string(c.variant));
        const auto k = DefaultKeyboards::Build(c.model, c.variant);
        ASSERT_NE(k, nullptr);
        const Geometry &g = c.g;
        EXPECT_EQ(k->KeysPerRow, g.keysPerRow);
        EXPECT_EQ(k->Rows, g.rows);
        EXPECT_EQ(k->SpecialKeyCount, g.special);
        EXPECT_EQ(k->UpperLevelKeysPerRow, g.upper);
        EXPECT_EQ(k->SquareKeys, g.square);
        EXPECT_EQ((std::array{k->Width1, k->Height1, k->Width2, k->Height2, k->Width3, k->Height3, k->Width4,
                              k->Height4}),
                  (std::array{g.w1, g.h1, g.w2, g.h2, g.w3, g.h3, g.w4, g.h4}));
        EXPECT_EQ((std::array{k->GapX, k->GapY, k->MarginX, k->MarginY}),
                  (std::array{g.gapX, g.gapY, g.marginX, g.marginY}));
        EXPECT_EQ(k->Level, 0);
        ASSERT_EQ(k->Keys.size(), static_cast<size_t>(g.keysPerRow * g.rows));

        std::array<int, 5> perType{};
        std::vector<std::pair<int, int>> specials;
        for (size_t i = 0; i < k->Keys.size(); ++i) {
            const TKlavesa &key = k->Keys[i];
            ASSERT_LE(key.KeyType, 4);
            ++perType[key.KeyType];
            if (key.Special != 0)
                specials.emplace_back(static_cast<int>(i), key.Special);
            EXPECT_TRUE(key.Code.empty());
            EXPECT_EQ(key.Position, 0);
            EXPECT_FALSE(key.Selected);
        }
        EXPECT_EQ(perType, c.perType);
        EXPECT_EQ(specials, c.specials);
        for (const auto &[index, colour] : c.colours)
            EXPECT_EQ(k->Keys.at(static_cast<size_t>(index)).Colour, colour) << "key " << index;
    }
}

TEST(DefaultKeyboards, DoubleKeysAndTheCellsTheyCover)
{
    const auto l3 = DefaultKeyboards::Build("ECR 511T", 0);
    ASSERT_NE(l3, nullptr);
    EXPECT_EQ(l3->Keys[0].KeyType, TKlavesa::DoubleWidth);
    EXPECT_EQ(l3->Keys[1].KeyType, TKlavesa::NoKey); // under the receipt-feed key
    EXPECT_EQ(l3->Keys[1].Colour, Y);
    EXPECT_EQ(l3->Keys[1].Special, TKlavesa::ReceiptFeed);
    EXPECT_EQ(l3->Keys[3].KeyType, TKlavesa::NoKey); // an empty position
    EXPECT_EQ(l3->Keys[3].Colour, W);
    EXPECT_EQ(l3->Keys[74].KeyType, TKlavesa::DoubleBoth);
    EXPECT_EQ(l3->Keys[74].Colour, G);
    for (int covered : {58, 59, 73}) {
        EXPECT_EQ(l3->Keys[static_cast<size_t>(covered)].KeyType, TKlavesa::NoKey) << covered;
        EXPECT_EQ(l3->Keys[static_cast<size_t>(covered)].Colour, G) << covered;
        EXPECT_EQ(l3->Keys[static_cast<size_t>(covered)].Special, 0) << covered;
    }
    EXPECT_EQ(l3->Keys[60].KeyType, TKlavesa::DoubleWidth);

    const auto l5 = DefaultKeyboards::Build("ECR 22T/24T", 0);
    ASSERT_NE(l5, nullptr);
    EXPECT_EQ(l5->Keys[14].KeyType, TKlavesa::Normal);
    EXPECT_EQ(l5->Keys[14].Special, TKlavesa::ReceiptFeed);
    for (int index : {54, 68}) {
        EXPECT_EQ(l5->Keys[static_cast<size_t>(index)].KeyType, TKlavesa::DoubleWidth) << index;
        EXPECT_EQ(l5->Keys[static_cast<size_t>(index + 1)].KeyType, TKlavesa::NoKey) << index;
    }
    EXPECT_EQ(l5->Keys[0].KeyType, TKlavesa::NoKey);
    EXPECT_EQ(l5->Keys[7].KeyType, TKlavesa::Normal);
}

TEST(DefaultKeyboards, Ecr841FDiffersFrom841OnlyInTheSpecialKeyCount)
{
    const auto a = DefaultKeyboards::Build("ECR 841/841R", 0);
    const auto b = DefaultKeyboards::Build("ECR 841F", 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->SpecialKeyCount, 2);
    EXPECT_EQ(b->SpecialKeyCount, 1);
    b->SpecialKeyCount = 2;
    EXPECT_EQ((std::array{a->KeysPerRow, a->Rows, a->UpperLevelKeysPerRow, a->Width1, a->Height1, a->Width4,
                          a->GapX, a->GapY, a->MarginX, a->MarginY, a->SpecialKeyCount}),
              (std::array{b->KeysPerRow, b->Rows, b->UpperLevelKeysPerRow, b->Width1, b->Height1, b->Width4,
                          b->GapX, b->GapY, b->MarginX, b->MarginY, b->SpecialKeyCount}));
    EXPECT_EQ(a->SquareKeys, b->SquareKeys);
    ASSERT_EQ(a->Keys.size(), b->Keys.size());
    for (size_t i = 0; i < a->Keys.size(); ++i) {
        EXPECT_EQ(a->Keys[i].KeyType, b->Keys[i].KeyType) << i;
        EXPECT_EQ(a->Keys[i].Colour, b->Keys[i].Colour) << i;
        EXPECT_EQ(a->Keys[i].Special, b->Keys[i].Special) << i;
    }
}

TEST(DefaultKeyboards, UnknownVariantsGetTheReceiptFeedKeyAlone)
{
    const struct {
        const char *model;
        int variant, size, doubleSize, gap;
    } cases[] = {
        {"ECR 512T/512TF", 13, 128, 315, 59}, {"ECR 512T/512TF", 0, 128, 315, 59},
        {"ECR 514T/514TF", 12, 128, 315, 59}, {"ECR 707T/707TF", 22, 150, 340, 40},
        {"ECR 702T/702TF", 18, 150, 340, 40}, {"ECR 708T/708TF", -1, 150, 340, 40},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " variant " + std::to_string(c.variant));
        const auto k = DefaultKeyboards::Build(c.model, c.variant);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ((std::array{k->KeysPerRow, k->Rows, k->SpecialKeyCount, k->UpperLevelKeysPerRow}),
                  (std::array{1, 1, 1, 0}));
        EXPECT_TRUE(k->SquareKeys);
        EXPECT_EQ((std::array{k->Width1, k->Height1, k->Width2, k->Height2, k->Width3, k->Height3, k->Width4,
                              k->Height4, k->GapX, k->GapY, k->MarginX, k->MarginY}),
                  (std::array{c.size, c.size, c.doubleSize, c.size, c.size, c.doubleSize, c.doubleSize,
                              c.doubleSize, c.gap, c.gap, 0, 0}));
        ASSERT_EQ(k->Keys.size(), 1u);
        EXPECT_EQ(k->Keys[0].KeyType, TKlavesa::Normal);
        EXPECT_EQ(k->Keys[0].Colour, Y);
        EXPECT_EQ(k->Keys[0].Special, TKlavesa::ReceiptFeed);
    }
}

TEST(DefaultKeyboards, ModelsWithoutAKeyboard)
{
    for (const char *model : {"", "ECR 511", "ECR 906", "ecr 906f", "ECR 906F ", "MERIDAN 40"})
        EXPECT_EQ(DefaultKeyboards::Build(model, 0), nullptr) << model;
}

TEST(DefaultKeyboards, LayoutNotationIsChecked)
{
    const auto keys = DefaultKeyboards::ParseLayout({"N> : w", ". : :", "J : b+"}, 3);
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_EQ(keys[0].KeyType, TKlavesa::DoubleWidth);
    EXPECT_EQ(keys[1].Special, TKlavesa::ReceiptFeed);
    EXPECT_EQ(keys[1].Colour, Y);
    EXPECT_EQ(keys[3].Colour, W);
    for (int covered : {4, 5, 7}) {
        EXPECT_EQ(keys[static_cast<size_t>(covered)].Colour, B) << covered;
        EXPECT_EQ(keys[static_cast<size_t>(covered)].Special, 0) << covered;
    }
    EXPECT_EQ(keys[6].Special, TKlavesa::JournalFeed);
    EXPECT_EQ(keys[8].KeyType, TKlavesa::DoubleBoth);

    const std::vector<std::vector<std::string>> bad = {
        {"w w"},             // too short
        {"w w w w"},         // too long
        {"w x w"},           // unknown letter
        {"w w> w"},          // covered cell is no ':'
        {"w w w>"},          // double width in the last column
        {"w : w"},           // ':' that nothing covers
        {"w w+ :"},          // both directions in the first row
        {": : w", "w w y+"}, // its block is not all ':'
        {"ww w w"},          // two letters in one entry
    };
    for (const auto &rows : bad)
        EXPECT_THROW(DefaultKeyboards::ParseLayout(rows, 3), std::invalid_argument) << rows[0];
}

} // namespace
