/*
 * Works out scales, lane choices, heights and scroll positions from its arguments, keeping no
 * state of its own. fitScale() gives the points per second at zoom 1, and the scroll and reveal
 * calculations multiply that figure by a zoom. Only anchoredScroll() changes an argument: it
 * clears the viewport's pending start.
 */
#include "editor/timeline/TimelineLayout.h"

#include <algorithm>
#include <cmath>

namespace mirovan::TimelineLayout {

FitScale fitScale(double width, double outputDuration, std::optional<double> laidOutDuration, double zoom) {
    double duration = outputDuration;
    if (laidOutDuration && *laidOutDuration >= duration)
        duration = *laidOutDuration;
    // Written as a negation so that NaN is replaced as well as zero and negative durations.
    if (!(duration > 0.1))
        duration = 0.1;
    const double fit = std::max(1.0, width - 2 * TimelineScale::kInset) / duration;
    return {{fit * zoom, TimelineScale::kInset}, fit};
}

std::vector<TimelineLane> visibleLanes(const std::vector<TimelineLane>& order, const LaneContent& content) {
    // A lane missing from the order gets the position past the end, so it ranks behind the lanes
    // that are listed.
    auto position = [&](TimelineLane lane) { return std::find(order.begin(), order.end(), lane) - order.begin(); };
    const TimelineLane firstAudio =
        position(TimelineLane::phone) < position(TimelineLane::mic) ? TimelineLane::phone : TimelineLane::mic;
    std::vector<TimelineLane> shown;
    for (TimelineLane lane : order) {
        bool visible = true;
        switch (lane) {
        case TimelineLane::mic:
            // With neither sound present and phone placed first, this is false and the phone case
            // is true, leaving one empty audio lane. With phone sound only, mic stays hidden even
            // when placed first.
            visible = content.hasVoice || (firstAudio == TimelineLane::mic && !content.hasPhone);
            break;
        case TimelineLane::phone:
            visible = content.hasPhone || (!content.hasVoice && firstAudio == TimelineLane::phone);
            break;
        case TimelineLane::captions: visible = content.hasCaptions; break;
        case TimelineLane::camera: visible = content.hasWebcamSegments || content.hasTakes; break;
        case TimelineLane::takes: visible = content.hasTakes; break;
        default: break;
        }
        if (visible)
            shown.push_back(lane);
    }
    return shown;
}

double maskLaneHeight(std::size_t maskCount, bool collapsed) {
    if (maskCount == 0)
        return 40;
    return collapsed ? 24 : 24 + 30 * static_cast<double>(maskCount);
}

double fitHeight(std::size_t sourceCount, const LaneContent& content, double maskHeight) {
    const double audio = sourceCount > 0 ? static_cast<double>(sourceCount) * 38 + 32 + 6 : 64;
    const double captions = content.hasCaptions ? 46 : 0;
    const double camera = content.hasWebcamSegments || content.hasTakes ? 46 : 0;
    const double takes = content.hasTakes ? 46 : 0;
    // 40 is what maskLaneHeight() gives without masks, so such a project adds nothing here. Two
    // sources, captions and three expanded masks give 114 + 46 + 114 - 40 = 234.
    return audio + captions + camera + takes + maskHeight - 40;
}

double pinchZoom(double startZoom, double magnification) {
    // The power damps the pinch: doubling from zoom 4 gives about 6.96, not 8.
    return std::clamp(startZoom * std::pow(magnification, 0.8), kMinZoom, kMaxZoom);
}

std::optional<double> anchoredScroll(TimelineViewport& viewport, double oldZoom, double newZoom, double playhead) {
    // Returning before the exchange below leaves a pending start in place for the first call that
    // has a width.
    if (!(viewport.visibleWidth > 0))
        return std::nullopt;
    const double fit = viewport.fitPointsPerSecond;
    const double newPPS = newZoom * fit;
    const double inset = TimelineScale::kInset;
    double target = 0;
    if (auto start = std::exchange(viewport.pendingStart, std::nullopt)) {
        target = newPPS * *start + inset - 24;
    } else {
        const double oldPPS = oldZoom * fit;
        double anchor = playhead * oldPPS + inset;
        if (anchor < viewport.visibleMinX || anchor > viewport.visibleMaxX())
            anchor = viewport.visibleMinX + viewport.visibleWidth / 2;
        // At fit 10, going from zoom 1 to 2 with the playhead at 30 s moves the anchor by 300, so
        // a view starting at 100 scrolls to 400.
        const double newAnchor = newPPS * ((anchor - inset) / oldPPS) + inset;
        target = viewport.visibleMinX + (newAnchor - anchor);
    }
    return std::max(0.0, target);
}

Reveal reveal(double lower, double upper, double fitPointsPerSecond, double visibleWidth) {
    const double span = upper - lower;
    // A range from 10 to 14 is padded to 5 seconds and starts at 9.5; an empty range still gets
    // 0.25 seconds.
    const double padded = std::max(0.2, span) * 1.25;
    const double zoom = std::clamp(std::max(1.0, visibleWidth - 24) / (fitPointsPerSecond * padded), kMinZoom, kMaxZoom);
    return {zoom, std::max(0.0, lower - (padded - span) / 2)};
}

}  // namespace mirovan::TimelineLayout
