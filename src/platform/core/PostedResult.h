#pragma once

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/MainExecutor.h"

namespace mirovan {

// Posts `work` to `executor`; the future holds what it returns or throws.
template <class Work>
std::future<std::invoke_result_t<Work&>> postForResult(Executor& executor, Work work) {
    using Result = std::invoke_result_t<Work&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    executor.post([task] { (*task)(); });
    return result;
}

}  // namespace mirovan
