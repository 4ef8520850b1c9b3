/*
 * Replaces the masks of a followed object with steady rounded boxes. steadyBoxes collects the
 * boxed frames, repairs their track, and then treats the four box edges as separate time series:
 * smoothedSeries removes single outliers, and followEdge runs from the anchor towards both ends.
 * The edges are then joined into outlines and painted, and short holes are interpolated. Inside,
 * most arrays are indexed by boxed frame, and boxedFrames leads back to the real frame.
 */
#include "model/mask/SmartMaskSteadyBoxes.h"

#include <algorithm>
#include <cmath>

#include "model/mask/SmartMaskPrompt.h"
#include "model/project/edit/BoxTrackRepair.h"

namespace mirovan {

namespace {

// A distance in normalised frame units: 3 % of the frame's side.
constexpr double kTolerance = 0.03;

enum Edge { minXEdge, minYEdge, maxXEdge, maxYEdge };

double edgeOf(const Rect& r, int edge) {
    switch (edge) {
    case minXEdge: return r.minX();
    case minYEdge: return r.minY();
    case maxXEdge: return r.maxX();
    default: return r.maxY();
    }
}

// Pulls single outliers onto the robust line through their neighbours (three either side).
std::vector<EdgeSample> smoothedSeries(const std::vector<EdgeSample>& series) {
    std::vector<EdgeSample> smoothed = series;
    const size_t n = series.size();
    for (size_t j = 0; j < n; ++j) {
        const size_t lo = j >= 3 ? j - 3 : 0;
        const size_t hi = std::min(n - 1, j + 3);
        const auto window = std::span(series).subspan(lo, hi - lo + 1);
        // Near the ends the window shrinks; the first and last samples see at most four and stay
        // as they are.
        if (window.size() < 5)
            continue;
        const auto line = repeatedMedianLine(window, series[j].time);
        if (!line || std::abs(series[j].value - line->value) <= 0.02)
            continue;
        const auto onLine = std::count_if(window.begin(), window.end(), [&](const EdgeSample& s) {
            return std::abs((s.value - line->value) - (s.time - series[j].time) * line->slope) <= 0.02;
        });
        // Of seven samples five must lie on the line. The outlier itself is off it, so at most one
        // neighbour may be off too; otherwise the change may be real and stays.
        if (static_cast<size_t>(onLine) >= window.size() - 2)
            smoothed[j].value = line->value;
    }
    return smoothed;
}

void paintBox(SmartMaskFrames& out, size_t frame, const Rect& rect) {
    SmartMaskPrompt prompt;
    prompt.box = rect;
    // The pixels must already be allocated for all frames; the whole block of this one is
    // overwritten.
    const auto cells = prompt.boxMask(static_cast<int>(out.side), 255, 0);
    std::copy(cells.begin(), cells.end(), out.pixels.begin() + static_cast<std::ptrdiff_t>(frame * out.cellsPerFrame()));
}

}  // namespace

std::optional<double> medianOf(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Takes the median slope from each sample to the others, then the median of those, which a
// minority of outliers cannot pull away. For the values 0, 1, 9, 3 at times 0 to 3 the slopes are
// 1, 1, 4.5 and 1, so the line has slope 1 and ignores the 9.
std::optional<EdgeLine> repeatedMedianLine(std::span<const EdgeSample> samples, double time) {
    std::vector<double> pointSlopes;
    for (const EdgeSample& a : samples) {
        std::vector<double> slopes;
        for (const EdgeSample& b : samples) {
            // Skips the sample itself and others at the same time, which would divide by zero.
            // Without two distinct times there is no slope and no line.
            if (std::abs(b.time - a.time) > 0.000001)
                slopes.push_back((b.value - a.value) / (b.time - a.time));
        }
        if (const auto m = medianOf(std::move(slopes)))
            pointSlopes.push_back(*m);
    }
    const auto slope = medianOf(std::move(pointSlopes));
    if (!slope)
        return std::nullopt;
    std::vector<double> intercepts;
    for (const EdgeSample& s : samples)
        intercepts.push_back(s.value - (s.time - time) * *slope);
    return EdgeLine{*slope, *medianOf(std::move(intercepts)), time};
}

void rememberEdgeSample(std::vector<EdgeSample>& history, const EdgeSample& sample) {
    history.push_back(sample);
    // The absolute difference makes this work for a series that runs backwards in time as well.
    std::erase_if(history, [&](const EdgeSample& s) { return std::abs(s.time - sample.time) > 0.5; });
}

// The history must not be empty. Beyond the span the last value is held, since a slope is not
// trusted that far.
double extrapolateEdge(std::span<const EdgeSample> history, double time, double span) {
    const EdgeSample& last = history.back();
    if (std::abs(time - last.time) > span)
        return last.value;
    for (size_t k = history.size(); k-- > 0;) {
        const EdgeSample& earlier = history[k];
        // Samples closer than 0.04 would give a slope dominated by noise. With 0.45 at 0.95 and
        // 0.50 at 1.00, the value for 1.02 is 0.52.
        if (std::abs(last.time - earlier.time) >= 0.04)
            return last.value + (time - last.time) * (last.value - earlier.value) / (last.time - earlier.time);
    }
    return last.value;
}

// Accepts samples that fit the edge's motion and holds the last accepted value through the others.
// The samples may run backwards in time; `grows` tells whether a larger value enlarges the box, as
// it does for the right and bottom edges.
std::vector<FollowedEdgeValue> followEdge(std::span<const EdgeSample> samples, bool grows, double window) {
    std::vector<FollowedEdgeValue> followed;
    if (samples.empty())
        return followed;
    std::vector<EdgeSample> history{samples[0]};
    bool moving = true;
    for (size_t i = 0; i < samples.size(); ++i) {
        const EdgeSample& s = samples[i];
        const double held = history.back().value;
        bool accept = i == 0 || std::abs(s.value - held) <= kTolerance;
        if (!accept) {
            const double predicted = extrapolateEdge(history, s.time, window);
            const double step = std::max(std::abs(s.time - samples[i - 1].time), 1.0 / 120);
            // A sample fits when it is near the extrapolated value or, while the edge is moving,
            // near the previous raw sample. At 1/30 between samples the second test allows 0.03 +
            // 6/30 = 0.23.
            const bool consistent = std::abs(s.value - predicted) <= kTolerance ||
                                    (moving && std::abs(s.value - samples[i - 1].value) <= kTolerance + 6 * step);
            size_t ahead = 0, back = 0, trend = 0;
            // Looks ahead within the window to see whether the later samples return to the held
            // value or follow the trend; either wins with at least half of them.
            for (size_t k = i + 1; k < samples.size() && std::abs(samples[k].time - s.time) <= window; ++k) {
                ++ahead;
                back += std::abs(samples[k].value - held) <= kTolerance;
                trend += std::abs(samples[k].value - extrapolateEdge(history, samples[k].time, window)) <= kTolerance;
            }
            auto wins = [&](size_t count) { return count > 0 && 2 * count >= ahead; };
            if (consistent) {
                // A fitting sample is still refused when the edge soon returns to where it was
                // held.
                accept = ahead == 0 || !wins(back);
            } else if (ahead > 0 && !wins(trend) && !wins(back) && (s.value > held) != grows) {
                // A lasting jump that would shrink the box: the object is lost from here on.
                followed.resize(samples.size(), FollowedEdgeValue{0, true});
                return followed;
            }
        }
        if (accept) {
            rememberEdgeSample(history, s);
            followed.push_back({s.value, false});
            moving = true;
        } else {
            followed.push_back({held, false});
            // After a refusal the comparison with the previous raw sample is off until a sample is
            // accepted again, so a jump cannot be let in by its own second sample.
            moving = false;
        }
    }
    return followed;
}

bool edgesLookClipped(const std::array<std::vector<FollowedEdgeValue>, 4>& edges, std::span<const double> times,
                      size_t j, double cell) {
    auto valueAt = [&](int edge, size_t k) { return edges[edge][k].ended ? 0.0 : edges[edge][k].value; };
    // An edge within one cell of the frame's border counts as cut off by it.
    if (valueAt(minXEdge, j) <= cell || valueAt(minYEdge, j) <= cell || valueAt(maxXEdge, j) >= 1 - cell ||
        valueAt(maxYEdge, j) >= 1 - cell)
        return true;
    auto deviation = [&](int edge) {
        double largest = 0;
        for (size_t k = 0; k < times.size(); ++k) {
            if (std::abs(times[k] - times[j]) <= 0.05 && !edges[edge][k].ended)
                largest = std::max(largest, std::abs(edges[edge][k].value - valueAt(edge, j)));
        }
        return largest;
    };
    constexpr std::pair<int, int> kStillAndMoving[] = {
        {minXEdge, maxXEdge}, {maxXEdge, minXEdge}, {minYEdge, maxYEdge}, {maxYEdge, minYEdge}};
    return std::any_of(std::begin(kStillAndMoving), std::end(kStillAndMoving), [&](const auto& pair) {
        // An edge that stays within half a cell while the opposite one moves more than two cells,
        // within 0.05 either way, suggests that something covers the object on the still side.
        return deviation(pair.first) < 0.5 * cell && deviation(pair.second) > 2 * cell;
    });
}

SmartMaskFrames steadyBoxes(const SmartMaskFrames& frames, double gap, double anchorTime, double radiusCap) {
    const size_t count = frames.frameCount();
    std::vector<size_t> boxedFrames;
    std::vector<Rect> boxes;
    std::vector<double> boxedTimes;
    for (size_t i = 0; i < count; ++i) {
        if (const auto box = frames.boundsAt(frames.times[i])) {
            boxedFrames.push_back(i);
            boxes.push_back(*box);
            boxedTimes.push_back(frames.times[i]);
        }
    }
    const size_t n = boxes.size();
    size_t anchor = 0;
    for (size_t j = 1; j < n; ++j) {
        // On a tie the earlier boxed frame becomes the anchor.
        if (std::abs(boxedTimes[j] - anchorTime) < std::abs(boxedTimes[anchor] - anchorTime))
            anchor = j;
    }
    const auto corrected = repairBoxTrack(boxes, boxedTimes, static_cast<long>(anchor));

    std::array<std::vector<FollowedEdgeValue>, 4> edges;
    for (int edge = minXEdge; edge <= maxYEdge; ++edge) {
        std::vector<EdgeSample> series;
        for (size_t j = 0; j < n; ++j)
            series.push_back({boxedTimes[j], edgeOf(corrected[j], edge)});
        series = smoothedSeries(series);
        const bool grows = edge == maxXEdge || edge == maxYEdge;
        edges[edge].resize(n);
        if (n == 0)
            continue;
        const auto forward = followEdge(std::span(series).subspan(anchor), grows, gap);
        // The reversed series starts with the anchor itself and ends with the first boxed frame.
        // With the anchor at 3, backward[1] belongs to boxed frame 2.
        std::vector<EdgeSample> towardsStart(series.rend() - static_cast<std::ptrdiff_t>(anchor + 1), series.rend());
        const auto backward = followEdge(towardsStart, grows, gap);
        for (size_t j = 0; j < n; ++j)
            edges[edge][j] = j < anchor ? backward[anchor - j] : forward[j - anchor];
    }

    SmartMaskFrames result;
    result.times = frames.times;
    result.side = frames.side;
    result.pixels.assign(count * frames.cellsPerFrame(), 0);
    result.outlines.assign(count, std::nullopt);
    result.regions.assign(count, Rect{{0, 0}, {1, 1}});
    const double cell = 1.0 / static_cast<double>(frames.side);
    for (size_t j = 0; j < n; ++j) {
        // Once one edge has ended the object counts as lost, and the frame stays empty.
        if (std::any_of(edges.begin(), edges.end(), [&](const auto& edge) { return edge[j].ended; }))
            continue;
        const double minX = edges[minXEdge][j].value, minY = edges[minYEdge][j].value;
        const Rect rect{{minX, minY}, {edges[maxXEdge][j].value - minX, edges[maxYEdge][j].value - minY}};
        if (!(rect.width() > 0 && rect.height() > 0))
            continue;
        // A cut-off box gets square corners. Otherwise the radius is the cap, or half the width if
        // that is less: 0.05 for a box 0.1 wide with a cap of 0.08.
        const double radius =
            edgesLookClipped(edges, boxedTimes, j, cell) ? 0 : std::min(rect.width() * 0.5, radiusCap);
        result.outlines[boxedFrames[j]] = SmartMaskOutline{rect, radius};
        paintBox(result, boxedFrames[j], rect);
    }

    // Short holes between boxed frames take boxes interpolated between their ends.
    std::vector<size_t> outlined;
    // Collected before any hole is filled, so an interpolated box does not serve as an end for
    // another hole.
    for (size_t i = 0; i < count; ++i) {
        if (result.outlines[i])
            outlined.push_back(i);
    }
    for (size_t k = 1; k < outlined.size(); ++k) {
        const size_t p = outlined[k - 1], q = outlined[k];
        const double span = frames.times[q] - frames.times[p];
        // Neighbouring frames have nothing between them, longer holes stay empty, and a span of
        // zero would divide by zero below.
        if (q - p < 2 || span > gap || !(span > 0))
            continue;
        const SmartMaskOutline from = *result.outlines[p];
        const SmartMaskOutline to = *result.outlines[q];
        for (size_t f = p + 1; f < q; ++f) {
            // Weighted by time, not by frame number: between 1.0 and 1.2 a frame at 1.05 gets u =
            // 0.25. The radius is not blended but taken from the earlier end.
            const double u = (frames.times[f] - frames.times[p]) / span;
            auto lerp = [&](double a, double b) { return a + (b - a) * u; };
            const Rect rect{{lerp(from.rect.minX(), to.rect.minX()), lerp(from.rect.minY(), to.rect.minY())},
                            {lerp(from.rect.width(), to.rect.width()), lerp(from.rect.height(), to.rect.height())}};
            result.outlines[f] = SmartMaskOutline{rect, from.radius};
            paintBox(result, f, rect);
        }
    }
    return result;
}

}  // namespace mirovan
