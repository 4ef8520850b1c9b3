/*
 * Separates real growth of a tracked box from brief spikes and collapses, and rebuilds the faulty
 * boxes. Two walks leave the anchor, one towards each end, and each compares a box with the
 * largest accepted size, the previous result and the motion of the last box that was kept
 * unchanged. Both read the original boxes and write to a shared output, in which the anchor itself
 * stays as given.
 */
#include "model/project/edit/BoxTrackRepair.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

constexpr double kLeastGrowth = 0.03;
constexpr double kGrowthShare = 0.15;
constexpr double kLookAhead = 0.5;
constexpr double kShortestProof = 0.4;
constexpr double kCollapseAcross = 0.3;
constexpr double kCollapseAlong = 0.5;
constexpr double kSnapDistance = 0.008;

double along(BoxAxis axis, Size size) { return axis == BoxAxis::width ? size.width : size.height; }

// A reference of 0.1 allows 0.03 of growth and 0.4 allows 0.06; the share takes over above 0.2.
double growthMargin(double reference) { return std::max(kLeastGrowth, kGrowthShare * reference); }

// Of the box's near edge and its far edge less the previous extent, the placement nearer
// the prediction, if it agrees within the snap distance; otherwise the previous place.
double placed(double nearEdge, double farEdge, double previousExtent, double previousPlace, double predicted) {
    // One edge of a faulty box is often still right. For a box from 0.3 to 0.6 and a previous
    // extent of 0.2 the candidates are 0.3 and 0.4; a prediction of 0.305 picks 0.3, while 0.35 is
    // too far from both and keeps the previous place.
    double fromNear = nearEdge;
    double fromFar = farEdge - previousExtent;
    double best = std::abs(fromNear - predicted) <= std::abs(fromFar - predicted) ? fromNear : fromFar;
    return std::abs(best - predicted) <= kSnapDistance ? best : previousPlace;
}

// `order` lists frame indexes starting at the anchor. Walking backward makes the time differences
// negative, which the signed velocity handles, while the look-ahead compares absolute distances.
void walk(const std::vector<Rect>& boxes, const std::vector<double>& times, const std::vector<std::size_t>& order,
          std::vector<Rect>& output) {
    if (order.size() < 2)
        return;
    const std::size_t anchor = order.front();
    Rect reference = boxes[anchor];
    double referenceTime = times[anchor];
    Size referenceSize = boxes[anchor].size;
    Point velocity{0, 0};
    Rect previous = boxes[anchor];

    for (std::size_t step = 1; step < order.size(); ++step) {
        const std::size_t i = order[step];
        const double t = times[i];
        const Rect& box = boxes[i];
        // Measured from the last unchanged box, not the previous frame, so the prediction spans a
        // whole run of repaired frames.
        const double dt = t - referenceTime;
        const Point corner = reference.origin;
        const bool growW = grewBeyond(BoxAxis::width, box.size, referenceSize);
        const bool growH = grewBeyond(BoxAxis::height, box.size, referenceSize);

        Rect result = box;
        bool realGrowth = false;
        if (growW || growH) {
            std::size_t windowEnd = step + 1;
            while (windowEnd < order.size() && std::abs(times[order[windowEnd]] - t) <= kLookAhead)
                ++windowEnd;
            // Growth too close to the end of the walk cannot be proven and is treated as a spike.
            const bool windowLongEnough =
                windowEnd > step + 1 && std::abs(times[order[windowEnd - 1]] - t) >= kShortestProof;
            if (windowLongEnough) {
                bool comesBack = false;
                for (std::size_t k = step + 1; k < windowEnd; ++k) {
                    const Size& size = boxes[order[k]].size;
                    // A single later frame back within the margin on both axes is enough to call
                    // the growth a spike.
                    if (size.width <= referenceSize.width + growthMargin(referenceSize.width) &&
                        size.height <= referenceSize.height + growthMargin(referenceSize.height))
                        comesBack = true;
                }
                realGrowth = !comesBack;
            }
            if (realGrowth) {
                // Each axis keeps its larger value, so the reference size never shrinks.
                referenceSize = {std::max(referenceSize.width, box.width()),
                                 std::max(referenceSize.height, box.height())};
            }
        }

        if (!realGrowth) {
            Rect candidate = box;
            // Besides unproven growth, the width is restored when the height falls under 0.3 of
            // the reference and the width under half of the previous one.
            if (growW || (box.height() < kCollapseAcross * referenceSize.height &&
                          box.width() < kCollapseAlong * previous.width())) {
                double x = placed(box.minX(), box.maxX(), previous.width(), previous.minX(),
                                  corner.x + velocity.x * dt);
                candidate = {{x, box.minY()}, {previous.width(), box.height()}};
            }
            result = candidate;
            // The height is judged on the candidate, so a corrected width is carried into the
            // result.
            if (growH || (candidate.width() < kCollapseAcross * referenceSize.width &&
                          candidate.height() < kCollapseAlong * previous.height())) {
                double y = placed(candidate.minY(), candidate.maxY(), previous.height(), previous.minY(),
                                  corner.y + velocity.y * dt);
                result = {{candidate.minX(), y}, {candidate.width(), previous.height()}};
            }
        }

        // Only unchanged boxes update the motion; a repaired place would otherwise feed its own
        // prediction. Equal times keep the old velocity instead of dividing by zero.
        if (result == box) {
            if (dt != 0)
                velocity = {(result.minX() - corner.x) / dt, (result.minY() - corner.y) / dt};
            reference = result;
            referenceTime = t;
        }
        output[i] = result;
        previous = result;
    }
}

}  // namespace

bool grewBeyond(BoxAxis axis, Size size, Size reference) {
    double r = along(axis, reference);
    return along(axis, size) - r > growthMargin(r);
}

std::vector<Rect> repairBoxTrack(const std::vector<Rect>& boxes, const std::vector<double>& times, long anchor) {
    std::vector<Rect> output = boxes;
    // Without a time for every box no frame can be judged.
    if (anchor < 0 || static_cast<std::size_t>(anchor) >= boxes.size() || times.size() < boxes.size())
        return output;
    const auto a = static_cast<std::size_t>(anchor);
    std::vector<std::size_t> forward, backward;
    for (std::size_t i = a; i < boxes.size(); ++i)
        forward.push_back(i);
    // The test runs before the decrement, so the unsigned index stops after 0: anchor 2 gives 2,
    // 1, 0.
    for (std::size_t i = a + 1; i-- > 0;)
        backward.push_back(i);
    walk(boxes, times, forward, output);
    walk(boxes, times, backward, output);
    return output;
}

}  // namespace mirovan
