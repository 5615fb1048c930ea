/*
 * Fails a hung step by aborting the process after a report. A thread started in the constructor
 * sleeps until Arm records a step's name, start time and limit. It then waits for start + limit +
 * grace, and wakes early whenever Arm, SetLimit, Disarm or the destructor notify it. If the
 * deadline passes while still armed, Fire prints the step and its last noted action. It then asks
 * the Qt application's thread, by a queued call, to describe the windows, waits up to describeWait
 * for that answer, and aborts.
 */
#include "mainwindow/walk/StepWatchdog.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace main_walk {

// m_thread is declared last, so every other member is initialised before Watch starts reading
// them.
StepWatchdog::StepWatchdog(std::chrono::milliseconds grace, std::chrono::milliseconds describeWait,
                           std::function<std::string()> describe)
    : m_grace(grace), m_describeWait(describeWait), m_describe(std::move(describe)),
      m_thread([this] { Watch(); })
{
}

StepWatchdog::~StepWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    // Joining follows the notify so Watch wakes, sees m_stop and returns; otherwise the join would
    // wait forever.
    m_thread.join();
}

void StepWatchdog::Arm(const std::string &step, std::chrono::milliseconds limit)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = true;
        m_step = step;
        m_action.clear();
        m_started = std::chrono::steady_clock::now();
        m_limit = limit;
    }
    m_changed.notify_all();
}

void StepWatchdog::SetLimit(std::chrono::milliseconds limit)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_limit = limit;
    }
    m_changed.notify_all();
}

void StepWatchdog::Note(const std::string &action)
{
    // No notify here: the action only feeds the report, not the deadline.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_action = action;
}

void StepWatchdog::Disarm()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
    }
    m_changed.notify_all();
}

void StepWatchdog::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (!m_armed) {
            m_changed.wait(lock);
            continue;
        }
        // Example: a limit of 2000 ms and a grace of 5000 ms fire 7 s after Arm.
        const auto deadline = m_started + m_limit + m_grace;
        if (std::chrono::steady_clock::now() >= deadline)
            Fire(lock);
        // Returns at the deadline or on any notify; the loop then recomputes it, since Arm or
        // SetLimit may have moved it.
        m_changed.wait_until(lock, deadline);
    }
}

void StepWatchdog::Fire(std::unique_lock<std::mutex> &lock)
{
    const std::string step = m_step;
    const long long waited =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_started).count();
    std::fprintf(stderr, "\n%s did not return: %lld s, its limit %lld s; it was doing:%s\n", step.c_str(), waited,
                 static_cast<long long>(m_limit.count() / 1000), m_action.c_str());
    std::fflush(stderr);
    // Unlocked so the stepping thread's Arm or Note calls do not block while the description is
    // awaited.
    lock.unlock();

    // The window's thread describes its windows when an event loop still turns there (a window
    // waiting for an answer); a thread blocked outside any loop does not answer.
    struct Shared {
        std::mutex Mutex;
        std::condition_variable Done;
        bool Described = false;
        std::string Text;
    };
    // Held by shared_ptr so the queued lambda's state outlives this frame if it runs late.
    auto shared = std::make_shared<Shared>();
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [shared, describe = m_describe] {
                std::string text = describe ? describe() : std::string();
                std::lock_guard<std::mutex> described(shared->Mutex);
                shared->Text = std::move(text);
                shared->Described = true;
                shared->Done.notify_all();
            },
            Qt::QueuedConnection);
    {
        std::unique_lock<std::mutex> described(shared->Mutex);
        // The predicate catches an answer that arrived before the wait began.
        if (shared->Done.wait_for(described, m_describeWait, [&] { return shared->Described; }))
            std::fprintf(stderr, "the open windows:\n%s", shared->Text.c_str());
        else
            std::fprintf(stderr, "the window's thread does not answer: blocked outside its event loop\n");
    }
    std::fprintf(stderr, "FAILED: %s hung; the walk ends here\n", step.c_str());
    std::fflush(stderr);
    // stdout is flushed too, so the walk's own output survives the abort.
    std::fflush(stdout);
    std::abort();
}

} // namespace main_walk
