// The random walk through the main window (see MainWindowWalk.h): a bounded walk of a few
// seeds, and the sequences earlier walks shrank to, kept as fixed cases.
//
// The long run: VITM_WALK_STEPS=20000 VITM_WALK_SEED=7 build/bin/mainwindow_tests
//   --gtest_filter=MainWindowWalk.Bounded (VITM_WALK_TRACE=1 prints every step); many seeds
//   at once: scripts/long-walks.sh.

#include "mainwindow/walk/MainWindowWalk.h"
#include "mainwindow/walk/StepWatchdog.h"

#include "support/LanguageScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Rows get their record numbers the moment they exist, and the page's commands follow the rows
// after every edit. Turned off, VITM_WALK_STRICT=1 (or "numbers", "commands") checks them for one
// run, for bisecting a change that breaks one of them.
constexpr bool kRowNumbersAndCommandStatesHold = true;

main_walk::Options StrictOptions()
{
    main_walk::Options options;
    const char *env = std::getenv("VITM_WALK_STRICT");
    const std::string strict = env != nullptr ? env : "";
    options.RowNumbers = kRowNumbersAndCommandStatesHold || strict == "1" || strict == "numbers";
    options.CommandStates = kRowNumbersAndCommandStatesHold || strict == "1" || strict == "commands";
    return options;
}

long long EnvNumber(const char *name, long long fallback)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoll(value) : fallback;
}

// Runs the walk; on a failure shrinks it and reports seed, sequence and the fixed case.
void Walk(main_walk::Options options, int steps)
{
    options.Trace = EnvNumber("VITM_WALK_TRACE", 0) != 0;
    std::printf("walk seed %llu, %d steps%s%s\n", static_cast<unsigned long long>(options.Seed), steps,
                options.RowNumbers ? ", row numbers" : "", options.CommandStates ? ", command states" : "");
    std::fflush(stdout); // a crash still names its seed
    const std::vector<int> all = main_walk::FirstSteps(steps);
    const main_walk::RunResult result = main_walk::Run(options, all);
    if (!result.Failure)
        return;
    for (std::size_t i = result.Texts.size() >= 4 ? result.Texts.size() - 4 : 0; i < result.Texts.size(); ++i)
        std::printf("walk step %zu: %s\n", i, result.Texts[i].c_str());
    std::printf("walk failure at step %d: %s %s\n", result.Failure->Step, result.Failure->Invariant.c_str(),
                result.Failure->Detail.c_str());
    std::fflush(stdout);
    QElapsedTimer shrinking;
    shrinking.start();
    const std::vector<int> shrunk = main_walk::Shrink(options, all, *result.Failure,
                                                          static_cast<int>(EnvNumber("VITM_WALK_SHRINK_S", 300)) * 1000);
    const main_walk::RunResult again = main_walk::Run(options, shrunk);
    std::printf("walk shrunk to %zu steps in %lld s\n", shrunk.size(), static_cast<long long>(shrinking.elapsed() / 1000));
    ADD_FAILURE() << main_walk::Report(options, *result.Failure, shrunk, again);
}

// VITM_WALK_REPLAY="seed:step,step,...": one sequence, traced (a fixed case before it is kept).
std::optional<std::pair<std::uint64_t, std::vector<int>>> ReplayRequest()
{
    const char *replay = std::getenv("VITM_WALK_REPLAY");
    if (replay == nullptr || *replay == '\0')
        return std::nullopt;
    const std::string text(replay);
    const std::size_t colon = text.find(':');
    std::vector<int> steps;
    std::stringstream list(text.substr(colon == std::string::npos ? text.size() : colon + 1));
    for (std::string step; std::getline(list, step, ',');)
        steps.push_back(std::stoi(step));
    return std::make_pair(std::stoull(text.substr(0, colon)), steps);
}

// One walk of VITM_WALK_SEED (VITM_WALK_STEPS steps, 400 by default), or the sequence of
// VITM_WALK_REPLAY: the long runs and scripts/long-walks.sh run it. Without either it has
// nothing to do: the seeds CTest runs are the MainWindowWalkSeed suites below.
TEST(MainWindowWalk, Bounded)
{
    LanguageScope language(12000);
    main_walk::Options options = StrictOptions();
    if (const auto replay = ReplayRequest()) {
        options.Seed = replay->first;
        options.Trace = true;
        const main_walk::RunResult result = main_walk::Run(options, replay->second);
        if (result.Failure)
            ADD_FAILURE() << main_walk::Report(options, *result.Failure, replay->second, result);
        return;
    }
    const long long seed = EnvNumber("VITM_WALK_SEED", -1);
    if (seed < 0)
        GTEST_SKIP() << "VITM_WALK_SEED names the walk; CTest runs the MainWindowWalkSeed suites";
    options.Seed = static_cast<std::uint64_t>(seed);
    Walk(options, static_cast<int>(EnvNumber("VITM_WALK_STEPS", 400)));
}

