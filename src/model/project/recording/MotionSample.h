#pragma once

#include <optional>
#include <vector>

#include "model/project/zoom/ZoomBlock.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// How much of a video's screen changed between two frames sampled 0.2 s apart, and where.
// Made and used only while a video is imported; never stored.
struct MotionSample {
    double time = 0;              // video seconds of the newer frame
    double share = 0;             // 0…1 of the compared grid cells that changed
    std::optional<Rect> region;   // bounding box of the changed cells, normalised, y from the top

    // Zoom blocks onto runs of small nearby changes; changes of a large share of the
    // screen end runs and are never zoomed onto. In time order, none overlapping, each at
    // zoom 1.8 aimed at its run's centre with origin `edited`.
    static std::vector<ZoomBlock> zoomBlocks(std::vector<MotionSample> samples, double duration);

    friend bool operator==(const MotionSample&, const MotionSample&) = default;
};

}  // namespace mirovan
