#include "widgets/ToolbarLayout.h"

#include <gtest/gtest.h>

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
