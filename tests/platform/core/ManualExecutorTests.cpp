/*
 * Checks the executor that tests pump by hand, with a virtual clock that moves on request. Posted
 * work sits in a queue until a pump call drains it, and delayed calls wait until advance carries
 * the clock to their time. The tests record what ran and at which virtual second, then compare
 * that with the expected order. The last test brings in a real second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

double secondsSince(SteadyTime start, SteadyTime time) { return Seconds(time - start).count(); }

TEST(ManualExecutor, PostedWorkWaitsForThePumpAndRunsInOrder) {
    ManualExecutor executor;
    std::vector<int> ran;
    executor.post([&] { ran.push_back(1); });
    executor.post([&] {
        ran.push_back(2);
        executor.post([&] { ran.push_back(3); });  // posted while pumping: runs in the same pump
    });
    EXPECT_TRUE(ran.empty());
    // The count includes work added during the pump: two items queued beforehand plus the one
    // posted by the second makes 3.
    EXPECT_EQ(executor.runUntilIdle(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(ManualExecutor, DelayedCallsRunExactlyAtTheirVirtualTime) {
    ManualExecutor executor;
    const SteadyTime start = executor.now();
    bool ran = false;
    executor.postAfter(Seconds(2), [&] { ran = true; });
    executor.advance(Seconds(1.999));
    EXPECT_FALSE(ran);
    // The clock moves by the whole step even when no call falls due in it, so the next 0.001 lands
    // on the 2 second mark.
    EXPECT_NEAR(secondsSince(start, executor.now()), 1.999, 1e-9);
    executor.advance(Seconds(0.001));
    EXPECT_TRUE(ran);
    EXPECT_NEAR(secondsSince(start, executor.now()), 2.0, 1e-9);
}

TEST(ManualExecutor, AdvanceRunsDueCallsInTimeOrderIncludingOnesScheduledOnTheWay) {
    ManualExecutor executor;
    const SteadyTime start = executor.now();
    std::vector<std::pair<std::string, double>> ran;
    auto record = [&](std::string name) {
        return [&, name] { ran.emplace_back(name, secondsSince(start, executor.now())); };
    };
    executor.postAfter(Seconds(1.5), record("b"));
    executor.postAfter(Seconds(0.5), [&] {
        record("a")();
        executor.postAfter(Seconds(0.5), record("a+0.5"));  // at 1.0, before b
        // Scheduled at 0.5, so due at 5.5, past the end of the window at 2.0. It is the one call
        // still pending at the end.
        executor.postAfter(Seconds(5), record("too late"));  // beyond the window
        executor.post(record("posted by a"));
    });
    executor.postAfter(Seconds(1.5), record("b2"));  // same time as b: scheduling order
    executor.advance(Seconds(2));

    const std::vector<std::pair<std::string, double>> expected{
        {"a", 0.5}, {"posted by a", 0.5}, {"a+0.5", 1.0}, {"b", 1.5}, {"b2", 1.5}};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(executor.pendingDelayedCalls(), 1u);
}

TEST(ManualExecutor, CancelledDelayedCallNeverRuns) {
    ManualExecutor executor;
    bool ran = false;
    DelayedCall call = executor.postAfter(Seconds(1), [&] { ran = true; });
    EXPECT_EQ(executor.pendingDelayedCalls(), 1u);
    call.cancel();
    // Cancelling takes the call out of the count at once, without waiting for its time to come.
    EXPECT_EQ(executor.pendingDelayedCalls(), 0u);
    executor.advance(Seconds(10));
    EXPECT_FALSE(ran);
}

TEST(ManualExecutor, WorkPostedFromAnotherThreadRunsOnTheMainThreadWhenPumped) {
    ManualExecutor executor;
    std::atomic<bool> ranOnMain{false};
    std::thread worker([&] {
        EXPECT_FALSE(executor.isMainThread());
        executor.post([&] { ranOnMain = executor.isMainThread(); });
    });
    EXPECT_TRUE(executor.runUntil([&] { return ranOnMain.load(); }));
    worker.join();
    // The condition can't become true, so this returns by its time limit and reports false.
    EXPECT_FALSE(executor.runUntil([] { return false; }, std::chrono::milliseconds(20)));
}

}  // namespace
}  // namespace mirovan
