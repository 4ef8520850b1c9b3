#pragma once

#include <optional>
#include <vector>

#include "editor/timeline/TimelineMap.h"

namespace mirovan {

// One change of a block drag in a lane of timed blocks: where the block goes and what it
// snapped to. Block times and candidates are recording seconds; the pointer moves in
// edited time.
struct BlockDrag {
    enum class Edge { start, end, body };

    static constexpr double kSnapPoints = 8;

    struct Result {
        double start = 0;
        double end = 0;
        bool isMove = false;
        std::optional<double> snapOutput;  // edited time of the snap, for the guide
    };

    // The block began at s0…e0 and the pointer has moved `dx` points at `pointsPerSecond`.
    // Without `snaps` only a candidate at exactly the proposed time snaps. The 8-point
    // tolerance is turned into recording seconds with the speed of the slice under the
    // dragged edge, so it stays 8 points on screen inside a sped-up slice.
    static Result step(Edge edge, double s0, double e0, double dx, double pointsPerSecond, const TimelineMap& map,
                       const std::vector<double>& candidates, bool snaps);
};

}  // namespace mirovan
