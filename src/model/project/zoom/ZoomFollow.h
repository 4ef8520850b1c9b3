#pragma once

#include <optional>
#include <vector>

#include "model/project/recording/LiveSample.h"
#include "model/project/zoom/ZoomBlock.h"

namespace mirovan {

// The path along which a zoom that was not framed by hand trails the recorded pointer:
// steps of target, built once per block and never stored.
struct ZoomFollow {
    struct Keyframe {
        double time = 0;
        Point target;
        friend bool operator==(const Keyframe&, const Keyframe&) = default;
    };

    std::vector<Keyframe> keyframes;  // ascending; the first is the block's start and target

    static ZoomFollow fromSamples(const ZoomBlock& block, const std::vector<LiveSample>& samples);
    // The target holding at `time`; nothing only without keyframes.
    std::optional<Point> target(double time) const;

    friend bool operator==(const ZoomFollow&, const ZoomFollow&) = default;
};

}  // namespace mirovan
