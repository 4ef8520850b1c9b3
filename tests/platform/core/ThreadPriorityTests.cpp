#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/SerialExecutor.h"
#include "platform/core/ThreadPool.h"
#include "platform/core/ThreadPriority.h"

namespace mirovan {
namespace {

int nicenessOfThisThread() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// Takes from the calling thread alone, and the threads it starts afterwards, the right to
// raise a thread's priority (CAP_SYS_NICE), which a test run as root would otherwise keep.
bool dropTheRightToRaisePriorities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << (CAP_SYS_NICE % 32);
    data[CAP_SYS_NICE / 32].effective &= ~bit;
    data[CAP_SYS_NICE / 32].permitted &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

// The niceness the work posted to `executor` runs at.
int nicenessOfWorkOn(Executor& executor) {
    std::promise<int> niceness;
    executor.post([&] { niceness.set_value(nicenessOfThisThread()); });
    return niceness.get_future().get();
}

// Executors made and posted to from an unprivileged thread lowered by `lowered`: each
// runs its work at its own priority, above or below that thread's.
TEST(ThreadPriority, AnExecutorRunsItsWorkAtItsPriorityWhicheverThreadMadeItOrPostsToIt) {
    const int normal = ThreadPriority::normal().niceness();
    constexpr int kLowered = 6;
    if (normal + kLowered + 3 > 19)
        GTEST_SKIP() << "the process is already too nice to be lowered further";
    std::thread([&] {
        ASSERT_TRUE(dropTheRightToRaisePriorities());
        ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), normal + kLowered), 0);
        if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), normal) == 0)
            GTEST_SKIP() << "this thread may raise its priority, so nothing shows the difference";
        EXPECT_EQ(ThreadPriority::ofThisThread(), ThreadPriority::normal().loweredBy(kLowered));

        for (const int stepsBelowNormal : {0, 2, kLowered, kLowered + 3}) {
            SCOPED_TRACE(stepsBelowNormal);
            const ThreadPriority priority = ThreadPriority::normal().loweredBy(stepsBelowNormal);
            SerialExecutor serial("Mirovan.Test", priority);
            ThreadPool pool(2, "Mirovan.Test", priority);
            EXPECT_EQ(serial.priority(), priority);
            EXPECT_EQ(nicenessOfWorkOn(serial), normal + stepsBelowNormal);
            EXPECT_EQ(nicenessOfWorkOn(pool), normal + stepsBelowNormal);
        }
        // Made without one, an executor runs at its maker's priority, as its threads would.
        SerialExecutor inheriting("Mirovan.Test");
        EXPECT_EQ(nicenessOfWorkOn(inheriting), normal + kLowered);
    }).join();
}

// Work posted from the test's own thread, at normal priority, to an executor below it.
TEST(ThreadPriority, WorkPostedFromAThreadAboveTheExecutorRunsAtTheExecutorsPriority) {
    const int normal = ThreadPriority::normal().niceness();
    if (normal + 5 > 19)
        GTEST_SKIP() << "the process is already too nice to be lowered further";
    ASSERT_EQ(nicenessOfThisThread(), normal);
    SerialExecutor lowered("Mirovan.Test", ThreadPriority::ofThisThread().loweredBy(5));
    EXPECT_EQ(nicenessOfWorkOn(lowered), normal + 5);
    EXPECT_EQ(nicenessOfThisThread(), normal);
}

}  // namespace
}  // namespace mirovan
