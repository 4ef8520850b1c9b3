#pragma once

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace mirovan::testing {

// The ids of this process's threads.
inline std::set<int> threadIds() {
    std::set<int> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(std::stoi(entry.path().filename().string()));
    return ids;
}

// The threads this process has now that it did not have in `before`, for checking that
// an object joined every thread it started: once there are none, or as they stand after
// two seconds, since a joined thread stays listed for a moment after its join returns,
// until it has finished exiting. Threads of `before` that ended meanwhile do not count.
inline std::set<int> threadsStartedSince(const std::set<int>& before) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        std::set<int> started;
        for (const int id : threadIds())
            if (!before.contains(id))
                started.insert(id);
        if (started.empty() || std::chrono::steady_clock::now() >= deadline)
            return started;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace mirovan::testing
