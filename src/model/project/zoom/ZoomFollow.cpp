/*
 * Derives a stepwise camera target that trails the pointer through a block, then looks it up by
 * time. Samples must ascend in time, as the keyframes keep their order.
 */
#include "model/project/zoom/ZoomFollow.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

ZoomFollow ZoomFollow::fromSamples(const ZoomBlock& block, const std::vector<LiveSample>& samples) {
    // The pointer moves freely within this distance, per axis; beyond it the target is dragged
    // along. At zoom 2 it is 0.15, so a pointer at 0.8 pulls 0.5 to 0.65.
    const double leash = 0.3 / std::max(1.0, block.zoom);
    ZoomFollow follow{{{block.start, block.target}}};
    Point current = block.target;
    auto trail = [&](double pointer, double& coordinate) {
        if (std::fabs(pointer - coordinate) > leash)
            coordinate = std::clamp(pointer > coordinate ? pointer - leash : pointer + leash, 0.0, 1.0);
    };
    for (const auto& sample : samples) {
        if (!(sample.time > block.start && sample.time < block.end) || !sample.pointer)
            continue;
        Point p = *sample.pointer;
        if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1)
            continue;
        trail(p.x, current.x);
        trail(p.y, current.y);
        Point last = follow.keyframes.back().target;
        // Measured from the last stored keyframe, so tiny moves add up instead of being lost.
        if (std::hypot(current.x - last.x, current.y - last.y) >= 0.004)
            follow.keyframes.push_back({sample.time, current});
    }
    return follow;
}

std::optional<Point> ZoomFollow::target(double time) const {
    if (keyframes.empty())
        return std::nullopt;
    for (auto it = keyframes.rbegin(); it != keyframes.rend(); ++it)
        if (it->time <= time)
            return it->target;
    return keyframes.front().target;
}

}  // namespace mirovan
