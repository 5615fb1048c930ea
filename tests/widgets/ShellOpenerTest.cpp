#include "support/RecordingShellOpener.h"

#include <gtest/gtest.h>

TEST(ShellOpener, TestOpenerTakesEveryRequestAndGivesBackThePrevious)
{
    RecordingShellOpener outer;
    {
        RecordingShellOpener inner;
        inner.result = false;
        EXPECT_FALSE(widgets::OpenWithShell(QStringLiteral("/tmp/a.htm")));
        EXPECT_EQ(inner.opened, QStringList{QStringLiteral("/tmp/a.htm")});
    }
    EXPECT_TRUE(widgets::OpenWithShell(QStringLiteral("/tmp/b.htm")));
    EXPECT_EQ(outer.opened, QStringList{QStringLiteral("/tmp/b.htm")});
}
