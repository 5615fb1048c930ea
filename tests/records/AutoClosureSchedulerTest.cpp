#include "records/closures/AutoClosureScheduler.h"
#include "platform/CodePage.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// 7 December 2026 is a Monday.
QDateTime At(int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), Qt::UTC);
}

struct Tick {
    QDateTime Now;
    std::vector<int32_t> Queued;
    int MissedLines = 0;
    bool RunnerEmptiesQueue = false; // the runner took the queue before this tick
};

struct SchedulerCase {
    const char *Name;
    std::string AutoDays;
    double AutoTime;
    QDateTime Built; // list built (LastRun)
    std::vector<Tick> Ticks;
};

std::string Name(int32_t)
{
    return platform::FromQ(QString::fromUtf8("Pokladna u vchodu"));
}

class Scheduler : public testing::TestWithParam<SchedulerCase> {};

TEST_P(Scheduler, QueuesEachDueTimeOnceOnTheFirstTickPastIt)
{
    const SchedulerCase &c = GetParam();
    std::vector<TMoneyPoklAutoUzav> entries{{7, c.AutoDays, c.AutoTime, c.Built, {}}};
    std::deque<int32_t> queue;
    AutoClosureScheduler scheduler(entries, queue, Name);
    for (const Tick &tick : c.Ticks) {
        SCOPED_TRACE(tick.Now.toString(Qt::ISODate).toStdString());
        if (tick.RunnerEmptiesQueue)
            queue.clear();
        const AutoClosureScheduler::TickResult result = scheduler.Tick(tick.Now);
        EXPECT_EQ(result.Queued, tick.Queued);
        EXPECT_EQ(static_cast<int>(result.Log.size()), tick.MissedLines);
        EXPECT_EQ(entries[0].LastRun, tick.Now);
    }
}

const QDateTime kMon1759 = At(7, 17, 59, 0);

INSTANTIATE_TEST_SUITE_P(
    Timetable, Scheduler,
    testing::Values(SchedulerCase{"MondayAtSix",
                                  "ANNNNNN",
                                  0.75,
                                  kMon1759,
                                  {{At(7, 17, 59, 58), {}}, {At(7, 18, 0, 3), {7}}, {At(7, 18, 0, 8), {}}}},
                    SchedulerCase{"OtherDaysOfTheWeekStayQuiet",
                                  "ANNNNNN",
                                  0.75,
                                  At(8, 17, 59, 0),
                                  {{At(8, 17, 59, 58), {}},
                                   {At(8, 18, 0, 3), {}},
                                   {At(13, 18, 0, 3), {}},
                                   {At(14, 18, 0, 3), {7}}}},
                    SchedulerCase{
                        "SundayTakesTheSeventhLetter",
                        "NNNNNNA",
                        0.75,
                        At(13, 17, 59, 0),
                        {{At(13, 17, 59, 58), {}}, {At(13, 18, 0, 3), {7}}, {At(13, 18, 0, 8), {}}}},
                    SchedulerCase{"SundayIsNotTheFirstLetter",
                                  "ANNNNNN",
                                  0.75,
                                  At(13, 17, 59, 0),
                                  {{At(13, 17, 59, 58), {}}, {At(13, 18, 0, 3), {}}}},
                    SchedulerCase{"OnlyTheFractionOfTheTimeCounts",
                                  "ANNNNNN",
                                  46000.75,
                                  kMon1759,
                                  {{At(7, 17, 59, 58), {}}, {At(7, 18, 0, 3), {7}}}},
                    SchedulerCase{"ListBuiltAfterTheDueTime",
                                  "AANNNNN",
                                  0.75,
                                  At(7, 18, 5, 0),
                                  {{At(7, 18, 5, 5), {}}, {At(7, 23, 59, 59), {}}, {At(8, 18, 0, 1), {7}}}},
                    SchedulerCase{"StillQueuedIsNotQueuedTwice",
                                  "AANNNNN",
                                  0.75,
                                  kMon1759,
                                  {{At(7, 18, 0, 3), {7}}, {At(8, 18, 0, 3), {}}, {At(9, 18, 0, 3), {}}}},
                    SchedulerCase{"TakenByTheRunnerIsQueuedAgainNextDay",
                                  "AANNNNN",
                                  0.75,
                                  kMon1759,
                                  {{At(7, 18, 0, 3), {7}}, {At(8, 18, 0, 3), {7}, 0, true}}},
                    SchedulerCase{"AsleepAtTheDueTimeRunsLateTheSameDay",
                                  "ANNNNNN",
                                  0.75,
                                  At(7, 17, 0, 0),
                                  {{At(7, 17, 0, 5), {}}, {At(7, 21, 30, 0), {7}}, {At(7, 21, 30, 5), {}}}},
                    SchedulerCase{"AsleepOverMidnightIsLoggedNotRun",
                                  "ANNNNNN",
                                  0.75,
                                  At(7, 17, 0, 0),
                                  {{At(7, 17, 0, 5), {}}, {At(8, 9, 0, 0), {}, 1}, {At(8, 9, 0, 5), {}}}},
                    SchedulerCase{"AsleepOverMidnightRunsTheNewDayLate",
                                  "AAAAAAA",
                                  0.25,
                                  At(7, 17, 0, 0),
                                  {{At(7, 17, 0, 5), {}}, {At(10, 9, 0, 0), {7}, 2}, {At(10, 9, 0, 5), {}}}},
                    SchedulerCase{"ClockSetBackDoesNotRepeatTheDueTime",
                                  "ANNNNNN",
                                  0.75,
                                  kMon1759,
                                  {{At(7, 18, 0, 3), {7}},
                                   {At(7, 17, 30, 0), {}, 0, true},
                                   {At(7, 17, 59, 58), {}},
                                   {At(7, 18, 0, 3), {}},
                                   {At(7, 18, 0, 8), {}}}},
                    SchedulerCase{"ClockSetBackOverMidnightLogsNothing",
                                  "AANNNNN",
                                  0.75,
                                  kMon1759,
                                  {{At(7, 18, 0, 3), {7}},
                                   {At(8, 10, 0, 0), {}, 0, true},
                                   {At(7, 18, 30, 0), {}},
                                   {At(8, 10, 0, 5), {}},
                                   {At(8, 18, 0, 3), {7}}}}),
    [](const testing::TestParamInfo<SchedulerCase> &info) { return std::string(info.param.Name); });

