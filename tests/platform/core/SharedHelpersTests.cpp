#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/ParallelEach.h"
#include "platform/core/SharedHelpers.h"
#include "platform/core/ThreadPriority.h"

namespace mirovan {
namespace {

// The niceness of each thread that took part in splitting three parts from the calling
// thread. Each part waits a moment for the others, so that helpers take their share.
std::map<std::thread::id, int> nicenessOfThreadsSplittingWork() {
    std::mutex mutex;
    std::condition_variable arrived;
    std::map<std::thread::id, int> threads;
    int started = 0;
    parallelEach(helpersAtThisThreadsPriority(), 2, 3, [&](std::size_t) {
        std::unique_lock lock(mutex);
        threads[std::this_thread::get_id()] = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        ++started;
        arrived.notify_all();
        arrived.wait_for(lock, std::chrono::seconds(5), [&] { return started == 3; });
    });
    return threads;
}

// A lowered thread's split stays as low as the thread, and the window's is not lowered by
// the helpers a lowered thread made first.
TEST(SharedHelpers, RunAtThePriorityOfTheThreadSplittingTheWork) {
    const int normal = ThreadPriority::normal().niceness();
    if (normal + 7 > 19)
        GTEST_SKIP() << "the process is already too nice to be lowered further";
    std::map<std::thread::id, int> lowered;
    // The lowered thread lives until the normal split is measured: a thread that has
    // ended may hand its id to a helper made after it.
    std::promise<void> measured;
    std::promise<void> loweredDone;
    std::thread loweredThread([&] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), normal + 7);
        lowered = nicenessOfThreadsSplittingWork();
        loweredDone.set_value();
        measured.get_future().wait();
    });
    loweredDone.get_future().wait();
    const std::map<std::thread::id, int> atNormal = nicenessOfThreadsSplittingWork();
    measured.set_value();
    loweredThread.join();
    EXPECT_EQ(lowered.size(), 3u);
    for (const auto& [thread, niceness] : lowered)
        EXPECT_EQ(niceness, normal + 7);
    EXPECT_EQ(atNormal.size(), 3u);
    for (const auto& [thread, niceness] : atNormal) {
        EXPECT_EQ(niceness, normal);
        EXPECT_FALSE(lowered.contains(thread));
    }
}

}  // namespace
}  // namespace mirovan
