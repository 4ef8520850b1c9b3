#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mirovan {

// A repeat found by the LZ match finder: `length` bytes at `at` equal those `distance`
// bytes earlier.
struct LzMatch {
    size_t at = 0;
    size_t length = 0;
    size_t distance = 0;
};

// Greedy matches of at least four bytes (three when they repeat the previous distance,
// which costs least), no farther back than `farthest`, in order and not overlapping.
std::vector<LzMatch> findMatches(std::span<const uint8_t> data, size_t farthest);

}  // namespace mirovan