TEST(SchedulerLog, MissedClosureNamesTheRegisterAndItsDueTime)
{
    std::vector<TMoneyPoklAutoUzav> entries{{7, "ANNNNNN", 0.75, At(7, 17, 0, 0), {}}};
    std::deque<int32_t> queue;
    AutoClosureScheduler scheduler(entries, queue, Name);
    const AutoClosureScheduler::TickResult result = scheduler.Tick(At(8, 9, 0, 0));
    ASSERT_EQ(result.Log.size(), 1u);
    EXPECT_EQ(result.Log[0].Tag, "!!!");
    const QString text = platform::ToQ(result.Log[0].Text);
    EXPECT_TRUE(text.startsWith(
        QString::fromUtf8("Automatická uzávěrka pokladny \"Pokladna u vchodu\" plánovaná na \"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("18:00:00"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("\" neproběhla, počítač v tu dobu nepracoval.")))
        << text.toStdString();
}

TEST(SchedulerList, EntriesAreQueuedInListOrderAndNumbersOnlyOnce)
{
    // Two entries of one register (the settings list it twice) and a second register.
    std::vector<TMoneyPoklAutoUzav> entries{{3, "ANNNNNN", 0.75, kMon1759, {}},
                                            {5, "ANNNNNN", 0.5, kMon1759, {}},
                                            {3, "ANNNNNN", 0.7, kMon1759, {}}};
    std::deque<int32_t> queue{5};
    AutoClosureScheduler scheduler(entries, queue, Name);
    const AutoClosureScheduler::TickResult result = scheduler.Tick(At(7, 18, 0, 3));
    EXPECT_EQ(result.Queued, std::vector<int32_t>{3});
    EXPECT_EQ(queue, (std::deque<int32_t>{5, 3}));
    for (const TMoneyPoklAutoUzav &entry : entries)
        EXPECT_EQ(entry.LastRun, At(7, 18, 0, 3));
}

TEST(SchedulerDue, DueTimeRoundsTheFractionToTheMillisecond)
{
    const QDateTime like = At(7, 1, 0, 0);
    EXPECT_EQ(AutoClosureScheduler::DueOn(QDate(2026, 12, 7), 0.75, like), At(7, 18, 0, 0));
    EXPECT_EQ(AutoClosureScheduler::DueOn(QDate(2026, 12, 7), 13.0 / 1440, like), At(7, 0, 13, 0));
    EXPECT_EQ(AutoClosureScheduler::DueOn(QDate(2026, 12, 7), -0.25, like), At(7, 18, 0, 0));
    EXPECT_FALSE(AutoClosureScheduler::ClosesOn("A", QDate(2026, 12, 8)));
    EXPECT_TRUE(AutoClosureScheduler::ClosesOn("NA", QDate(2026, 12, 8)));
    EXPECT_FALSE(AutoClosureScheduler::ClosesOn("Na", QDate(2026, 12, 8)));
}

} // namespace
