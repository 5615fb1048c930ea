#include "widgets/ToolbarLayout.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace widgets;

namespace {

using K = ToolKind;

std::vector<std::pair<int, int>> Places(const std::vector<int> &widths, const std::vector<ToolKind> &kinds)
{
    std::vector<std::pair<int, int>> out;
    for (const ToolPlace &p : ToolbarLayout(widths, kinds))
        out.emplace_back(p.left, p.width);
    return out;
}

} // namespace

TEST(ToolbarLayout, PositionsForGivenWidths)
{
    struct Case {
        const char *name;
        std::vector<int> widths;
        std::vector<ToolKind> kinds;
        std::vector<std::pair<int, int>> places; // left, width
    };
    const Case cases[] = {
        {"buttons edge to edge, caption + 30", {20, 35}, {K::Button, K::Button}, {{4, 50}, {54, 65}}},
        {"bevel 3 after the button, next button 3 after the bevel",
         {20, 2, 10},
         {K::Button, K::Bevel, K::Button},
         {{4, 50}, {57, 2}, {62, 40}}},
        {"a group starts 10 after the control before",
         {20, 0, 10},
         {K::Button, K::GroupGap, K::Button},
         {{4, 50}, {54, 0}, {64, 40}}},
        {"label, combo and panel 6 apart, the label starting a group",
         {20, 0, 40, 150, 90},
         {K::Button, K::GroupGap, K::Label, K::Combo, K::Panel},
         {{4, 50}, {54, 0}, {64, 40}, {110, 150}, {266, 90}}},
        {"a hidden control takes no room",
         {20, 99, 10},
         {K::Button, K::Hidden, K::Button},
         {{4, 50}, {54, 0}, {54, 40}}},
        {"a gap at the very start adds nothing", {0, 20}, {K::GroupGap, K::Button}, {{4, 0}, {4, 50}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Places(c.widths, c.kinds), c.places);
    }
}

TEST(ToolbarLayout, ALongerCaptionMovesEveryControlAfterItByTheSameAmount)
{
    const std::vector<ToolKind> kinds = {K::Button,   K::Button, K::Button, K::Bevel, K::Button,
                                         K::GroupGap, K::Label,  K::Combo,  K::Panel};
    const std::vector<int> czech = {40, 52, 38, 2, 60, 0, 70, 150, 120};
    std::vector<int> german = czech;
    german[1] += 37; // the second caption is longer in German
    const std::vector<ToolPlace> before = ToolbarLayout(czech, kinds);
    const std::vector<ToolPlace> after = ToolbarLayout(german, kinds);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(after[0].left, before[0].left);
    EXPECT_EQ(after[1].left, before[1].left);
    EXPECT_EQ(after[1].width, before[1].width + 37);
    for (size_t i = 2; i < kinds.size(); ++i) {
        EXPECT_EQ(after[i].left, before[i].left + 37) << i;
        EXPECT_EQ(after[i].width, before[i].width) << i;
    }
    // Laying out again gives the same places.
    const std::vector<ToolPlace> again = ToolbarLayout(german, kinds);
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(again[i].left, after[i].left);
}

// A narrow bar wraps: a control that would end beyond the right edge opens the next line.
TEST(ToolbarLayout, ANarrowBarWrapsOntoFurtherLines)
{
    struct Case {
        const char *name;
        std::vector<int> widths;
        std::vector<ToolKind> kinds;
        int right;
        std::vector<std::tuple<int, int, int>> places; // left, width, row
    };
    const Case cases[] = {
        {"what fits stays on one line", {20, 20}, {K::Button, K::Button}, 104, {{4, 50, 0}, {54, 50, 0}}},
        {"the button that would end beyond the edge starts line 1",
         {20, 20, 20},
         {K::Button, K::Button, K::Button},
         120,
         {{4, 50, 0}, {54, 50, 0}, {4, 50, 1}}},
        {"a separator at the end of a line takes no room, nor one opening a line",
         {20, 2, 20},
         {K::Button, K::Bevel, K::Button},
         57,
         {{4, 50, 0}, {54, 0, 0}, {4, 50, 1}}},
        {"a separator that fits but ends its line takes no room",
         {20, 2, 20},
         {K::Button, K::Bevel, K::Button},
         62,
         {{4, 50, 0}, {57, 0, 0}, {4, 50, 1}}},
        {"a group gap at the start of a line adds nothing",
         {20, 0, 20},
         {K::Button, K::GroupGap, K::Button},
         100,
         {{4, 50, 0}, {54, 0, 0}, {4, 50, 1}}},
        {"the label goes on with its combo",
         {20, 40, 150},
         {K::Button, K::Label, K::Combo},
         230,
         {{4, 50, 0}, {4, 40, 1}, {50, 150, 1}}},
        {"a control wider than the bar still takes a line of its own",
         {20, 300, 20},
         {K::Button, K::Combo, K::Button},
         100,
         {{4, 50, 0}, {4, 300, 1}, {4, 50, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::tuple<int, int, int>> places;
        const std::vector<ToolPlace> laid = ToolbarLayout(c.widths, c.kinds, 4, c.right);
        for (const ToolPlace &p : laid)
            places.emplace_back(p.left, p.width, p.row);
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(ToolbarRows(laid), std::get<2>(c.places.back()) + 1);
    }
}
