/*
 * Measures rounded-rectangle outlines on masks rendered at the size of the recording's decoded
 * frames. The main pass streams the frames once, fits each mask strictly, and sets aside the
 * bitmaps whose fit is missing or leaves the picture; a second pass then slides an outline of the
 * largest fit's size over those and accepts it only on a good overlap. Outlines are indexed like
 * the mask's frames, and a frame that no decoded picture matches keeps an empty one. The corner
 * radius estimate is separate and decodes a short stretch around each of a few nearby frames.
 */
#include "analysis/smartmask/SmartMaskOutlinePass.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "analysis/smartmask/AnalysisFrames.h"
#include "media/scene/SmartMaskShape.h"
#include "model/mask/SmartMaskFrameEdits.h"
#include "model/mask/SmartMaskOutline.h"

namespace mirovan {

namespace {

// Times must differ by less than this for a decoded picture and a mask frame to be taken as the
// same frame.
constexpr double kSameFrame = 0.002;

// A missing outline counts as not inside, so a failed fit and one that leaves the picture take the
// same path. Edges exactly at 0 or 1 are still inside.
bool insideUnitSquare(const std::optional<SmartMaskOutline>& outline) {
    return outline && outline->rect.minX() >= 0 && outline->rect.minY() >= 0 && outline->rect.maxX() <= 1 &&
           outline->rect.maxY() <= 1;
}

// A frame bitmap kept for the second fitting as alternating runs of outside and inside
// pixels, row after row: a few kilobytes where the bitmap takes a megabyte.
class RunLengthBitmap {
public:
    // The first run is always outside pixels, so a bitmap that begins inside starts with a run of
    // 0: bytes 0 0 200 200 0 give 2, 2, 1, and 200 200 0 give 0, 2, 1. Only the side of the 128
    // threshold is kept, not the byte itself.
    explicit RunLengthBitmap(const FrameBitmap& bitmap) : m_width(bitmap.width), m_height(bitmap.height) {
        bool on = false;
        uint32_t run = 0;
        for (uint8_t byte : bitmap.bytes) {
            if ((byte >= 128) != on) {
                m_runs.push_back(run);
                on = !on;
                run = 0;
            }
            ++run;
        }
        // The last run has no change of side after it to push it, so it is added here.
        m_runs.push_back(run);
        m_runs.shrink_to_fit();
    }
    // Replays the runs, flipping sides after each; inside pixels come back as 255 and outside ones
    // as 0. The runs must add up to width times height at most, or the fill would pass the end.
    FrameBitmap decoded() const {
        FrameBitmap bitmap{std::vector<uint8_t>(size_t(m_width) * size_t(m_height), 0), m_width, m_height};
        size_t at = 0;
        bool on = false;
        for (uint32_t run : m_runs) {
            if (on)
                std::fill_n(bitmap.bytes.begin() + std::ptrdiff_t(at), run, uint8_t{255});
            at += run;
            on = !on;
        }
        return bitmap;
    }

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_runs;
};

// The left (or top) edge of a candidate of the model's size along one axis, in pixels.
double candidateEdge(int low, int high, int extent, double modelSize, double modelMin,
                     std::optional<double> nearMin) {
    // `low` and `high` are the first and last inside pixels, both inclusive. Within one pixel of a
    // border the mask counts as cut off there, and its edge on that side is not the object's. At
    // extent 1000, model size 0.3 and pixels 0 to 199, the far edge decides: 199 - 300 = -101, so
    // the candidate hangs over the border.
    const double size = modelSize * extent;
    const bool touchesLow = low <= 1, touchesHigh = high >= extent - 1;
    if (touchesLow && !touchesHigh)
        return high - size;
    if (low >= 2 && touchesHigh)
        return low;
    // Cut off on both sides, neither edge can be trusted, so the model's own position is used.
    if (touchesLow && touchesHigh)
        return modelMin * extent;
    if (!nearMin)
        return (low + high - size) / 2;
    // The visible part is clearly shorter than the model, so one edge is kept, whichever puts the
    // candidate closer to the neighbour's position. With size 300, pixels 400 to 599 and a target
    // of 310, keeping the low edge is 90 off and keeping the high one (599 - 300 = 299) only 11,
    // so 299 is returned.
    if (size * 0.95 > high - low) {
        const double target = *nearMin * extent;
        return std::abs(low - target) <= std::abs(high - size - target) ? low : high - size;
    }
    return (low + high - size) / 2;
}

}  // namespace

SmartMaskFrames fitFrameOutlines(const SmartMaskFrames& frames, const ProjectContent& content,
                                 std::optional<double> anchorTime, const std::function<void(double)>& progress,
                                 std::stop_token stop) {
    if (frames.times.empty())
        return frames;
    const double t0 = frames.times.front(), tN = frames.times.back();
    const SmartMaskFrames tidied = rebuildShapes(frames, false);
    SmartMaskOutline::Sequence outlines(frames.frameCount());
    std::map<size_t, SmartMaskOutline> relaxed;
    std::map<size_t, RunLengthBitmap> kept;
    int nonEmpty = 0;

    // The margins keep rounding in the times from losing the first or last frame.
    SmartMaskFrameStream stream(content, t0 - 0.001, tN + 0.001, {true, std::nullopt});
    while (auto frame = stream.next(stop)) {
        auto index = tidied.frameIndex(frame->time);
        if (!index || std::abs(tidied.times[*index] - frame->time) >= kSameFrame)
            continue;
        const size_t n = *index;
        FrameBitmap bitmap = renderSmartMaskAtFrameSize(tidied, n, frame->image);
        outlines[n] = SmartMaskOutline::fromMask(bitmap.bytes, bitmap.width, bitmap.height, false);
        // The first pass fills the whole range; halfway through it reports 0.925. The lower bound
        // on the divisor covers a mask of a single frame, whose span is 0.
        if (progress)
            progress(0.85 + 0.15 * std::min(1.0, (frame->time - t0) / std::max(0.001, tN - t0)));
        if (std::any_of(bitmap.bytes.begin(), bitmap.bytes.end(), [](uint8_t b) { return b >= 128; }))
            ++nonEmpty;
        if (insideUnitSquare(outlines[n]))
            continue;
        // The lenient fit is tried only where the strict one found nothing. It waits in `relaxed`
        // until the whole recording has been seen, because merging depends on the final counts.
        if (!outlines[n]) {
            auto lenient = SmartMaskOutline::fromMask(bitmap.bytes, bitmap.width, bitmap.height, true);
            if (insideUnitSquare(lenient))
                relaxed.emplace(n, *lenient);
        }
        // Kept even when a lenient fit exists, as that fit may end up not being merged.
        kept.insert_or_assign(n, RunLengthBitmap(bitmap));
    }

    const auto fitted = std::count_if(outlines.begin(), outlines.end(),
                                      [](const std::optional<SmartMaskOutline>& o) { return o.has_value(); });
    // Strict fits that leave the picture count as fitted here. With 9 frames holding an object, 5
    // fits are enough (10 >= 9) and 4 are not (8 < 9). The first test rules out a mask with no
    // object, where 0 >= 0 would hold.
    const bool merged = nonEmpty >= 1 && 2 * fitted >= nonEmpty;
    if (merged)
        for (const auto& [n, outline] : relaxed)
            outlines[n] = outline;

    if (auto model = SmartMaskOutline::largestInside(outlines)) {
        // When too few frames fitted for a merge, a candidate has to overlap more closely to be
        // accepted.
        const double threshold = merged ? 0.9 : 0.97;
        for (const auto& [d, runs] : kept) {
            if (insideUnitSquare(outlines[d]))
                continue;
            // Nearest by frame index, not by time; on a tie the earlier frame wins. Candidates
            // accepted earlier in this loop can serve as neighbours too. The casts to signed keep
            // the difference from wrapping.
            std::optional<size_t> near;
            for (size_t i = 0; i < outlines.size(); ++i)
                if (insideUnitSquare(outlines[i]) &&
                    (!near || std::llabs(int64_t(i) - int64_t(d)) < std::llabs(int64_t(*near) - int64_t(d))))
                    near = i;
            FrameBitmap bitmap = runs.decoded();
            auto box = SmartMaskOutline::trimmedBounds(bitmap.bytes, bitmap.width, bitmap.height);
            if (!box)
                continue;
            std::optional<double> nearX, nearY;
            if (near)
                nearX = outlines[*near]->rect.minX(), nearY = outlines[*near]->rect.minY();
            // The box's far edges are exclusive; the edges compared are the last pixels.
            double left = candidateEdge(box->x0, box->x1 - 1, bitmap.width, model->rect.width(), model->rect.minX(), nearX);
            double top = candidateEdge(box->y0, box->y1 - 1, bitmap.height, model->rect.height(), model->rect.minY(), nearY);
            // Only the position is new; size and radius are the model's, turned back into
            // fractions of the frame.
            SmartMaskOutline candidate{Rect{{left / bitmap.width, top / bitmap.height}, model->rect.size}, model->radius};
            double score = SmartMaskOutline::overlapScore(bitmap.bytes, bitmap.width, bitmap.height, candidate);
            double current = outlines[d] ? SmartMaskOutline::overlapScore(bitmap.bytes, bitmap.width, bitmap.height,
                                                                           *outlines[d])
                                         : 0;
            // An outline that is already there is replaced only by a strictly better score, so a
            // tie keeps it.
            if (score >= threshold && score > current)
                outlines[d] = candidate;
        }
    }
    if (merged) {
        std::optional<size_t> anchor = anchorTime ? tidied.frameIndex(*anchorTime) : std::nullopt;
        outlines = SmartMaskOutline::sizeNormalized(outlines, anchor);
    }
    SmartMaskFrames result = tidied;
    result.outlines = std::move(outlines);
    // The regions are the input's own, not the tidied copy's.
    result.regions = frames.regions;
    return result;
}

double estimateOutlineCornerRadius(const SmartMaskFrames& frames, const ProjectContent& content, double time,
                                   std::stop_token stop) {
    auto n = frames.frameIndex(time);
    if (!n)
        return 0;
    std::vector<size_t> candidates;
    for (size_t i = 0; i < frames.frameCount(); ++i)
        if (i != *n && frames.boundsAt(frames.times[i]))
            candidates.push_back(i);
    // Being stable, the sort leaves the earlier of two equally distant frames first.
    std::stable_sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
        return std::abs(frames.times[a] - time) < std::abs(frames.times[b] - time);
    });
    const SmartMaskFrames tidied = rebuildShapes(frames, false);
    std::vector<double> radii;
    for (size_t k = 0; k < std::min<size_t>(3, candidates.size()); ++k) {
        const size_t index = candidates[k];
        const double t = tidied.times[index];
        SmartMaskFrameStream stream(content, t - 0.001, t + 0.05, {true, std::nullopt});
        double radius = 0;  // also when no decoded frame lies at its time
        while (auto frame = stream.next(stop)) {
            if (std::abs(frame->time - t) >= kSameFrame)
                continue;
            FrameBitmap bitmap = renderSmartMaskAtFrameSize(tidied, index, frame->image);
            if (auto outline = SmartMaskOutline::fromMask(bitmap.bytes, bitmap.width, bitmap.height, false)) {
                // The outline is in fractions of the frame while the radius is measured in pixels,
                // so it is scaled up first and the result divided by the width.
                Rect pixels{{outline->rect.minX() * bitmap.width, outline->rect.minY() * bitmap.height},
                            {outline->rect.width() * bitmap.width, outline->rect.height() * bitmap.height}};
                radius = estimateCornerRadius(bitmap.bytes, bitmap.width, bitmap.height, pixels) / bitmap.width;
            }
            break;
        }
        // A frame that could not be measured still counts, with 0: radii 0, 0.02 and 0.03 give
        // 0.02, but two failures out of three give 0. With two radii the larger is the one taken.
        radii.push_back(radius);
    }
    if (radii.empty())
        return 0;
    std::sort(radii.begin(), radii.end());
    return radii[radii.size() / 2];
}

}  // namespace mirovan
