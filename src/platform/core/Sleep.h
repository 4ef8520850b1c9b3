#pragma once

#include "platform/core/Completion.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

// Suspends the awaiting task for `duration` on the main executor's clock (virtual time
// in tests, so a 2 s wait ends exactly when the test advances 2 s). Cancelling the task
// ends the wait at once with CancelledError and drops the timer.
Task<void> sleepFor(MainExecutor& main, Seconds duration);
namespace detail {
Task<void> sleepEndingOnCancel(MainExecutor& main, Seconds duration);
}
// The same wait where a cancellation only ends the wait early: steps that must run to
// their end (a swipe's moves, a search's keys) go on after it, also in a cancelled task.
inline auto sleepThroughCancel(MainExecutor& main, Seconds duration) {
    return throughCancel(detail::sleepEndingOnCancel(main, duration));
}

}  // namespace mirovan
