/*
 * Posts work to a QtMainExecutor and turns the Qt event loop with spinUntil until the work has
 * run. Callbacks append to local vectors, whose contents then show order, delay and cancellation.
 * The last test runs a coroutine over the same executor, so sleeping and resuming take the same
 * path as delayed calls.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/QtEventLoop.h"
#include "platform/core/Sleep.h"
#include "platform/core/Task.h"
#include "platform/qt/QtMainExecutor.h"

namespace mirovan {
namespace {

using testing::spinUntil;

TEST(QtMainExecutor, RunsWorkFromAnyThreadOnTheMainThreadInOrder) {
    testing::ensureCoreApplication();
    QtMainExecutor executor;
    EXPECT_TRUE(executor.isMainThread());
    // Needs no lock: the worker only posts, and the callbacks append while the main thread turns
    // the loop.
    std::vector<int> ran;
    std::atomic<bool> allOnMain{true};
    std::thread worker([&] {
        EXPECT_FALSE(executor.isMainThread());
        for (int index = 0; index < 3; ++index) {
            executor.post([&, index] {
                allOnMain = allOnMain && executor.isMainThread();
                ran.push_back(index);
            });
        }
    });
    // Joining first means all three posts are queued before the check, so an empty vector shows
    // that post does not run the work inline.
    worker.join();
    EXPECT_TRUE(ran.empty());  // nothing runs until the event loop turns
    ASSERT_TRUE(spinUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnMain.load());
}

TEST(QtMainExecutor, DelayedCallsWaitTheirTimeAndCancelledOnesNeverRun) {
    testing::ensureCoreApplication();
    QtMainExecutor executor;
    const SteadyTime start = executor.now();
    std::vector<int> ran;
    SteadyTime firstRan{};
    // Posted longest delay first, so {1, 2} can only come from due times; posting order would give
    // {2, 1}.
    executor.postAfter(Seconds(0.06), [&] { ran.push_back(2); });
    executor.postAfter(Seconds(0.03), [&] {
        firstRan = executor.now();
        ran.push_back(1);
    });
    DelayedCall cancelled = executor.postAfter(Seconds(0.01), [&] { ran.push_back(0); });
    cancelled.cancel();
    ASSERT_TRUE(spinUntil([&] { return ran.size() == 2; }));
    spinUntil([] { return false; }, 30);  // give a wrongly kept call time to show up
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_GE(Seconds(firstRan - start).count(), 0.03);
}

// Both references are used after the suspension, so the executor and the flag must outlive the
// task. The caller sees to that by waiting for isDone before its locals go.
Task<void> sleepAndFlag(MainExecutor& main, bool& woke) {
    co_await sleepFor(main, Seconds(0.02));
    woke = main.isMainThread();
}

TEST(QtMainExecutor, DrivesTasksThatSleep) {
    testing::ensureCoreApplication();
    QtMainExecutor executor;
    bool woke = false;
    TaskHandle handle = spawn(executor, sleepAndFlag(executor, woke));
    ASSERT_TRUE(spinUntil([&] { return handle.isDone(); }));
    EXPECT_TRUE(woke);
}

}  // namespace
}  // namespace mirovan
