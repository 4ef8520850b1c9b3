#pragma once

#include <string>
#include <vector>

#include "editor/timeline/TimelineScale.h"

namespace mirovan {

// One tick of the time ruler, in the ruler's own x (content x − scroll offset).
struct RulerTick {
    double x = 0;
    double time = 0;
    bool isMajor = false;
    std::string label;  // major ticks only
};

// The ticks from the visible left edge to `width`, none past `duration`.
std::vector<RulerTick> rulerTicks(double duration, const TimelineScale& scale, double offset, double width);

}  // namespace mirovan
