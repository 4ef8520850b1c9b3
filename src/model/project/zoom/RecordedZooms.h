#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/project/recording/LiveSample.h"
#include "model/project/recording/PhonePlacement.h"
#include "model/project/zoom/ZoomBlock.h"

namespace mirovan {

// Turning the zooms made live on the stage during a recording into zoom blocks.
namespace RecordedZooms {

struct IndexRange {
    std::size_t first = 0;
    std::size_t end = 0;  // one past the last sample
    friend bool operator==(const IndexRange&, const IndexRange&) = default;
};

// The maximal runs of consecutive samples zoomed above 1.05.
std::vector<IndexRange> zoomedRuns(const std::vector<LiveSample>& samples);
// The runs of samples of one zoomed run where the camera held still: zoom at least 1.15,
// changing by at most 0.5 a second, focus moving by at most 0.25 a second on each axis.
std::vector<std::vector<LiveSample>> steadyRuns(const std::vector<LiveSample>& run);
// Joins neighbouring runs whose median zooms differ by at most 0.1 and whose median
// focus points lie within 0.06 on both axes.
std::vector<std::vector<LiveSample>> mergeSimilarRuns(const std::vector<std::vector<LiveSample>>& runs);
// The upper median of the focus x values and of the focus y values.
Point medianFocus(const std::vector<LiveSample>& samples);
// The element at index count / 2 of the sorted values; 0.5 for none.
double upperMedian(std::vector<double> values);

// One block for a zoomed run, or nothing when no steady stretch of at least 0.25 s is in
// it. `reachesEnd` says the run lasts to the log's last sample; the block then ends at
// `duration`.
std::optional<ZoomBlock> fromZoomedRun(const std::vector<LiveSample>& run, const PhonePlacement& placement,
                                       bool reachesEnd, double duration);
// At most one manual block per zoomed run, in time order, with origin `edited`; callers
// mark them recorded.
std::vector<ZoomBlock> fromSamples(const std::vector<LiveSample>& samples, const PhonePlacement& placement,
                                   double duration);

}  // namespace RecordedZooms

}  // namespace mirovan
