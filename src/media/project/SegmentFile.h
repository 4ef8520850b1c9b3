#pragma once

#include <cstddef>
#include "platform/core/ConfinedPath.h"
#include <optional>
#include <vector>

namespace mirovan {

// One recorded movie file with the stretch of recording time it covers: a video
// segment of a project whose file name has been resolved inside the bundle.
struct SegmentFile {
    ConfinedPath path;
    double start = 0;  // recording seconds of the file's time zero
    double end = 0;
    int width = 0;  // pixel size of its video
    int height = 0;
};

// The segment showing at recording time t: the last one that starts at or before t, or
// the first when t precedes them all; none for an empty list.
std::optional<size_t> segmentIndexAt(const std::vector<SegmentFile>& segments, double time);

}  // namespace mirovan
