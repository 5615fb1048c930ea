#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace archive {

// Elapsed time of an archive operation in seconds, from a millisecond tick (the steady clock
// unless a test injects its own).
class TArcTimer {
public:
    using Clock = std::function<std::uint32_t()>;
    explicit TArcTimer(Clock clock = {}) : clock_(std::move(clock)) {}

    void Start()
    {
        start_ = Now();
        elapsed_ = 0;
    }
    void Stop()
    {
        if (start_ == 0)
            return;
        stop_ = Now();
        elapsed_ = static_cast<float>(stop_ - start_) / 1000.0f;
        start_ = 0;
    }
    void Pause()
    {
        if (start_ != 0)
            paused_ = Now();
    }
    void Resume()
    {
        if (start_ != 0 && paused_ != 0) {
            start_ = Now() + start_ - paused_;
            paused_ = 0;
        }
    }
    float Elapsed() const { return elapsed_; }

private:
    std::uint32_t Now() const
    {
        if (clock_)
            return clock_();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(ms.count()) | 1u; // never 0: 0 means "not started"
    }

    Clock clock_;
    std::uint32_t start_ = 0, stop_ = 0, paused_ = 0;
    float elapsed_ = 0;
};

} // namespace archive
