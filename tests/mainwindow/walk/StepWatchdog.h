#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace main_walk {

// Fails a walk whose step does not come back. The walk's own checks run only after a step
// returns, and a window waiting for an answer nobody gives (0 % CPU, nothing armed) would hold
// the test until CI kills it without a word. A thread of its own watches the step: once the step
// is `grace` past its limit, it asks the window's thread to describe the open windows (that runs
// if any event loop still turns) and, when that does not answer either, prints what it knows
// itself. Then the process ends with abort(): the test fails with the seed, the step and its
// action, and never hangs.
class StepWatchdog {
public:
    // `describe` runs on the window's thread and returns the open windows and their state.
    StepWatchdog(std::chrono::milliseconds grace, std::chrono::milliseconds describeWait,
                 std::function<std::string()> describe);
    ~StepWatchdog();
    StepWatchdog(const StepWatchdog &) = delete;
    StepWatchdog &operator=(const StepWatchdog &) = delete;

    // A step starts: its name ("walk 40007 step 812") and its limit.
    void Arm(const std::string &step, std::chrono::milliseconds limit);
    // The step's limit changed while it runs (a transfer with the faulty register is slower).
    void SetLimit(std::chrono::milliseconds limit);
    // What the step is doing now, for the report when the window's thread cannot give it.
    void Note(const std::string &action);
    void Disarm();

private:
    void Watch();
    [[noreturn]] void Fire(std::unique_lock<std::mutex> &lock);

    const std::chrono::milliseconds m_grace;
    const std::chrono::milliseconds m_describeWait;
    const std::function<std::string()> m_describe;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_stop = false;
    std::string m_step;
    std::string m_action;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::milliseconds m_limit{0};
    std::thread m_thread;
};

} // namespace main_walk
