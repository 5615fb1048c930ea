#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

// A part of a closure run that may wait for the link or the clock, written as a coroutine so
// that the run reads in the order of its steps while every wait returns to the event loop. A
// task starts when it is awaited (the awaiter goes on once it has ended) or, the outermost
// one, by Start. When nothing it awaits waits (tools and tests answer at once), the whole task
// runs within Start. The task object owns the coroutine.
template <typename T> class ClosureTask {
public:
    struct promise_type {
        std::optional<T> Value;
        std::exception_ptr Error;
        std::coroutine_handle<> Continuation;
        std::function<void()> OnDone;

        ClosureTask get_return_object() { return ClosureTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept
            {
                promise_type &promise = self.promise();
                if (promise.Continuation)
                    return promise.Continuation;
                // The outermost task: its owner hears of the end and may destroy the task
                // (suspended here, that is allowed); nothing of it is touched afterwards.
                std::function<void()> done = std::move(promise.OnDone);
                if (done)
                    done();
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_value(T value) { Value = std::move(value); }
        void unhandled_exception() { Error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    ClosureTask() = default;
    ClosureTask(ClosureTask &&other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    ClosureTask &operator=(ClosureTask &&other) noexcept
    {
        if (this != &other) {
            if (m_handle)
                m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ClosureTask(const ClosureTask &) = delete;
    ClosureTask &operator=(const ClosureTask &) = delete;
    ~ClosureTask()
    {
        if (m_handle)
            m_handle.destroy();
    }

    // Awaited from another task.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept
    {
        m_handle.promise().Continuation = awaiter;
        return m_handle;
    }
    T await_resume() { return Take(); }

    // Starts the outermost task; done is called when it has ended (perhaps before Start
    // returns).
    void Start(std::function<void()> done)
    {
        m_handle.promise().OnDone = std::move(done);
        m_handle.resume();
    }
    bool Done() const { return m_handle && m_handle.done(); }
    // Started (or not yet) and not ended.
    bool Running() const { return m_handle && !m_handle.done(); }
    // The value of an ended task; what it threw is thrown again.
    T Take()
    {
        promise_type &promise = m_handle.promise();
        if (promise.Error)
            std::rethrow_exception(promise.Error);
        return std::move(*promise.Value);
    }

private:
    explicit ClosureTask(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};
