/*
 * Scans forward once, trying at each position the previous match's distance and the latest
 * position with the same four-byte hash, then jumps past whatever match it accepts.
 */
#include "platform/core/LzMatches.h"

#include <cstring>

namespace mirovan {

namespace {

constexpr int kHashBits = 16;

// `from` lies before `at`, but the two runs may overlap: in "abababab", at 2 and from 0 give
// length 6 at distance 2.
size_t matchLength(std::span<const uint8_t> data, size_t at, size_t from) {
    size_t length = 0;
    const size_t most = data.size() - at;
    while (length < most && data[at + length] == data[from + length])
        ++length;
    return length;
}

uint32_t hashAt(std::span<const uint8_t> data, size_t at) {
    uint32_t word;
    std::memcpy(&word, data.data() + at, 4);
    return (word * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

std::vector<LzMatch> findMatches(std::span<const uint8_t> data, size_t farthest) {
    std::vector<LzMatch> matches;
    std::vector<int64_t> latest(size_t{1} << kHashBits, -1);
    size_t previous = 0;
    size_t at = 0;
    while (at + 4 <= data.size()) {
        size_t bestLength = 0;
        size_t bestDistance = 0;
        // Masks repeat rows and frames at one stride, so the previous distance comes first.
        if (previous > 0 && previous <= at) {
            bestLength = matchLength(data, at, at - previous);
            bestDistance = previous;
        }
        const uint32_t hash = hashAt(data, at);
        const int64_t candidate = latest[hash];
        latest[hash] = static_cast<int64_t>(at);
        // Hash collisions do no harm, as matchLength() compares the bytes themselves.
        if (candidate >= 0 && at - static_cast<size_t>(candidate) <= farthest) {
            const size_t length = matchLength(data, at, static_cast<size_t>(candidate));
            // A new distance must gain two bytes: against 5 at the previous distance, 6 loses and
            // 7 wins.
            if (length > bestLength + 1) {
                bestLength = length;
                bestDistance = at - static_cast<size_t>(candidate);
            }
        }
        if (bestLength < 3 || (bestDistance != previous && bestLength < 4)) {
            ++at;
            continue;
        }
        matches.push_back({at, bestLength, bestDistance});
        previous = bestDistance;
        const size_t end = at + bestLength;
        // Positions inside the match are indexed too, so later matches can start there; the last
        // three bytes cannot fill a hash word.
        for (++at; at < end && at + 4 <= data.size(); ++at)
            latest[hashAt(data, at)] = static_cast<int64_t>(at);
        at = end;
    }
    return matches;
}

}  // namespace mirovan
