/*
 * Checks which start the dispatcher chooses from its inputs, and which hooks it calls in what
 * order. Every hook lambda appends a word to one shared list, and the welcome hook returns the
 * case's choice. The test then compares both the returned start and that list with the case. A
 * second test counts the model codes that the code lookup knows.
 */
#include "mainwindow/StartDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Start = StartDispatcher::Start;

// One start scenario: the dispatcher's inputs, the number the welcome dialog hook returns, and the
// expected start with the hook calls in order.
struct DispatchCase {
    const char *name;
    StartDispatcher::Inputs inputs;
    int welcomeChoice;
    Start start;
    std::vector<std::string> calls;
};

class StartDispatcherCases : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(StartDispatcherCases, RunsWhatTheStartAsks)
{
    const DispatchCase &c = GetParam();
    std::vector<std::string> calls;
    StartDispatcher::Hooks hooks;
    hooks.OpenDataFile = [&](const platform::Path &path) { calls.push_back("open " + path.Native()); };
    hooks.NewDataSet = [&] { calls.push_back("new"); };
    hooks.SelectJournalFile = [&] { calls.push_back("journal"); };
    hooks.RunWelcomeDialog = [&] {
        calls.push_back("welcome");
        return c.welcomeChoice;
    };
    hooks.OpenDataFileDialog = [&] { calls.push_back("open dialog"); };
    hooks.OnlineMenuEnabled = [](int window) { return window != 2; }; // no right to window 2
    hooks.OpenOnlineWindow = [&](int window) { calls.push_back("online " + std::to_string(window)); };
    EXPECT_EQ(StartDispatcher::Run(c.inputs, hooks), c.start);
    EXPECT_EQ(calls, c.calls);
}

// The first case sets the journal flag and a model code as well, yet only the file opens, so an
// existing file comes first. The code lookup is case-sensitive: 841F starts a new model while 841f
// falls back to welcome, where choice 2 opens the file dialog. No case with window 0, 2 (the
// window the hook denies) or 5 opens an online window.
const DispatchCase kDispatchCases[] = {
    {"FileThatExists", {"a.dat", true, true, "512", 1}, 0, Start::OpenFile, {"open a.dat", "online 1"}},
    {"MissingFileAsIfNone", {"a.dat", false, false, "", 0}, 1, Start::Welcome, {"welcome", "new"}},
    {"JournalOnly", {"", false, true, "512", 0}, 0, Start::JournalOnly, {"new", "journal"}},
    {"ModelCode", {"", false, false, "841F", 3}, 0, Start::NewModel, {"new", "online 3"}},
    {"ModelCodeWithWrongCase", {"", false, false, "841f", 0}, 2, Start::Welcome, {"welcome", "open dialog"}},
    {"WelcomeCancelled", {"", false, false, "", 4}, 0, Start::Welcome, {"welcome", "online 4"}},
    {"OnlineWindowWithoutRight", {"", false, false, "21", 2}, 0, Start::NewModel, {"new"}},
    {"OnlineWindowOutOfRange", {"", false, false, "21", 5}, 0, Start::NewModel, {"new"}},
};

// The case name becomes the parameter's name in the test output, so every name must be unique and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Starts, StartDispatcherCases, ::testing::ValuesIn(kDispatchCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StartDispatcher, ModelCodesAreTheTwentyOneOfTheSwitch)
{
    int known = 0;
    // Each of the 21 codes must map to a non-empty model name.
    for (const char *code : {"511", "21", "22", "512", "707", "514", "708", "702", "815", "841", "841F",
                             "538", "903", "904", "906", "620", "2748F", "2736F", "2730F", "2730S", "2736S"})
        known += StartDispatcher::ModelNameForCode(code).empty() ? 0 : 1;
    EXPECT_EQ(known, 21);
    EXPECT_EQ(StartDispatcher::ModelNameForCode("903"), "ECR 903F");
    EXPECT_EQ(StartDispatcher::ModelNameForCode("620"), "KX-620/622");
    // The lookup is exact: a code with a leading blank, or an empty code, gives an empty name.
    EXPECT_EQ(StartDispatcher::ModelNameForCode(" 512"), "");
    EXPECT_EQ(StartDispatcher::ModelNameForCode(""), "");
}

} // namespace
