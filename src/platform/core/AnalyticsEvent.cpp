/*
 * Picks the first bucket whose upper bound lies above the duration, so exactly 15 seconds gives
 * "15-30s".
 */
#include "platform/core/AnalyticsEvent.h"

namespace mirovan {

std::string bucketDuration(double seconds) {
    if (seconds < 5)
        return "under 5s";
    if (seconds < 15)
        return "5-15s";
    if (seconds < 30)
        return "15-30s";
    if (seconds < 60)
        return "30-60s";
    if (seconds < 180)
        return "1-3m";
    return "over 3m";
}

}  // namespace mirovan
