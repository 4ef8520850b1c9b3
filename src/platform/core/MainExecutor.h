#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace mirovan {

using SteadyTime = std::chrono::steady_clock::time_point;
using Seconds = std::chrono::duration<double>;

// A steady clock that tests can replace with virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual SteadyTime now() const = 0;
};

// Something that runs work later. post() is safe from any thread.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void post(std::function<void()> work) = 0;
};

// A call scheduled for later; cancel() stops it if it has not started. Dropping the
// handle does not cancel.
class DelayedCall {
public:
    DelayedCall() = default;
    explicit DelayedCall(std::shared_ptr<bool> cancelled) : m_cancelled(std::move(cancelled)) {}
    void cancel() const {
        if (m_cancelled)
            *m_cancelled = true;
    }
    bool isScheduled() const { return m_cancelled != nullptr; }

private:
    std::shared_ptr<bool> m_cancelled;  // touched on the main thread only
};

// The main thread's run loop: every model and view lives on it. In the program it is
// Qt's event loop; tests drive a manual executor on virtual time.
class MainExecutor : public Executor, public Clock {
public:
    // Runs `work` on the main thread after `delay` (on this executor's clock). Call on
    // the main thread.
    virtual DelayedCall postAfter(Seconds delay, std::function<void()> work) = 0;
    // True when called on the main thread.
    virtual bool isMainThread() const = 0;
};

}  // namespace mirovan
