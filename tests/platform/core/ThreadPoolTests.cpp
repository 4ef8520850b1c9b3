/*
 * Posts counting jobs and a throwing one to a small pool, then checks the totals after the pool's
 * destructor has drained the queue.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

TEST(ThreadPool, RunsEverythingPostedAndFinishesQueuedWorkOnDestruction) {
    std::atomic<int> count{0};
    std::atomic<bool> onWorker{true};
    {
        // The inner block ends the pool before the count is read: 200 jobs plus the one after the
        // throw make 201.
        ThreadPool pool(3, "test-pool");
        for (int index = 0; index < 200; ++index) {
            pool.post([&] {
                if (!pool.isWorkerThread())
                    onWorker = false;
                ++count;
            });
        }
        pool.post([] { throw std::runtime_error("escaped"); });  // must not end a thread
        pool.post([&] { ++count; });
        EXPECT_FALSE(pool.isWorkerThread());
    }
    EXPECT_EQ(count.load(), 201);
    EXPECT_TRUE(onWorker.load());
}

}  // namespace
}  // namespace mirovan
