/*
 * Scans the whole list, so where segments overlap the last entry in list order that has started
 * wins.
 */
#include "media/project/SegmentFile.h"

namespace mirovan {

std::optional<size_t> segmentIndexAt(const std::vector<SegmentFile>& segments, double time) {
    if (segments.empty())
        return std::nullopt;
    size_t chosen = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].start <= time)
            chosen = i;
    }
    return chosen;
}

}  // namespace mirovan
