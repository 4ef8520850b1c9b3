/*
 * Checks that an executor runs its items one by one in posting order, and that waiting for idle
 * covers work posted earlier. The first test posts 300 items and looks for gaps, swaps or overlap.
 * The second holds one item back to see which comes first, its end or the return of the wait.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/SerialExecutor.h"

namespace mirovan {
namespace {

TEST(SerialExecutor, RunsOneItemAtATimeInPostingOrder) {
    std::vector<int> order;  // unguarded on purpose: serial work never overlaps
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    {
        // Lives in its own block so that its destructor has finished the queued items before order
        // is read below, without a lock.
        SerialExecutor serial("Mirovan.Test");
        for (int index = 0; index < 300; ++index) {
            serial.post([&, index] {
                // An item running alone raises the counter from 0 to 1; a result of 2 would mean
                // another had not finished.
                if (++running > 1 || !serial.isCurrent())
                    overlapped = true;
                order.push_back(index);
                --running;
            });
        }
    }
    ASSERT_EQ(order.size(), 300u);
    for (int index = 0; index < 300; ++index)
        EXPECT_EQ(order[static_cast<std::size_t>(index)], index);
    EXPECT_FALSE(overlapped.load());
}

TEST(SerialExecutor, WaitingUntilIdleReturnsOnlyAfterTheWorkPostedBefore) {
    SerialExecutor serial("Mirovan.Test");
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> log;
    const auto note = [&](const char* event) {
        std::lock_guard lock(mutex);
        log.push_back(event);
        changed.notify_all();
    };
    std::promise<void> letGo;
    std::shared_future<void> released = letGo.get_future().share();
    serial.post([&, released] {
        released.wait();
        note("work ended");
    });
    // The work is let go once the wait has returned, or after a while when it has not.
    std::thread releaser([&] {
        std::unique_lock lock(mutex);
        // If the wait returned early, its note would wake this thread and be logged first, giving
        // the wrong order. When the wait holds, the log stays empty, the 500 ms run out and the
        // work is released.
        changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return !log.empty(); });
        letGo.set_value();
    });
    serial.waitUntilIdle();
    note("wait returned");
    releaser.join();
    EXPECT_EQ(log, (std::vector<std::string>{"work ended", "wait returned"}));
}

}  // namespace
}  // namespace mirovan
