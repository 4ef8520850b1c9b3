#pragma once

#include <time.h>

#include <chrono>
#include <optional>
#include <thread>

namespace mirovan::test {

// CPU time used so far by every thread of the process but the calling one, in ms.
inline double otherThreadsCPUMilliseconds() {
    timespec process{}, self{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &self);
    return (double(process.tv_sec - self.tv_sec) * 1e9 + double(process.tv_nsec - self.tv_nsec)) / 1e6;
}

// Waits (sleeping) until the other threads use less than a tenth of a core over 20 ms;
// gives how long that took, or nothing when they are still busy after `limit`.
inline std::optional<std::chrono::duration<double, std::milli>> untilOtherThreadsIdle(std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const auto window = std::chrono::steady_clock::now();
        const double before = otherThreadsCPUMilliseconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (otherThreadsCPUMilliseconds() - before < 2.0)
            return window - start;
        if (std::chrono::steady_clock::now() - start > limit)
            return std::nullopt;
    }
}

}  // namespace mirovan::test
