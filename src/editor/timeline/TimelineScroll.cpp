/*
 * Snaps the drawing window to half-width steps, so that small scrolls return an equal window.
 */
#include "editor/timeline/TimelineScroll.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

XRange TimelineScroll::windowFor(double visibleMinX, double visibleWidth) {
    const double width = std::max(256.0, visibleWidth);
    const double half = width / 2;
    // From 1000 at width 800: floor(2.5) × 400 − 400 = 400, so the window is 400…2400 around the
    // visible 1000…1800.
    const double start = std::max(0.0, std::floor(visibleMinX / half) * half - half);
    return {start, start + 3 * half + width};
}

}  // namespace mirovan
