/*
 * Checks that the PageFilling guard is active while any Scope lives, stays active after a nested
 * inner Scope ends, and clears when the last Scope ends, including when it ends by exception.
 */
#include "mainwindow/sysflags/PageFilling.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(PageFilling, ClearsOnEveryWayOutAndStaysSetForANestedFill)
{
    PageFilling filling;
    EXPECT_FALSE(filling.Active());
    {
        PageFilling::Scope outer(filling);
        {
            PageFilling::Scope inner(filling);
            EXPECT_TRUE(filling.Active());
        }
        EXPECT_TRUE(filling.Active());
    }
    EXPECT_FALSE(filling.Active());
    try {
        PageFilling::Scope scope(filling);
        throw std::runtime_error("fill broke");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(filling.Active());
}

} // namespace
