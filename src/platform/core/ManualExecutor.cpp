/*
 * Keeps posted work in a queue and delayed calls in a map ordered by due time, both guarded by one
 * mutex. Every pumping method goes through runOne, which takes a single item under the lock and
 * runs it after releasing the lock, so that work may itself post, schedule or read the clock.
 * Virtual time moves only when a delayed call is taken or advance() ends.
 */
#include "platform/core/ManualExecutor.h"

#include <algorithm>
#include <cassert>

namespace mirovan {

namespace {

// A negative delay counts as zero, so nothing is scheduled in the past and time never runs
// backward.
std::chrono::steady_clock::duration toSteady(Seconds seconds) {
    // Rounded, not truncated: 2.0 s is exactly 2'000'000'000 ns and 1.999 s stays short of it.
    return std::chrono::round<std::chrono::steady_clock::duration>(std::max(seconds, Seconds(0)));
}

}  // namespace

ManualExecutor::ManualExecutor() : m_mainThread(std::this_thread::get_id()) {}

ManualExecutor::~ManualExecutor() = default;

void ManualExecutor::post(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_ready.push_back(std::move(work));
    }
    m_posted.notify_all();
}

DelayedCall ManualExecutor::postAfter(Seconds delay, std::function<void()> work) {
    assert(isMainThread());
    auto cancelled = std::make_shared<bool>(false);
    std::lock_guard lock(m_mutex);
    // The flag is shared between this entry and the returned handle, so cancel() marks the call
    // without searching the map.
    m_delayed.emplace(std::pair(m_now + toSteady(delay), m_nextSequence++),
                      Delayed{std::move(work), cancelled});
    return DelayedCall(cancelled);
}

bool ManualExecutor::isMainThread() const {
    return std::this_thread::get_id() == m_mainThread;
}

SteadyTime ManualExecutor::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

bool ManualExecutor::runOne(SteadyTime limit) {
    std::function<void()> work;
    {
        std::lock_guard lock(m_mutex);
        if (!m_ready.empty()) {
            work = std::move(m_ready.front());
            m_ready.pop_front();
        } else {
            for (;;) {
                if (m_delayed.empty() || m_delayed.begin()->first.first > limit)
                    return false;
                auto node = m_delayed.extract(m_delayed.begin());
                // The clock moves to the call's due time before the work runs, so the work sees
                // that time in now(). A cancelled call moves it as well, but never beyond `limit`.
                m_now = std::max(m_now, node.key().first);
                if (!*node.mapped().cancelled) {
                    work = std::move(node.mapped().work);
                    break;
                }
            }
        }
    }
    work();
    return true;
}

void ManualExecutor::advance(Seconds duration) {
    assert(isMainThread());
    // The target is fixed before anything runs. Advancing by 5 s with a call due at 2 s runs that
    // call at 2 s, and the last line then covers the remaining 3 s.
    SteadyTime target;
    {
        std::lock_guard lock(m_mutex);
        target = m_now + toSteady(duration);
    }
    while (runOne(target)) {
    }
    std::lock_guard lock(m_mutex);
    m_now = std::max(m_now, target);
}

std::size_t ManualExecutor::runUntilIdle() {
    assert(isMainThread());
    std::size_t count = 0;
    while (runOne(now()))
        ++count;
    return count;
}

// `done` is checked after pumping and before the deadline, so it is evaluated at least once even
// with a zero timeout.
bool ManualExecutor::runUntil(const std::function<bool()>& done,
                              std::chrono::milliseconds realTimeout) {
    assert(isMainThread());
    const auto deadline = std::chrono::steady_clock::now() + realTimeout;
    for (;;) {
        runUntilIdle();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Workers may change state without posting, so look again every few milliseconds.
        const auto slice = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
        std::unique_lock lock(m_mutex);
        m_posted.wait_until(lock, slice, [this] { return !m_ready.empty(); });
    }
}

std::size_t ManualExecutor::pendingDelayedCalls() const {
    std::lock_guard lock(m_mutex);
    // Cancelled calls stay in the map until their turn comes, so its size alone would count too
    // many.
    return static_cast<std::size_t>(std::count_if(
        m_delayed.begin(), m_delayed.end(), [](const auto& entry) { return !*entry.second.cancelled; }));
}

bool ManualExecutor::hasReadyWork() const {
    std::lock_guard lock(m_mutex);
    return !m_ready.empty();
}

}  // namespace mirovan
