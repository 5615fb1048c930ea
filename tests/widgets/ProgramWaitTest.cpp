#include "widgets/ProgramWait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ProgramWait, WaitsItsTimeWhileTimersAndEventsRun)
{
    int fired = 0;
    QTimer ticking;
    ticking.setInterval(20);
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++fired; });
    ticking.start();
    bool queued = false;
    QMetaObject::invokeMethod(
        &ticking, [&] { queued = true; }, Qt::QueuedConnection);

    QElapsedTimer clock;
    clock.start();
    widgets::ProgramWait(300);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 290);
    EXPECT_LT(elapsed, 5000) << "a loaded machine may be slow, never this slow";
    EXPECT_TRUE(queued);
    EXPECT_GE(fired, 3) << "the timer of a window goes on during the wait";

    // No wait: only what is pending runs, and at once.
    queued = false;
    QMetaObject::invokeMethod(
        &ticking, [&] { queued = true; }, Qt::QueuedConnection);
    clock.restart();
    widgets::ProgramWait(0);
    EXPECT_TRUE(queued);
    EXPECT_LT(clock.elapsed(), 1000);
}

} // namespace
