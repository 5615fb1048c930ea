#include "platform/ScopedCurrent.h"

#include <gtest/gtest.h>

namespace {

struct Counter {
    static Counter &Current() { return platform::ScopedCurrent<Counter>::Get(); }
    using Use = platform::ScopedCurrent<Counter>::Use;
    int value = 0;
};

} // namespace

// What a test or a tool's main relies on: its own object is the current one while it lives,
// changes to it stay with it, and the one before comes back after, however the uses nest.
TEST(ScopedCurrent, TheObjectInUseIsCurrentAndTheOneBeforeComesBack)
{
    Counter &beforeMain = Counter::Current();
    const int untouched = beforeMain.value;
    Counter run;
    {
        const Counter::Use useRun(run);
        EXPECT_EQ(&Counter::Current(), &run);
        Counter::Current().value = 5;
        {
            Counter test;
            const Counter::Use useTest(test);
            EXPECT_EQ(&Counter::Current(), &test);
            Counter::Current().value = 7; // a test switching the value ...
        }
        EXPECT_EQ(&Counter::Current(), &run);
        EXPECT_EQ(Counter::Current().value, 5); // ... leaves the run's alone
    }
    EXPECT_EQ(&Counter::Current(), &beforeMain);
    EXPECT_EQ(Counter::Current().value, untouched);
    EXPECT_EQ(run.value, 5);
}
