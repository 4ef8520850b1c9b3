#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/MainExecutor.h"

namespace mirovan {

// The main executor of tests: nothing runs until the test pumps it, and time is virtual,
// so a 2 s wait completes exactly when the test advances the clock by 2 s, instantly.
// post() is safe from any thread (work from worker threads waits for the next pump);
// everything else belongs to the thread that created the executor, which counts as
// the main thread. Work still queued when the executor is destroyed is dropped.
class ManualExecutor final : public MainExecutor {
public:
    ManualExecutor();
    ~ManualExecutor() override;
    ManualExecutor(const ManualExecutor&) = delete;
    ManualExecutor& operator=(const ManualExecutor&) = delete;

    void post(std::function<void()> work) override;
    DelayedCall postAfter(Seconds delay, std::function<void()> work) override;
    bool isMainThread() const override;
    SteadyTime now() const override;

    // Moves virtual time forward by `duration`, running in time order every call that
    // falls due on the way (calls scheduled by that work included, when they fall within
    // the window) and the work posted meanwhile. Ends with now() == start + duration.
    void advance(Seconds duration);
    // Runs posted work and calls already due, until none is left; time stands still.
    // Returns how many items ran.
    std::size_t runUntilIdle();
    // For tests with real worker threads: pumps (without moving virtual time) until
    // `done` holds or `realTimeout` of wall-clock time has passed. Returns done().
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds realTimeout = std::chrono::seconds(10));

    // Calls scheduled with postAfter that are neither run nor cancelled yet.
    std::size_t pendingDelayedCalls() const;
    bool hasReadyWork() const;

private:
    using Duration = std::chrono::steady_clock::duration;
    struct Delayed {
        std::function<void()> work;
        std::shared_ptr<bool> cancelled;
    };
    // Pops one runnable item (posted work first, then the earliest call due by `limit`).
    bool runOne(SteadyTime limit);

    const std::thread::id m_mainThread;
    SteadyTime m_now{};
    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_ready;
    // Keyed by due time, then by scheduling order, so equal times run first-come first.
    std::map<std::pair<SteadyTime, std::uint64_t>, Delayed> m_delayed;
    std::uint64_t m_nextSequence = 0;
};

}  // namespace mirovan
