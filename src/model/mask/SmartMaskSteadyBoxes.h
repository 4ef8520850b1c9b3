#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "model/mask/SmartMaskFrames.h"

namespace mirovan {

// Replaces a followed record's object masks with one steady rounded box per frame: the
// four edges of the mask's box are smoothed, followed from the anchor frame both ways
// (holding brief glitches, ending where the object is lost), given a corner radius of at
// most `radiusCap` (0 where the object looks cut off) and painted; holes of at most `gap`
// seconds between boxed frames are interpolated.
SmartMaskFrames steadyBoxes(const SmartMaskFrames& frames, double gap, double anchorTime, double radiusCap);

// The pieces of the edge following, exposed for their own tests.

struct EdgeSample {
    double time = 0;
    double value = 0;
    friend bool operator==(const EdgeSample&, const EdgeSample&) = default;
};

struct FollowedEdgeValue {
    double value = 0;  // 0 once ended
    bool ended = false;
    friend bool operator==(const FollowedEdgeValue&, const FollowedEdgeValue&) = default;
};

struct EdgeLine {
    double slope = 0;
    double value = 0;  // at `time`
    double time = 0;
};

std::optional<double> medianOf(std::vector<double> values);
// Siegel's repeated-median line through the samples, evaluated at `time`.
std::optional<EdgeLine> repeatedMedianLine(std::span<const EdgeSample> samples, double time);
// Appends the sample and forgets entries more than half a second from it.
void rememberEdgeSample(std::vector<EdgeSample>& history, const EdgeSample& sample);
// The history's recent motion carried on to `time`; its last value beyond `span` seconds.
double extrapolateEdge(std::span<const EdgeSample> history, double time, double span);
// Follows one edge through samples running away from the anchor's. `grows` is true for
// the edges that move outward as their value increases (maxX, maxY).
std::vector<FollowedEdgeValue> followEdge(std::span<const EdgeSample> samples, bool grows, double window);
// Whether the box at position j (edges minX, minY, maxX, maxY) touches the frame border or
// has one edge still while the opposite one moves: an object cut off by something.
bool edgesLookClipped(const std::array<std::vector<FollowedEdgeValue>, 4>& edges, std::span<const double> times,
                      size_t j, double cell);

}  // namespace mirovan
