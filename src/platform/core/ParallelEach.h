#pragma once

#include <cstddef>
#include <functional>

#include "platform/core/MainExecutor.h"

namespace mirovan {

// Runs `work(i)` for every i in [0, count): on the calling thread and on up to `helpers`
// jobs posted to `pool`, each taking the next index until none is left. The caller takes
// part, so the call finishes even when the pool is busy or the caller is one of its
// threads; a helper that starts late finds nothing left and returns at once. Returns once
// every index taken has finished. The first exception stops the taking of further
// indexes and is rethrown here.
void parallelEach(Executor& pool, std::size_t helpers, std::size_t count,
                  const std::function<void(std::size_t)>& work);

}  // namespace mirovan
