#include "link/TNastaveni.h"
#include "records/closures/AutoClosureList.h"

#include <gtest/gtest.h>

namespace {

TMoneyPokladna AutoEntry(int number, const char *days, double time = 0.5)
{
    TMoneyPokladna p;
    p.Number = number;
    p.AutoDays = days;
    p.AutoTime = time;
    return p;
}

TEST(AutoClosureList, RebuildSkipsRegistersWithoutClosureDaysAndKeepsLastRun)
{
    const QDateTime first(QDate(2026, 3, 2), QTime(8, 0));
    const QDateTime later(QDate(2026, 3, 2), QTime(12, 0));
    TNastaveni settings;
    settings.MoneyPokladny = {AutoEntry(1, "AAAAANN"), AutoEntry(2, "NNNNNNN"),
                              AutoEntry(3, "NNNNNNA", 0.75)};
    AutoClosureList list;
    list.Rebuild(settings, first);
    ASSERT_EQ(list.Entries.size(), 2u);
    EXPECT_EQ(list.Entries[0], (TMoneyPoklAutoUzav{1, "AAAAANN", 0.5, first}));
    EXPECT_EQ(list.Entries[1], (TMoneyPoklAutoUzav{3, "NNNNNNA", 0.75, first}));

    list.Entries[0].LastRun = first.addSecs(600); // register 1 closed since
    list.Entries[0].LastQueued = first.addSecs(300);
    settings.MoneyPokladny = {AutoEntry(4, "AANNNNN"), AutoEntry(1, "NAAAANN", 0.25),
                              AutoEntry(2, "ANNNNNN")};
    list.Rebuild(settings, later);
    ASSERT_EQ(list.Entries.size(), 3u);
    EXPECT_EQ(list.Entries[0], (TMoneyPoklAutoUzav{4, "AANNNNN", 0.5, later}));
    EXPECT_EQ(list.Entries[1], (TMoneyPoklAutoUzav{1, "NAAAANN", 0.25, first.addSecs(600), first.addSecs(300)}));
    EXPECT_EQ(list.Entries[2], (TMoneyPoklAutoUzav{2, "ANNNNNN", 0.5, later}));

    settings.MoneyPokladny = {AutoEntry(2, "NNNNNNN")};
    list.Rebuild(settings, later);
    EXPECT_TRUE(list.Empty());
}

TEST(AutoClosureList, IndicatorOnlyWithoutOpenSetAndWithClosures)
{
    AutoClosureList list;
    EXPECT_FALSE(list.IndicatorVisible(false));
    list.Entries.push_back({1, "AAAAAAA", 0, {}});
    EXPECT_TRUE(list.IndicatorVisible(false));
    EXPECT_FALSE(list.IndicatorVisible(true));
}

} // namespace
