// The closure timers without the main window: the indicator, the timetable tick and the queue
// runner's timer, and when the runner's tick may start a queued closure.

#include "mainwindow/commands/ClosureTimers.h"

#include "records/closures/AutoClosureList.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stands in for the window's closure indicator. indicatorChanges counts every ShowIndicator call,
// so a case can tell a real change from a repeated call with the same value.
class FakeClosureHost : public IClosureTimerHost {
public:
    AutoClosureList list;
    bool setOpen = false;
    bool indicator = false;
    int indicatorChanges = 0;

    AutoClosureList &AutoClosures() override { return list; }
    bool SetOpen() const override { return setOpen; }
    bool IndicatorShown() const override { return indicator; }
    void ShowIndicator(bool shown) override
    {
        indicator = shown;
        ++indicatorChanges;
    }
};

// Each case clears exactly one of the four conditions that a start needs: Allowed, no open set, a
// non-empty queue and a RunQueued hook. Only the first case, which keeps all four, runs the hook.
TEST(ClosureTimers, TheRunnersTickStartsAQueuedClosureOnlyWhenAllowed)
{
    struct Case {
        const char *name;
        bool allowed;
        bool setOpen;
        bool queued;
        bool hook;
        bool runs;
    };
    const Case cases[] = {
        {"allowed, no set, queued", true, false, true, true, true},
        {"suspended", false, false, true, true, false},
        {"a data set is open", true, true, true, true, false},
        {"nothing queued", true, false, false, true, false},
        {"no runner", true, false, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeClosureHost host;
        QTimer runner;
        ClosureTimers timers(host, runner);
        host.list.Allowed = c.allowed;
        host.setOpen = c.setOpen;
        if (c.queued)
            host.list.Queue.push_back(7);
        int runs = 0;
        ClosureTimers::Hooks hooks;
        if (c.hook)
            hooks.RunQueued = [&runs] {
                ++runs;
                throw std::runtime_error("the link broke"); // the runner logs it; nothing leaves
            };
        timers.SetHooks(hooks);
        // Whenever the hook runs it throws, so this also checks that the tick swallows the
        // exception.
        EXPECT_NO_THROW(timers.SpustUzavTimerTimer());
        EXPECT_EQ(runs, c.runs ? 1 : 0);
    }
}

// The timetable hook runs once per tick with a valid time, even when closures are suspended or
// nothing is planned. The indicator is on only when closures are allowed and planned and no set is
// open. In these cases the runner's timer follows the queue alone, even with a set open or with
// the timetable hook throwing.
TEST(ClosureTimers, TheTimetableTickKeepsTheIndicatorAndTheRunnersTimer)
{
    struct Case {
        const char *name;
        bool allowed;
        bool planned; // some register has a closure day
        bool setOpen;
        bool queued;
        bool timetableFails;
        bool indicator;
        bool runnerActive;
    };
    const Case cases[] = {
        {"planned, no set", true, true, false, false, false, true, false},
        {"planned, queued", true, true, false, true, false, true, true},
        {"a set is open", true, true, true, true, false, false, true},
        {"suspended", false, true, false, false, false, false, false},
        {"nothing planned", true, false, false, false, false, false, false},
        {"the timetable fails, the runner still follows the queue", true, true, false, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeClosureHost host;
        QTimer runner;
        runner.setInterval(5000);
        ClosureTimers timers(host, runner);
        host.list.Allowed = c.allowed;
        if (c.planned)
            host.list.Entries.resize(1);
        host.setOpen = c.setOpen;
        if (c.queued)
            host.list.Queue.push_back(3);
        int ticks = 0;
        const bool fails = c.timetableFails;
        timers.SetHooks({[&ticks, fails](const QDateTime &now) {
                             EXPECT_TRUE(now.isValid());
                             ++ticks;
                             if (fails)
                                 throw std::runtime_error("log file gone");
                         },
                         {}});
        // The hook throws in the last case, so this checks that the exception goes no further than
        // the tick.
        EXPECT_NO_THROW(timers.AutoUzavTimerTimer());
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(host.indicator, c.indicator);
        EXPECT_EQ(host.indicatorChanges, c.indicator ? 1 : 0); // only a change is shown
        EXPECT_EQ(runner.isActive(), c.runnerActive);
        // The queue emptied: the next tick stops the runner.
        host.list.Queue.clear();
        timers.AutoUzavTimerTimer();
        EXPECT_FALSE(runner.isActive());
    }
}

} // namespace
