#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>

namespace mirovan::testing {

// Threads of this process, for checking that an object joined every thread it started.
inline std::size_t threadCount() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                                  std::filesystem::directory_iterator()));
}

}  // namespace mirovan::testing
