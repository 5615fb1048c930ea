#include "records/closures/ClosureProgressRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ClosureProgressRules;

// A row of marks as text: per step "B" bold, ">" current, "+" done, "." nothing.
std::string Marks(const StepMarks &m)
{
    std::string text;
    for (size_t i = 0; i < StepCount; ++i) {
        text += m.Bold[i] ? "B" : "";
        text += m.Current[i] ? ">" : m.Done[i] ? "+" : ".";
        text += " ";
    }
    return text;
}

TEST(ClosureProgressRules, StepMarksThroughARun)
{
    // One run as the closure drives it: 0, 1, 2, 3 (the PLU check, step 2, skipped by a
    // failed read would leave a gap), then 4, 5, 7 (6 is never set) and 8 at the end.
    struct Case {
        int step;
        const char *marks;
    };
    const Case run[] = {
        {0, "B> . . . . . . . "}, {1, "+ B> . . . . . . "}, {3, "+ + . B> . . . . "},
        {4, "+ + . + B> . . . "}, {5, "+ + . + + B> . . "}, {7, "+ + . + + + . B> "},
        {8, "+ + . + + + . + "},
    };
    std::array<bool, StepCount> reached{};
    reached.fill(true); // what an earlier run left
    for (const Case &c : run) {
        SCOPED_TRACE(c.step);
        const StepMarks marks = SetStep(reached, c.step);
        EXPECT_EQ(Marks(marks), c.marks);
        reached = marks.Reached;
    }
    // A new run forgets the old one; a step out of range marks nothing new.
    EXPECT_EQ(Marks(SetStep(reached, 0)), "B> . . . . . . . ");
    EXPECT_EQ(Marks(SetStep(SetStep(reached, 0).Reached, -1)), ". . . . . . . . ");
    EXPECT_EQ(Marks(SetStep(SetStep(reached, 0).Reached, 2)), "+ . B> . . . . . ");
}

TEST(ClosureProgressRules, AnimationSwingsThroughTheFourPictures)
{
    Animation a = StartAnimation();
    EXPECT_EQ(a.Phase, 1);
    EXPECT_EQ(a.Direction, 1);
    std::vector<int> phases;
    std::vector<int> pictures;
    for (int tick = 0; tick < 12; ++tick) {
        a = NextPhase(a);
        phases.push_back(a.Phase);
        pictures.push_back(PictureOfPhase(a.Phase));
    }
    EXPECT_EQ(phases, (std::vector<int>{2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3}));
    EXPECT_EQ(pictures, (std::vector<int>{2, 3, 0, 3, 2, 1, 0, 1, 2, 3, 0, 3}));
    for (int phase : {-1, 0, 4, 5, 7})
        EXPECT_EQ(PictureOfPhase(phase), 0) << phase;
}

TEST(ClosureProgressRules, PlacementBesideTheTransferWindowOrCentred)
{
    struct Case {
        const char *name;
        QRect screen;
        QSize progress;
        QSize transfer;
        bool detail;
        QPoint at;
    };
    const Case cases[] = {
        {"centred", {0, 0, 1920, 1080}, {400, 300}, {420, 200}, false, {760, 390}},
        {"details: both side by side", {0, 0, 1920, 1080}, {400, 300}, {420, 200}, true, {550, 440}},
        {"odd sizes round down", {0, 0, 1025, 769}, {300, 200}, {420, 250}, true, {152, 259}},
        {"second screen", {1920, 0, 1280, 1024}, {400, 300}, {420, 200}, false, {2360, 362}},
        {"second screen, details", {1920, 0, 1280, 1024}, {400, 300}, {420, 200}, true, {2150, 412}},
        {"screen below another", {0, 1080, 800, 600}, {400, 300}, {420, 200}, true, {-10, 1280}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Placement(c.screen, c.progress, c.transfer, c.detail), c.at);
    }
}

} // namespace
