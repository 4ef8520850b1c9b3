/*
 * Covers short gaps in a followed mask by reusing the cells of the followed frames at either end.
 * All boxes are measured first, bridgeTarget then picks the frame that ends each gap, and the
 * frames between get a source frame and a shifted region. Cells are copied only at the end, from
 * the unchanged input, so one bridged gap never feeds another.
 */
#include "model/mask/SmartMaskGapBridging.h"

#include <algorithm>

namespace mirovan {

namespace {

bool similarSize(const Rect& a, const Rect& b) {
    return std::min(a.width(), b.width()) >= 0.9 * std::max(a.width(), b.width()) &&
           std::min(a.height(), b.height()) >= 0.9 * std::max(a.height(), b.height());
}

}  // namespace

std::optional<size_t> bridgeTarget(std::span<const std::optional<Rect>> boxes, std::span<const double> times, size_t k,
                                   const Rect& box) {
    const size_t count = times.size();
    std::optional<size_t> similar;
    for (size_t j = k + 1; j < count && times[j] - times[k] <= 0.2; ++j) {
        if (boxes[j] && similarSize(box, *boxes[j])) {
            similar = j;
            break;
        }
    }
    // The frames in between need not be empty: boxes of another size may lie there, and returning
    // j lets the caller replace them too. A similar box at k + 1 leaves nothing to fill.
    if (similar && *similar > k + 1) {
        const size_t j = *similar;
        const Size reach{std::max(box.width(), boxes[j]->width()), std::max(box.height(), boxes[j]->height())};
        bool bigger = false;
        bool slightlyBigger = false;
        for (size_t m = k + 1; m < j; ++m) {
            if (!boxes[m] || (boxes[m]->width() <= reach.width && boxes[m]->height() <= reach.height))
                continue;
            bigger = true;
            slightlyBigger |= boxes[m]->width() <= 1.33 * reach.width && boxes[m]->height() <= 1.33 * reach.height;
        }
        // Larger boxes block the bridge unless fewer than four frames lie between and none of the
        // larger boxes stays within 1.33 times the reach. With k = 10 and j = 13, a box 1.5 times
        // as wide is bridged over, one 1.2 times as wide is not.
        if (!bigger || (j - (k + 1) < 4 && !slightlyBigger))
            return j;
    }
    if (k + 1 < count && !boxes[k + 1]) {
        for (size_t f = k + 2; f < count; ++f) {
            // The first boxed frame settles it, whatever its size. With frames 0.05 s apart and k
            // = 0, a box at frame 3 ends a gap of 0.10 s and is taken; one at frame 5 makes it
            // 0.20 s and is refused.
            if (boxes[f])
                return times[f] - times[k + 1] <= 0.15 ? std::optional(f) : std::nullopt;
        }
    }
    return std::nullopt;
}

SmartMaskFrames bridgingGaps(const SmartMaskFrames& frames) {
    const size_t count = frames.frameCount();
    std::vector<std::optional<Rect>> boxes(count);
    std::vector<size_t> source(count);
    std::vector<Rect> regions(count);
    for (size_t i = 0; i < count; ++i) {
        boxes[i] = frames.boundsAt(frames.times[i]);
        source[i] = i;
        regions[i] = frames.regionOf(i);
    }
    for (size_t k = 0; k < count;) {
        const auto target = boxes[k] ? bridgeTarget(boxes, frames.times, k, *boxes[k]) : std::nullopt;
        if (!target || *target == k + 1) {
            ++k;
            continue;
        }
        const size_t f = *target;
        // The floor keeps the division below defined when both frames carry the same time.
        const double span = std::max(frames.times[f] - frames.times[k], 0.0001);
        for (size_t l = k + 1; l < f; ++l) {
            const double u = (frames.times[l] - frames.times[k]) / span;
            const size_t s = u < 0.5 ? k : f;
            source[l] = s;
            const double expectedX = boxes[k]->midX() + (boxes[f]->midX() - boxes[k]->midX()) * u;
            const double expectedY = boxes[k]->midY() + (boxes[f]->midY() - boxes[k]->midY()) * u;
            const Rect& shown = frames.regionOf(s);
            // The cells stay as they are and their region moves. If the box centre goes from x =
            // 0.4 to 0.6, a frame a quarter of the way expects 0.45, so it shows frame k's cells
            // with the region moved by 0.05.
            regions[l] = Rect{{shown.minX() + expectedX - boxes[s]->midX(), shown.minY() + expectedY - boxes[s]->midY()},
                              shown.size};
        }
        // Goes on from the frame that ended the gap, so it can also start the next one.
        k = f;
    }
    SmartMaskFrames result;
    result.times = frames.times;
    result.side = frames.side;
    result.outlines = frames.outlines;
    result.regions = std::move(regions);
    result.pixels.reserve(frames.pixels.size());
    for (size_t i = 0; i < count; ++i) {
        const auto cells = frames.cellsOf(source[i]);
        result.pixels.insert(result.pixels.end(), cells.begin(), cells.end());
    }
    return result;
}

}  // namespace mirovan
