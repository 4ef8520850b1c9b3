/*
 * Estimates a follow's time left from its average pace so far and puts it into words.
 */
#include "editor/model/MaskTrackingText.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

std::string remainingTimeText(const MaskTracking& tracking, double now) {
    const double progress = tracking.progress;
    if (!(progress >= 0.04))
        return "Estimating time\u2026";
    // With a quarter done after 10 s, 0.75 * 10 / 0.25 gives 30 s left.
    const double remaining = std::max(1.0, (1 - progress) * (now - tracking.started) / progress);
    if (remaining < 60)
        return "About " + std::to_string(static_cast<long long>(std::ceil(remaining))) + " s left";
    return "About " + std::to_string(static_cast<long long>(std::ceil(remaining / 60))) + " min left";
}

}  // namespace mirovan
