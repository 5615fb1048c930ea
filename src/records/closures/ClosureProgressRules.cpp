/*
 * Turns the progress window's state into pure values: step marks, the animation phase and the
 * window's screen position. Nothing is stored here. The window keeps the returned marks and
 * animation and passes them back in on its next call.
 */
#include "records/closures/ClosureProgressRules.h"

namespace ClosureProgressRules {

StepMarks SetStep(const std::array<bool, StepCount> &reached, int step)
{
    StepMarks marks;
    marks.Reached = reached;
    if (step == 0)
        marks.Reached.fill(false);
    // A step outside 0..7, such as 8, reaches nothing new, but every reached step below it is
    // still marked done.
    if (step >= 0 && step < StepCount)
        marks.Reached[static_cast<size_t>(step)] = true;
    for (int i = 0; i < StepCount; ++i) {
        const auto at = static_cast<size_t>(i);
        marks.Bold[at] = i == step;
        marks.Current[at] = i == step && marks.Reached[at];
        marks.Done[at] = i < step && marks.Reached[at];
    }
    return marks;
}

Animation StartAnimation()
{
    return {1, 1};
}

Animation NextPhase(Animation animation)
{
    animation.Phase += animation.Direction;
    if (animation.Phase == -1) {
        animation.Phase = 1;
        animation.Direction = 1;
    } else if (animation.Phase == 5) {
        animation.Phase = 3;
        animation.Direction = -1;
    }
    return animation;
}

int PictureOfPhase(int phase)
{
    return phase >= 1 && phase <= 3 ? phase : 0;
}

QPoint Placement(const QRect &screen, const QSize &progress, const QSize &transfer, bool detail)
{
    // Example: screen width 1000, progress 300 and transfer 200 give x = 250, leaving 250 on each
    // side of the pair.
    if (detail)
        return {screen.x() + (screen.width() - transfer.width() - progress.width()) / 2,
                screen.y() + (screen.height() - transfer.height()) / 2};
    return {screen.x() + (screen.width() - progress.width()) / 2,
            screen.y() + (screen.height() - progress.height()) / 2};
}

} // namespace ClosureProgressRules
