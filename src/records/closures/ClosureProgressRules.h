#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// What the closure progress window shows, as plain rules its window and the tests share.
namespace ClosureProgressRules {

constexpr int StepCount = 8; // labels 0..7; step 8 marks every reached step done
constexpr int PictureCount = 4;
constexpr int AnimationIntervalMs = 300;

// The marks of the steps after SetStep. Step 0 starts a new run (nothing reached before it);
// 0..7 is then reached. The step n is bold and, once reached, marked current; the reached
// steps before it are marked done.
struct StepMarks {
    std::array<bool, StepCount> Reached{};
    std::array<bool, StepCount> Bold{};
    std::array<bool, StepCount> Current{};
    std::array<bool, StepCount> Done{};
};
StepMarks SetStep(const std::array<bool, StepCount> &reached, int step);

// The phase walks one way and turns at -1 (on to 1, going up) and at 5 (back to 3, going
// down), so after the start the ticks show the pictures 2, 3, 0, 3, 2, 1, 0, 1, 2, 3, 0, ...
struct Animation {
    int Phase = 1;
    int Direction = 1;
};
Animation StartAnimation();
Animation NextPhase(Animation animation);
// The picture of a phase: 1..3 pictures 1..3, any other phase picture 0 (the resting one).
int PictureOfPhase(int phase);

// Top-left corner of the progress window on screen (its geometry: width and height count, the
// origin places it among several screens). With details the progress window and the transfer
// window stand side by side in the middle of the screen (the transfer window at the right,
// its top at the same height); without, the progress window alone is centred.
QPoint Placement(const QRect &screen, const QSize &progress, const QSize &transfer, bool detail);

} // namespace ClosureProgressRules