// The walks CTest runs: a suite for each seed, so that each is a test of its own and the seeds
// run side by side.
void SeedWalk(std::uint64_t seed)
{
    LanguageScope language(12000);
    main_walk::Options options = StrictOptions();
    options.Seed = seed;
    QElapsedTimer clock;
    clock.start();
    Walk(options, 400);
    std::printf("walk: %lld ms\n", static_cast<long long>(clock.elapsed()));
}

TEST(MainWindowWalkSeed1, Steps400) { SeedWalk(1); }
TEST(MainWindowWalkSeed2, Steps400) { SeedWalk(2); }
TEST(MainWindowWalkSeed3, Steps400) { SeedWalk(3); }
TEST(MainWindowWalkSeed4, Steps400) { SeedWalk(4); }
TEST(MainWindowWalkSeed5, Steps400) { SeedWalk(5); }

// Sequences earlier walks shrank to, run with the invariants switched on above. What a step
// does follows from its seed through the walk's table of actions: a change of that table asks
// for the cases to be found again (VITM_WALK_STRICT=1 prints them).
TEST(MainWindowWalk, FixedCases)
{
    struct Case {
        std::uint64_t Seed;
        std::vector<int> Steps;
        const char *What;
        bool NeedsRowNumbers = false; // fails on the wire until rows are numbered at once
    };
    const Case cases[] = {
        // A row typed into the empty row of an empty table got record number 0, and find, sort,
        // clear, cut, copy, remove and move stayed off until the table was drawn again.
        {2u, {16, 17}, "typed into the empty row of an empty table, ended with Enter"},
        {4u, {36, 40}, "typed into the empty row of an empty table, ended with Down"},
        {3u, {20, 26}, "typed into the empty row of the groups table, ended with Enter"},
        // New 707 set, PLU, a row typed into the empty row, Send: the register got record 0.
        {21u, {317, 366, 368, 371}, "a typed PLU sent at once went as record 0", true},
        // A receive of a group from the faulty register waits out its short frames file after
        // file; at the walk's 400 ms time-out that took just over the 5 s a user step had.
        {202u,
         {659, 660, 661, 662, 663, 664, 665, 666, 667, 668, 669, 670, 671, 672, 673, 674, 675, 676, 677, 678, 679, 680},
         "a group received from the faulty register"},
        // A value too wide for its column typed into the stock PLU, then a send of another file:
        // the walk's look at the rows threw from inside the transfer window's show, which left
        // the window shown without its event loop; the next send waited in it for ever.
        {40007u, {15155, 15160, 15162, 15182, 15189}, "a send with a row elsewhere that makes no record"},
    };
    LanguageScope language(12000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        main_walk::Options options = StrictOptions();
        if (c.NeedsRowNumbers && !options.RowNumbers)
            continue;
        options.Seed = c.Seed;
        const main_walk::RunResult result = main_walk::Run(options, c.Steps);
        if (result.Failure)
            ADD_FAILURE() << main_walk::Report(options, *result.Failure, c.Steps, result);
    }
}

// A step that does not come back ends the test program with the step, what it was doing and the
// open windows, whether the window's thread still turns an event loop (a window waiting for an
// answer) or is blocked outside any; it never holds CI.
TEST(MainWindowWalkWatchdog, AStepThatDoesNotReturnEndsTheProgramWithItsName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *What;
        bool LoopTurns;
        const char *Expected;
    };
    const Case cases[] = {
        {"an event loop turns", true,
         "walk 9 step 3 did not return.*doing: transfer: OdeslatMenu.*the open windows:.*TKomDialog \"Komunikace\""
         ".*FAILED: walk 9 step 3 hung"},
        {"blocked outside any loop", false,
         "walk 9 step 3 did not return.*doing: transfer: OdeslatMenu.*does not answer.*FAILED: walk 9 step 3 hung"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_DEATH(
            {
                main_walk::StepWatchdog watchdog(std::chrono::milliseconds(50), std::chrono::milliseconds(500),
                                                 [] { return std::string("  TKomDialog \"Komunikace\"\n"); });
                watchdog.Arm("walk 9 step 3", std::chrono::milliseconds(20));
                watchdog.Note(" transfer: OdeslatMenu");
                QElapsedTimer clock;
                clock.start();
                while (clock.elapsed() < 5000) {
                    if (c.LoopTurns)
                        QCoreApplication::processEvents();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            },
            c.Expected);
    }
}

// A step that returns in time is not touched, however long the walk runs.
TEST(MainWindowWalkWatchdog, StepsThatReturnInTimeLeaveTheProgramAlone)
{
    main_walk::StepWatchdog watchdog(std::chrono::milliseconds(50), std::chrono::milliseconds(100), {});
    for (int step = 0; step < 20; ++step) {
        watchdog.Arm("walk 9 step " + std::to_string(step), std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        watchdog.Disarm();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    SUCCEED();
}

} // namespace
