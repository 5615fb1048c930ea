/*
 * Compares two TransferJob values field by field with non-fatal gtest expectations, so one call
 * reports every field that differs instead of stopping at the first mismatch. A field added to
 * TransferJob is not compared until a line for it is added here. Because each mismatch is a
 * separate EXPECT_EQ failure, the test output names the differing field.
 */
#pragma once

#include "link/RegisterLinkProtocol.h"

#include <gtest/gtest.h>

namespace transfer_test {

// Every field of two jobs, named where they differ.
inline void ExpectSameJob(const TransferJob &a, const TransferJob &b)
{
    EXPECT_EQ(a.Files, b.Files);
    EXPECT_EQ(a.SendMode, b.SendMode);
    EXPECT_EQ(a.ModelName, b.ModelName);
    EXPECT_EQ(a.ModelCode, b.ModelCode);
    EXPECT_EQ(a.MeridanMode, b.MeridanMode);
    EXPECT_EQ(a.Fiscal, b.Fiscal);
    EXPECT_EQ(a.EnqCode, b.EnqCode);
    EXPECT_EQ(a.DrqCode, b.DrqCode);
    EXPECT_EQ(a.DtxCode, b.DtxCode);
    EXPECT_EQ(a.Irc, b.Irc);
    EXPECT_EQ(a.IrcNet, b.IrcNet);
    EXPECT_EQ(a.Overflow, b.Overflow);
    EXPECT_EQ(a.CompareMode, b.CompareMode);
    EXPECT_EQ(a.ContinueOnError, b.ContinueOnError);
    EXPECT_EQ(a.SendAllRows, b.SendAllRows);
    EXPECT_EQ(a.PluUpdateMode, b.PluUpdateMode);
    EXPECT_EQ(a.JournalLineLimit, b.JournalLineLimit);
    EXPECT_EQ(a.AllowReset17, b.AllowReset17);
    EXPECT_EQ(a.ShortTimeoutTags, b.ShortTimeoutTags);
    EXPECT_EQ(a.AskKeyNotOff, b.AskKeyNotOff);
    EXPECT_EQ(a.KeyOffRequirement, b.KeyOffRequirement);
    EXPECT_EQ(a.Silent, b.Silent);
}

} // namespace transfer_test
