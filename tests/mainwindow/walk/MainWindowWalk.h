#pragma once

#include <cstdint>
#include <functional>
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
    // A fault planted in the send path for the tests of the shrinking: from this step on, the
    // byte pipe to the register drops the record of the row last typed into the empty row of a
    // table and answers it as taken. -1: no fault.
    int DropTypedRowFrom = -1;
    // How often each fault of the faulty register's script has fired before the run starts: the
    // register as it stood at a step of a longer walk (a shrunk run starts from there).
    std::vector<int> FaultsUsed;
};

// The first broken invariant of a run.
struct Finding {
    std::size_t Position = 0; // in the list of steps run
    int Step = 0;             // the step's own index
    std::string Invariant;    // short name, the same for the same kind of fault
    std::string Detail;
};

// What a step changed, as far as the walk sees it: the numbers of the files whose rows changed,
// whether another set (or the same under another name) became the open one, whether the shown
// file, the clipboard or the saved files changed, whether anything went over the wire, and which
// faults the faulty register made; and what it read besides the open set.
struct StepTouch {
    std::vector<int> Files;
    bool Set = false;
    bool NewSet = false; // a set made from nothing (New)
    bool Shown = false;
    bool Wire = false;
    bool Clipboard = false; // the table editor's clipboard
    bool Disk = false;      // a set or table the walk saved
    // What it read besides the open set: the clipboard (a paste), a file (a file dialog answered).
    bool ReadsClipboard = false;
    bool ReadsDisk = false;
    std::vector<int> FaultsFired; // of the faulty register's script, entry by entry
};

struct RunResult {
    std::optional<Finding> Failure;
    std::vector<std::string> Texts; // what each step did, in order
    std::vector<StepTouch> Touches; // what each step changed, in order
    int StepsRun = 0;
};

// Runs the steps with these indices in a fresh window against a fresh register.
RunResult Run(const Options &options, const std::vector<int> &steps);

// Steps 0 .. count-1.
std::vector<int> FirstSteps(int count);

// How a shrinking went: the shortest sequence found, and the runs and steps it took.
struct Shrunk {
    std::vector<int> Steps;
    int Runs = 0;
    long long StepsRun = 0;
    long long Ms = 0;
    std::vector<std::string> Phases; // what each phase left, for the report
    // The faulty register's faults used before the first step (Options::FaultsUsed to run it).
    std::vector<int> FaultsUsed;
};

// The shortest sequence found (within the time budget) that still breaks the same invariant,
// from the steps up to the failing one (the last) and what each of them touched; file is the file
// the failure names (0: none). In turn: the failing step with the 1, 3, 7... steps before it, up to
// 127; then only the steps that touched the failing file, the open set or the shown file (then
// those and the transfers); then longer runs before the failing step; then delta debugging,
// whole chunks out first (halves, quarters...) down to single steps.
using StillFails = std::function<bool(const std::vector<int> &steps)>;
Shrunk ShrinkSteps(const std::vector<int> &failing, const std::vector<StepTouch> &touches, int file,
                   const StillFails &fails, int budgetMs);
// The same for a failed walk: each trial a run from a fresh window against fresh registers, the
// faulty one with its faults used as far as at the trial's first step in the failed walk (its
// faults count down, and a fault left over makes a short run fail in another way).
Shrunk Shrink(const Options &options, const std::vector<int> &failing, const RunResult &failingRun, int budgetMs);

// The failure report: seed, finding, the shrunk sequence with its steps and the line that makes
// it a fixed case.
std::string Report(const Options &options, const Finding &first, const std::vector<int> &shrunk,
                   const RunResult &shrunkRun);

} // namespace main_walk
