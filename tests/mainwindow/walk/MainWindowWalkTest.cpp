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

#include <algorithm>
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
    const main_walk::Shrunk shrunk = main_walk::Shrink(options, all, result,
                                                       static_cast<int>(EnvNumber("VITM_WALK_SHRINK_S", 300)) * 1000);
    options.FaultsUsed = shrunk.FaultsUsed;
    const main_walk::RunResult again = main_walk::Run(options, shrunk.Steps);
    std::printf("walk shrunk to %zu steps in %lld s (%d runs, %lld steps run)\n", shrunk.Steps.size(),
                shrunk.Ms / 1000, shrunk.Runs, shrunk.StepsRun);
    for (const std::string &phase : shrunk.Phases)
        std::printf("  %s\n", phase.c_str());
    ADD_FAILURE() << main_walk::Report(options, *result.Failure, shrunk.Steps, again);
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
    // VITM_WALK_DROP_FROM=k plants the dropped typed row from step k on (see the shrinking's test).
    options.DropTypedRowFrom = static_cast<int>(EnvNumber("VITM_WALK_DROP_FROM", -1));
    // VITM_WALK_FAULTS_USED="a,b,c,d,e": the faulty register's faults used before the first step.
    if (const char *used = std::getenv("VITM_WALK_FAULTS_USED")) {
        std::stringstream list(used);
        for (std::string n; std::getline(list, n, ',');)
            options.FaultsUsed.push_back(std::stoi(n));
    }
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
        // Shrunk from the planted fault (Options::DropTypedRowFrom): fails with it, passes without.
        int DroppedTypedRowFrom = -1;
        // The faulty register's faults used before the first step, as far as in the walk shrunk.
        std::vector<int> FaultsUsed = {};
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
        // A page button that reads the journal of nine files from the faulty register took
        // longer than the step limit a user's click had; a long transfer now has a longer one.
        {85102u, {2118, 2127, 2133}, "a journal read from the faulty register"},
        {85107u, {4906, 4910, 4915}, "a journal read from the faulty register, another walk"},
        // The planted fault's walks, shrunk: a table shown, a row typed into its empty row, Send.
        {11u, {7, 9, 10}, "planted: the typed group dropped from its send", false, 0},
        {11u, {10017, 10023, 10026}, "planted after 10,000 steps: the typed clerk dropped from its send", false, 10000},
        // The faulty register's busy net, used up in the long walk, left the short run nothing whole to check.
        {12u, {10304, 10305, 10307}, "planted after 10,000 steps, sent to the faulty register", false, 10000,
         {50, 8, 20, 9, 10}},
        // The clerk typed 5,000 steps before the send.
        {13u, {5092, 5095, 10061}, "planted after 10,000 steps, a row typed long before", false, 10000, {0, 2, 3, 2, 10}},
        {13u, {9922, 9926, 10061}, "planted after 10,000 steps, the same walk shrunk again", false, 10000,
         {0, 5, 19, 6, 10}},
    };
    LanguageScope language(12000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        main_walk::Options options = StrictOptions();
        if (c.NeedsRowNumbers && !options.RowNumbers)
            continue;
        options.Seed = c.Seed;
        options.FaultsUsed = c.FaultsUsed;
        const main_walk::RunResult result = main_walk::Run(options, c.Steps);
        if (result.Failure)
            ADD_FAILURE() << main_walk::Report(options, *result.Failure, c.Steps, result);
        if (c.DroppedTypedRowFrom >= 0) {
            options.DropTypedRowFrom = c.DroppedTypedRowFrom;
            // A run under load may take another path where a window is answered late (now and
            // then on a busy machine); the fault must show in one of two runs.
            main_walk::RunResult planted = main_walk::Run(options, c.Steps);
            if (!planted.Failure)
                planted = main_walk::Run(options, c.Steps);
            if (!planted.Failure) {
                ADD_FAILURE() << "the planted fault went unseen";
                continue;
            }
            EXPECT_EQ(planted.Failure->Invariant, "records on the wire differ from the rows sent");
            EXPECT_EQ(planted.Failure->Step, c.Steps.back());
        }
    }
}

