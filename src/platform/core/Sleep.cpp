#include "platform/core/Sleep.h"

namespace mirovan {

Task<void> sleepFor(MainExecutor& main, Seconds duration) {
    if (!main.isMainThread())
        co_await resumeOn(main);  // timers belong to the main thread
    Completion<void> elapsed;
    struct TimerGuard {
        DelayedCall call;
        ~TimerGuard() { call.cancel(); }  // unwinds on the main thread, where timers live
    } timer{main.postAfter(duration, [elapsed]() mutable { elapsed.setValue(); })};
    co_await elapsed.wait();
}

Task<void> detail::sleepEndingOnCancel(MainExecutor& main, Seconds duration) {
    try {
        co_await sleepFor(main, duration);
    } catch (const CancelledError&) {
    }
}

}  // namespace mirovan
