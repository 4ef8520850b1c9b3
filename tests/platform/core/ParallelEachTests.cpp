#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ManualExecutor.h"
#include "platform/core/ParallelEach.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

TEST(ParallelEach, HelpersOnAFreePoolWorkAlongsideTheCaller) {
    ThreadPool pool(2);
    std::mutex mutex;
    std::condition_variable arrived;
    std::set<std::thread::id> threads;
    std::vector<int> done(2, 0);
    // Each index waits until both have started, which only happens if a pool thread
    // took one while the caller held the other.
    parallelEach(pool, 1, 2, [&](std::size_t i) {
        std::unique_lock lock(mutex);
        threads.insert(std::this_thread::get_id());
        arrived.notify_all();
        arrived.wait_for(lock, std::chrono::seconds(5), [&] { return threads.size() == 2; });
        ++done[i];
    });
    EXPECT_EQ(threads.size(), 2u);
    EXPECT_EQ(done, (std::vector<int>{1, 1}));
}

TEST(ParallelEach, FinishesOnTheCallerAloneWhenThePoolCannotHelp) {
    // The caller is the only thread of the pool it posts its helpers to.
    ThreadPool pool(1);
    std::promise<std::vector<int>> result;
    pool.post([&] {
        std::vector<int> done(10, 0);
        parallelEach(pool, 4, done.size(), [&](std::size_t i) { ++done[i]; });
        result.set_value(done);
    });
    std::future<std::vector<int>> future = result.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(future.get(), std::vector<int>(10, 1));
}

TEST(ParallelEach, AFailureStopsTheTakingIsRethrownAndLateHelpersDoNothing) {
    ManualExecutor pool;  // helpers run only when pumped, after the call has returned
    std::vector<std::size_t> ran;
    EXPECT_THROW(parallelEach(pool, 3, 10,
                              [&](std::size_t i) {
                                  ran.push_back(i);
                                  if (i == 3)
                                      throw std::runtime_error("unreadable picture");
                              }),
                 std::runtime_error);
    EXPECT_EQ(ran, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(pool.runUntilIdle(), 3u);
    EXPECT_EQ(ran.size(), 4u);
}

}  // namespace
}  // namespace mirovan