// The shrinking of a long walk, on walks of 10,000 steps whose failure needs a few of them: what
// it keeps, and what it costs (the runs and the steps they replay; a step of the real walk takes
// 20-40 ms, a run's fresh window and registers about half a second).
TEST(MainWindowWalkShrinking, ALongWalkShrinksToTheStepsItsFailureNeeds)
{
    constexpr int kSteps = 10000;
    constexpr int kFile = 3;
    struct Case {
        const char *What;
        std::vector<int> Needed; // besides the failing step, the last
        std::vector<int> TouchingTheFile;
        std::vector<int> Wire;
        int File;
        int MaxRuns;
        long long MaxStepsRun;
        std::vector<int> Copies = {}; // steps that changed the clipboard
        std::vector<int> Pastes = {}; // steps that read it
        std::vector<int> NewSets = {};
    };
    const Case cases[] = {
        {"the failing step alone", {}, {}, {}, kFile, 2, 10},
        {"the steps just before it", {9990, 9995}, {}, {}, kFile, 30, 200},
        {"a row typed into the file long before", {120}, {120}, {}, kFile, 20, 300},
        {"a record a register kept from a send long before", {300}, {}, {300}, kFile, 40, 2500},
        {"a row long before and a step just before", {120, 9997}, {120, 9997}, {}, kFile, 20, 300},
        {"a failure that names no file", {9000}, {}, {}, 0, 40, 5000},
        {"a paste long before of a copy before it", {200, 9000}, {9000}, {}, kFile, 20, 300, {200}, {9000}},
        // The file changed all the time before a new set: only what came after it counts.
        {"a row typed after the last new set", {5095}, {5095}, {}, kFile, 20, 200, {}, {}, {5000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<main_walk::StepTouch> touches(kSteps);
        for (int i = 0; i < kSteps; ++i) {
            touches[static_cast<std::size_t>(i)].Shown = i % 10 == 0; // the user moves from table to table
            if (i % 7 == 0) // and types into other files
                touches[static_cast<std::size_t>(i)].Files.push_back(kFile + 1);
            if (i % 50 == 0) // and sends other files
                touches[static_cast<std::size_t>(i)].Wire = true;
        }
        for (int i : c.TouchingTheFile)
            touches[static_cast<std::size_t>(i)].Files.push_back(kFile);
        for (int i : c.Wire)
            touches[static_cast<std::size_t>(i)].Wire = true;
        for (int i : c.Copies)
            touches[static_cast<std::size_t>(i)].Clipboard = true;
        for (int i : c.Pastes)
            touches[static_cast<std::size_t>(i)].ReadsClipboard = true;
        for (int i : c.NewSets) {
            touches[static_cast<std::size_t>(i)].Set = true;
            touches[static_cast<std::size_t>(i)].NewSet = true;
            for (int j = 0; j < i; j += 3) // the file changed all the time before
                touches[static_cast<std::size_t>(j)].Files.push_back(kFile);
        }
        const main_walk::StillFails fails = [&c](const std::vector<int> &steps) {
            return !steps.empty() && steps.back() == kSteps - 1 &&
                   std::all_of(c.Needed.begin(), c.Needed.end(), [&steps](int needed) {
                       return std::find(steps.begin(), steps.end(), needed) != steps.end();
                   });
        };
        const main_walk::Shrunk shrunk =
            main_walk::ShrinkSteps(main_walk::FirstSteps(kSteps), touches, c.File, fails, 60000);
        std::vector<int> expected = c.Needed;
        expected.push_back(kSteps - 1);
        EXPECT_EQ(shrunk.Steps, expected);
        EXPECT_LE(shrunk.Runs, c.MaxRuns);
        EXPECT_LE(shrunk.StepsRun, c.MaxStepsRun);
        std::printf("%s: %d runs, %lld steps\n", c.What, shrunk.Runs, shrunk.StepsRun);
    }
}

// The planted fault of the shrinking (Options::DropTypedRowFrom): from step 10,000 on, the byte
// pipe to the register drops the record of the row last typed into an empty row and answers it as
// taken, as a send that loses the last typed row would. The walk finds it by its wire check alone,
// and the failure shrinks to at most 30 steps within 5 minutes. It takes minutes: it runs with
// VITM_WALK_PLANTED=1 (CTest MainWindowWalk.PlantedFault, label "long").
TEST(MainWindowWalkPlantedFault, ADroppedTypedRowIsFoundAfter10000StepsAndShrinksInMinutes)
{
    if (EnvNumber("VITM_WALK_PLANTED", 0) == 0)
        GTEST_SKIP() << "minutes long: VITM_WALK_PLANTED=1 (CTest MainWindowWalk.PlantedFault)";
    constexpr int kPlantedFrom = 10000;
    constexpr int kShrinkBudgetMs = 300 * 1000;
    LanguageScope language(12000);
    for (const std::uint64_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        main_walk::Options options = StrictOptions();
        options.Seed = seed;
        options.DropTypedRowFrom = kPlantedFrom;
        QElapsedTimer walking;
        walking.start();
        const std::vector<int> all = main_walk::FirstSteps(kPlantedFrom + 5000);
        const main_walk::RunResult result = main_walk::Run(options, all);
        const long long walkMs = walking.elapsed();
        ASSERT_TRUE(result.Failure) << "the walk did not find the planted fault";
        EXPECT_EQ(result.Failure->Invariant, "records on the wire differ from the rows sent");
        EXPECT_GE(result.Failure->Step, kPlantedFrom);
        const main_walk::Shrunk shrunk = main_walk::Shrink(options, all, result, kShrinkBudgetMs);
        options.FaultsUsed = shrunk.FaultsUsed;
        const main_walk::RunResult again = main_walk::Run(options, shrunk.Steps);
        std::printf("planted fault, seed %llu: found at step %d after %lld s; shrunk to %zu steps in %lld s "
                    "(%d runs, %lld steps run)\n",
                    static_cast<unsigned long long>(seed), result.Failure->Step, walkMs / 1000, shrunk.Steps.size(),
                    shrunk.Ms / 1000, shrunk.Runs, shrunk.StepsRun);
        for (const std::string &phase : shrunk.Phases)
            std::printf("  %s\n", phase.c_str());
        std::printf("%s", main_walk::Report(options, *result.Failure, shrunk.Steps, again).c_str());
        std::fflush(stdout);
        EXPECT_LE(shrunk.Steps.size(), 30u);
        EXPECT_LT(shrunk.Ms, kShrinkBudgetMs);
        ASSERT_TRUE(again.Failure) << "the shrunk case does not fail";
        EXPECT_EQ(again.Failure->Invariant, result.Failure->Invariant);
        // The planted fault is what fails: without it the same steps pass.
        options.DropTypedRowFrom = -1;
        const main_walk::RunResult clean = main_walk::Run(options, shrunk.Steps);
        EXPECT_FALSE(clean.Failure) << clean.Failure->Invariant << " " << clean.Failure->Detail;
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

// A step that returns in time is not touched, however long the walk runs. Each step takes a
// tenth of its limit, so that a machine busy enough to wake a thread late does not end the test;
// the walk lasts several limits.
TEST(MainWindowWalkWatchdog, StepsThatReturnInTimeLeaveTheProgramAlone)
{
    main_walk::StepWatchdog watchdog(std::chrono::milliseconds(50), std::chrono::milliseconds(100), {});
    for (int step = 0; step < 40; ++step) {
        watchdog.Arm("walk 9 step " + std::to_string(step), std::chrono::milliseconds(150));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        watchdog.Disarm();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    SUCCEED();
}

} // namespace
