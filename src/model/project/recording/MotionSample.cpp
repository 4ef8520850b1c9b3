/*
 * Turns the screen changes found in a video into zoom blocks, in one pass over the samples in time
 * order. Small changes near each other in time and place gather in one open run, which becomes a
 * block when it is closed. A large change ends the run and sets the earliest start for the blocks
 * after it.
 */
#include "model/project/recording/MotionSample.h"

#include <algorithm>

namespace mirovan {

namespace {

constexpr double kLargeChange = 0.35;
constexpr double kSmallChange = 0.002;
constexpr double kSettleTime = 0.6;
constexpr double kRunGap = 1.2;
constexpr double kRunWidth = 1.0;
constexpr double kRunHeight = 0.45;
constexpr double kLargestRegion = 0.45;
constexpr double kThinSide = 0.04;
constexpr double kThinRatio = 8;
constexpr double kMotionZoomLeadIn = 0.5;
constexpr double kMotionZoomHold = 1.2;
constexpr double kTailMargin = 0.8;
constexpr double kShortestMotionZoom = 1.2;
constexpr double kZoom = 1.8;

Rect unite(const Rect& a, const Rect& b) {
    double minX = std::min(a.minX(), b.minX()), minY = std::min(a.minY(), b.minY());
    double maxX = std::max(a.maxX(), b.maxX()), maxY = std::max(a.maxY(), b.maxY());
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

// Skips regions covering over 0.45 of the screen and thin strips: 0.5 by 0.03 is passed over,
// since 0.03 is under 0.04 and 0.5 is over 8 × 0.03.
bool isPassedOver(const Rect& region) {
    double shorter = std::min(region.width(), region.height());
    double longer = std::max(region.width(), region.height());
    return region.width() * region.height() > kLargestRegion || (shorter < kThinSide && longer > kThinRatio * shorter);
}

struct Run {
    double first = 0;
    double last = 0;
    Rect rect;
};

}  // namespace

std::vector<ZoomBlock> MotionSample::zoomBlocks(std::vector<MotionSample> samples, double duration) {
    std::stable_sort(samples.begin(), samples.end(),
                     [](const MotionSample& a, const MotionSample& b) { return a.time < b.time; });
    const double tailLimit = duration - kTailMargin;
    std::vector<ZoomBlock> blocks;
    std::optional<Run> run;
    double lastLarge = 0;

    auto close = [&](double end) {
        // The lead-in must not reach back before the last large change, or the zoom would begin on
        // the previous screen. A run from 3.0 to 3.4 with nothing large before it gives a block
        // from 2.5 to 4.6. The run is dropped without a block if less than 1.2 s is left.
        double start = std::max(run->first - kMotionZoomLeadIn, lastLarge);
        if (end - start >= kShortestMotionZoom) {
            ZoomBlock block;
            block.start = start;
            block.end = end;
            block.zoom = kZoom;
            block.target = {run->rect.midX(), run->rect.midY()};
            block.transition = ZoomTransition::smooth;
            block.isManual = false;
            block.allowsCrop = false;
            block.origin = ZoomOrigin::edited;
            blocks.push_back(block);
        }
        run.reset();
    };

    for (const auto& sample : samples) {
        double t = sample.time;
        if (sample.share >= kLargeChange) {
            if (run) {
                // A run last seen at 5.0 is dropped by a large change at 5.4, but one at 5.8
                // closes it there, short of its full hold to 6.2.
                if (t - run->last > kSettleTime)
                    close(std::min({t, tailLimit, run->last + kMotionZoomHold}));
                // A run this close before a large change was the change starting: dropped.
                run.reset();
            }
            lastLarge = t;
            continue;
        }
        // Skipped samples leave the run open, though the time they take still counts towards its
        // gap.
        if (!(sample.share > kSmallChange) || !sample.region || isPassedOver(*sample.region))
            continue;
        const Rect& region = *sample.region;
        // A change that comes too late or would stretch the rectangle too far falls through,
        // closing this run and starting a new one.
        if (run && t - run->last <= kRunGap) {
            Rect grown = unite(run->rect, region);
            if (grown.width() <= kRunWidth && grown.height() <= kRunHeight) {
                run->rect = grown;
                run->last = t;
                continue;
            }
        }
        if (run)
            close(std::min(tailLimit, run->last + kMotionZoomHold));
        run = Run{t, t, region};
    }
    if (run)
        close(std::min(tailLimit, run->last + kMotionZoomHold));
    // One run's hold can reach into the next one's lead-in: a run ending at 5.0 holds until 6.2,
    // while one starting at 6.3 leads in from 5.8.
    return ZoomBlock::mergeOverlapping(blocks);
}

}  // namespace mirovan
