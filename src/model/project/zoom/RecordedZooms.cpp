/*
 * Condenses a log of live camera samples into zoom blocks, one stage at a time. fromSamples cuts
 * the log into zoomed stretches; for each, fromZoomedRun keeps the samples where the camera held
 * still, joins similar holds, drops short ones and takes medians of the rest. The samples must be
 * in ascending time, since nothing here sorts them. No state outlives a call.
 */
#include "model/project/zoom/RecordedZooms.h"

#include <algorithm>
#include <cmath>

namespace mirovan::RecordedZooms {

namespace {

// Lower than kSteadyZoom, so a zoomed run also takes in samples from the way into and out of a
// hold.
constexpr double kZoomedAbove = 1.05;
constexpr double kSteadyZoom = 1.15;
// Speeds are measured against a sample about this many seconds older, not the direct neighbour, so
// that jitter is not divided by a tiny interval.
constexpr double kReferenceAge = 0.1;
constexpr double kZoomRate = 0.5;
constexpr double kFocusRate = 0.25;
constexpr double kSimilarZoom = 0.1;
constexpr double kSimilarFocus = 0.06;
constexpr double kShortestHold = 0.25;
constexpr double kLowestZoom = 1.2;
constexpr double kHighestZoom = 3.0;

double medianZoom(const std::vector<LiveSample>& samples) {
    std::vector<double> zooms;
    zooms.reserve(samples.size());
    for (const auto& sample : samples)
        zooms.push_back(sample.zoom);
    return upperMedian(std::move(zooms));
}

}  // namespace

// Takes its own copy because nth_element reorders the values. An even count picks the higher of
// the two middle ones: 1, 2, 3, 4 give 3, an element of the input rather than an average.
double upperMedian(std::vector<double> values) {
    if (values.empty())
        return 0.5;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Each axis has its own median, so the point may pair an x and a y from different samples.
Point medianFocus(const std::vector<LiveSample>& samples) {
    std::vector<double> xs, ys;
    xs.reserve(samples.size());
    ys.reserve(samples.size());
    for (const auto& sample : samples) {
        xs.push_back(sample.focus.x);
        ys.push_back(sample.focus.y);
    }
    return {upperMedian(std::move(xs)), upperMedian(std::move(ys))};
}

std::vector<IndexRange> zoomedRuns(const std::vector<LiveSample>& samples) {
    std::vector<IndexRange> runs;
    bool inRun = false;
    std::size_t first = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        bool zoomed = samples[i].zoom > kZoomedAbove;
        if (zoomed && !inRun) {
            inRun = true;
            first = i;
        }
        if (!zoomed && inRun) {
            runs.push_back({first, i});
            inRun = false;
        }
    }
    // A run still open at the end of the log gets end == samples.size(), which is how fromSamples
    // recognises that the zoom lasted to the end.
    if (inRun)
        runs.push_back({first, samples.size()});
    return runs;
}

std::vector<std::vector<LiveSample>> steadyRuns(const std::vector<LiveSample>& run) {
    std::vector<std::vector<LiveSample>> runs;
    std::vector<LiveSample> current;
    std::size_t reference = 0;
    for (const auto& sample : run) {
        // Moves on to the latest sample at least 0.1 s older than this one. It never steps back,
        // so the whole pass stays linear, but this relies on ascending times. After a sudden move,
        // samples count as unsteady until the reference has passed the move too.
        while (reference + 1 < run.size() && run[reference + 1].time <= sample.time - kReferenceAge)
            ++reference;
        const LiveSample& ref = run[reference];
        // The first samples have no reference that old, hence the floor. A zoom change of 0.04
        // within 0.02 s then counts as 0.4 a second, not 2, and passes as steady.
        double dt = std::max(kReferenceAge, sample.time - ref.time);
        double focusMove = std::max(std::abs(sample.focus.x - ref.focus.x), std::abs(sample.focus.y - ref.focus.y));
        bool steady = sample.zoom >= kSteadyZoom && std::abs(sample.zoom - ref.zoom) / dt <= kZoomRate &&
                      focusMove / dt <= kFocusRate;
        if (steady) {
            current.push_back(sample);
        } else if (!current.empty()) {
            runs.push_back(std::move(current));
            // A moved-from vector has unspecified contents; clearing makes it usable for the next
            // run.
            current.clear();
        }
    }
    if (!current.empty())
        runs.push_back(std::move(current));
    return runs;
}

std::vector<std::vector<LiveSample>> mergeSimilarRuns(const std::vector<std::vector<LiveSample>>& runs) {
    std::vector<std::vector<LiveSample>> merged;
    for (const auto& run : runs) {
        if (!merged.empty()) {
            auto& last = merged.back();
            // The medians cover everything joined to `last` so far, so a new run is compared with
            // the whole merged hold, not just its latest part.
            Point a = medianFocus(last), b = medianFocus(run);
            if (std::abs(medianZoom(last) - medianZoom(run)) <= kSimilarZoom && std::abs(a.x - b.x) <= kSimilarFocus &&
                std::abs(a.y - b.y) <= kSimilarFocus) {
                last.insert(last.end(), run.begin(), run.end());
                continue;
            }
        }
        merged.push_back(run);
    }
    return merged;
}

std::optional<ZoomBlock> fromZoomedRun(const std::vector<LiveSample>& run, const PhonePlacement& placement,
                                       bool reachesEnd, double duration) {
    if (run.empty())
        return std::nullopt;
    std::vector<LiveSample> kept;
    // Merging comes before the length test, so two brief holds split by a jerk can pass together.
    // The length runs from first to last sample and includes the gap between them.
    for (const auto& merged : mergeSimilarRuns(steadyRuns(run)))
        if (merged.back().time - merged.front().time >= kShortestHold)
            kept.insert(kept.end(), merged.begin(), merged.end());
    if (kept.empty())
        return std::nullopt;

    Point focus = medianFocus(kept);
    const Size& stage = placement.stage;
    const Rect& phone = placement.phone;
    ZoomBlock block;
    // The start includes the way into the zoom, whereas the end is the last held sample, leaving
    // out the way back.
    block.start = run.front().time;
    block.end = reachesEnd ? duration : kept.back().time;
    // A hold counts as steady from 1.15 but is stored as at least 1.2, so one at 1.17 becomes 1.2.
    block.zoom = std::clamp(medianZoom(kept), kLowestZoom, kHighestZoom);
    // A placement without a phone area would give an endless target that no document
    // can store; aim at the screen's centre then.
    auto onPhone = [](double value) { return std::isfinite(value) ? value : 0.5; };
    // From a fraction of the stage to a fraction of the phone. With a stage 1000 wide and a phone
    // 200 wide at 400, focus 0.5 gives (500 - 400) / 200 = 0.5, and focus 0.3 gives -0.5: a focus
    // beside the phone is kept, not clamped.
    block.target = {onPhone((focus.x * stage.width - phone.minX()) / phone.width()),
                    onPhone((focus.y * stage.height - phone.minY()) / phone.height())};
    block.transition = ZoomTransition::smooth;
    // Makes ZoomBlock::cameraRect centre on this target instead of handing it to leanFocus.
    block.isManual = true;
    block.allowsCrop = false;
    block.origin = ZoomOrigin::edited;
    return block;
}

std::vector<ZoomBlock> fromSamples(const std::vector<LiveSample>& samples, const PhonePlacement& placement,
                                   double duration) {
    std::vector<ZoomBlock> blocks;
    for (const auto& range : zoomedRuns(samples)) {
        std::vector<LiveSample> run(samples.begin() + static_cast<std::ptrdiff_t>(range.first),
                                    samples.begin() + static_cast<std::ptrdiff_t>(range.end));
        if (auto block = fromZoomedRun(run, placement, range.end == samples.size(), duration))
            blocks.push_back(*block);
    }
    return blocks;
}

}  // namespace mirovan::RecordedZooms
