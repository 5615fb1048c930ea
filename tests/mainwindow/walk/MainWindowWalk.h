#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A seeded random walk through the real main window (offscreen) against the simulated register:
// what a user does, step by step, with the window's invariants checked after every step.
//
// Step i of a walk takes all its choices from a generator seeded with (seed, i), whatever ran
// before it, so any subsequence of a walk's steps can be run again as it was; that is how a
// failing walk is shrunk to its shortest failing sequence and kept as a fixed case.
namespace main_walk {

struct Options {
    std::uint64_t Seed = 1;
    // Record numbers are 1..n in every numbered table of the set, whatever made the rows.
    bool RowNumbers = false;
    // Every table command's enabled state is what the availability rules give for the shown
    // file, after every step and not only after a redraw.
    bool CommandStates = false;
    // Each step on stdout as it runs.
    bool Trace = false;
};

// The first broken invariant of a run.
struct Finding {
    std::size_t Position = 0; // in the list of steps run
    int Step = 0;             // the step's own index
    std::string Invariant;    // short name, the same for the same kind of fault
    std::string Detail;
};

struct RunResult {
    std::optional<Finding> Failure;
    std::vector<std::string> Texts; // what each step did, in order
    int StepsRun = 0;
};

// Runs the steps with these indices in a fresh window against a fresh register.
RunResult Run(const Options &options, const std::vector<int> &steps);

// Steps 0 .. count-1.
std::vector<int> FirstSteps(int count);

// The shortest sequence found (within the time budget) that still breaks the same invariant:
// the shortest failing run of the steps just before the failing one (1, 3, 7, 15... of them),
// then chunks taken out while it still fails, halves first, down to single steps.
std::vector<int> Shrink(const Options &options, const std::vector<int> &failing, const Finding &first,
                        int budgetMs);

// The failure report: seed, finding, the shrunk sequence with its steps and the line that makes
// it a fixed case.
std::string Report(const Options &options, const Finding &first, const std::vector<int> &shrunk,
                   const RunResult &shrunkRun);

} // namespace main_walk
