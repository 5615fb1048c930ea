#include "mainwindow/table/CaretText.h"

#include <gtest/gtest.h>

namespace {

TEST(CaretText, SplitsIntoNormalAndDoubleRuns)
{
    struct Case {
        std::string text;
        std::vector<CaretRun> runs;
        int pitches;
    };
    const Case cases[] = {
        {"", {}, 0},
        {"AB", {{"AB", false, 0}}, 2},
        {"^AB", {{"A", true, 0}, {"B", false, 2}}, 3},
        {"X^A^BC", {{"X", false, 0}, {"AB", true, 1}, {"C", false, 5}}, 6},
        {"AB^", {{"AB", false, 0}}, 2},
        {"^^A", {{"^", true, 0}, {"A", false, 2}}, 3},
        {"^ \xE8", {{" ", true, 0}, {"\xE8", false, 2}}, 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SplitCaretRuns(c.text), c.runs) << c.text;
        EXPECT_EQ(CaretTextPitches(c.text), c.pitches) << c.text;
    }
}

} // namespace
