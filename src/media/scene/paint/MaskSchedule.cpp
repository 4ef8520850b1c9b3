/*
 * Builds the draw list for one moment: regions outside their time span, excluded or at zero
 * presence drop out, and the rest get a rectangle and a presence. Fade and growth share one ramp,
 * so a growing region reaches full size and full presence together.
 */
#include "media/scene/paint/MaskSchedule.h"

#include "model/mask/MaskTrack.h"

#include <algorithm>

namespace mirovan {

namespace {

// A third of the length at most, so the ramps never meet: a 0.6 s region takes 0.2 s each way.
double transitionRamp(const MaskRegion& region) { return std::min(0.3, (region.end - region.start) / 3); }

double smoothstepIn(const MaskRegion& region, double t, double ramp) {
    // The nearer end decides, so one curve serves both; `ramp` must be above zero.
    const double e = std::clamp(std::min(region.end - t, t - region.start) / ramp, 0.0, 1.0);
    return e * e * (3 - 2 * e);
}

Rect scaledAboutCenter(const Rect& r, double g) {
    const Size size{r.width() * g, r.height() * g};
    return {{r.midX() - size.width / 2, r.midY() - size.height / 2}, size};
}

}  // namespace

Rect maskRectAt(const MaskRegion& region, double t) { return MaskTrack::rectAt(region, t); }

double maskPresence(const MaskRegion& region, double t) {
    if (region.transition == MaskTransition::none)
        return 1;
    const double ramp = transitionRamp(region);
    return ramp > 0 ? smoothstepIn(region, t, ramp) : 1;
}

std::vector<ScheduledMask> scheduledMasks(const std::vector<MaskRegion>& masks, double t, double frameTime,
                                          const std::optional<Uuid>& excluded) {
    std::vector<ScheduledMask> scheduled;
    for (const MaskRegion& region : masks) {
        // The end is exclusive, so back-to-back regions don't both draw at their shared moment.
        if (!(region.start <= t && t < region.end) || region.id == excluded)
            continue;
        const double presence = maskPresence(region, t);
        if (!(presence > 0))
            continue;
        Rect rect = maskRectAt(region, region.track.empty() ? t : frameTime);
        if (region.transition == MaskTransition::grow) {
            const double ramp = transitionRamp(region);
            // Halfway up the ramp the smoothstep is 0.5, giving 0.7 of full size.
            rect = scaledAboutCenter(rect, ramp > 0 ? 0.6 * smoothstepIn(region, t, ramp) + 0.4 : 1);
        }
        scheduled.push_back({region, rect, presence});
    }
    std::stable_partition(scheduled.begin(), scheduled.end(),
                          [](const ScheduledMask& m) { return m.region.style != MaskStyle::highlight; });
    return scheduled;
}

}  // namespace mirovan
