/*
 * Lists the ruler's ticks by walking whole multiples of the tick step from the left edge until the
 * clip or the width ends.
 */
#include "editor/timeline/RulerTicks.h"

#include <algorithm>
#include <cmath>

#include "model/mask/MaskTrack.h"

namespace mirovan {

std::vector<RulerTick> rulerTicks(double duration, const TimelineScale& scale, double offset, double width) {
    const double pps = scale.pointsPerSecond;
    const double step = rulerTickStep(pps);
    const double major = rulerMajorStep(pps);
    std::vector<RulerTick> ticks;
    if (!(pps > 0) || !(step > 0))
        return ticks;
    // Starts at the tick on or just left of the edge, so a label that reaches into view is still
    // drawn. With offset 110, inset 10, 20 points per second and a step of 2 s, k starts at 2, at
    // x -20.
    for (double k = std::max(0.0, std::floor((offset - scale.inset) / pps / step));; k += 1) {
        const double t = k * step;
        // The tolerance keeps a tick that rounding puts barely past the end.
        if (t > duration + 0.0001)
            break;
        const double x = pps * t + scale.inset - offset;
        if (x > width)
            break;
        const double ratio = t / major;
        const bool isMajor = std::abs(ratio - std::round(ratio)) < 0.001;
        ticks.push_back({x, t, isMajor, isMajor ? formatTimeLabel(t, major) : std::string()});
    }
    return ticks;
}

}  // namespace mirovan
