#include "platform/core/SharedHelpers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/ThreadPool.h"

namespace mirovan {

Executor& helpersAtThisThreadsPriority() {
    // Enough for the widest split (a frame in four bands beside its caller) on most
    // machines; idle threads cost nothing.
    static const std::size_t kHelpers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 3, 8);
    // Never destroyed: work may be split until the very end of the program.
    static auto* pools = new std::map<int, std::unique_ptr<ThreadPool>>;
    static std::mutex mutex;
    const ThreadPriority priority = ThreadPriority::ofThisThread();
    std::lock_guard lock(mutex);
    std::unique_ptr<ThreadPool>& pool = (*pools)[priority.stepsBelowNormal()];
    if (!pool)
        pool = std::make_unique<ThreadPool>(kHelpers, "Mirovan.Helper", priority);
    return *pool;
}

}  // namespace mirovan
