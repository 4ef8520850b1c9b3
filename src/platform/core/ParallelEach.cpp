/*
 * Shares out indexes from one counter under a mutex, with the caller and the posted helpers
 * running the same loop. The caller then waits until no index is running, which also keeps `work`
 * alive for as long as a helper can use it.
 */
#include "platform/core/ParallelEach.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace mirovan {
namespace {

// Shared with the helper jobs, which may outlive the call: they only reach `work`
// after taking an index, and no index is handed out once the call has returned.
struct Taking {
    std::mutex mutex;
    std::condition_variable idle;
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t count = 0;
    std::size_t next = 0;
    std::size_t running = 0;
    std::exception_ptr failure;

    std::optional<std::size_t> take() {
        std::lock_guard lock(mutex);
        if (failure || next >= count)
            return std::nullopt;
        // Counted under the same lock that hands out the index, so the waiting caller cannot see
        // zero while an index has been taken but not started.
        ++running;
        return next++;
    }

    void finish(std::exception_ptr error) {
        std::lock_guard lock(mutex);
        if (error && !failure)
            failure = error;
        if (--running == 0)
            idle.notify_all();
    }

    void takeUntilDone() {
        while (const std::optional<std::size_t> index = take()) {
            std::exception_ptr error;
            try {
                (*work)(*index);
            } catch (...) {
                // Nothing may escape before finish() is called, or `running` would never return to
                // zero and the caller would wait forever.
                error = std::current_exception();
            }
            finish(error);
        }
    }
};

}  // namespace

void parallelEach(Executor& pool, std::size_t helpers, std::size_t count,
                  const std::function<void(std::size_t)>& work) {
    auto taking = std::make_shared<Taking>();
    taking->work = &work;
    taking->count = count;
    // The caller takes a share itself, so 4 indexes need at most 3 helpers; the test for zero
    // keeps `count - 1` from wrapping.
    const std::size_t posted = std::min(helpers, count > 0 ? count - 1 : 0);
    for (std::size_t i = 0; i < posted; ++i)
        pool.post([taking] { taking->takeUntilDone(); });
    taking->takeUntilDone();

    std::unique_lock lock(taking->mutex);
    taking->idle.wait(lock, [&] { return taking->running == 0; });
    if (taking->failure)
        std::rethrow_exception(taking->failure);
}

}  // namespace mirovan
