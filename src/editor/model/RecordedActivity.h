#pragma once

#include <vector>

#include "media/project/ProjectContent.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/recording/TapEvent.h"

namespace mirovan {

// What the recording's log says the user did, read once when the editor opens: the taps
// and the idle stretches between activity.
struct RecordedActivity {
    std::vector<TapEvent> taps;
    std::vector<LiveSamples::TimeRange> idleRanges;

    static RecordedActivity of(const ProjectContent& content);
};

}  // namespace mirovan
