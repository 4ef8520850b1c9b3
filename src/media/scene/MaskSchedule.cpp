/*
 * Works out which masks apply at a moment, where each one sits and how strongly it shows.
 * scheduledMasks filters the regions by time, then takes the strength from maskPresence and the
 * rectangle from maskRectAt, shrinking the latter for the grow transition. The ramp helpers are
 * shared, so growth and presence move in step.
 */
#include "media/scene/MaskSchedule.h"

#include <algorithm>

namespace mirovan {

namespace {

double transitionRamp(const MaskRegion& region) { return std::min(0.3, (region.end - region.start) / 3); }

double smoothstepIn(const MaskRegion& region, double t, double ramp) {
    // The nearer end of the region decides, so one formula eases both in and out. With a ramp of
    // 0.3, being 0.075 seconds from an end gives e = 0.25 and a result of about 0.156.
    const double e = std::clamp(std::min(region.end - t, t - region.start) / ramp, 0.0, 1.0);
    return e * e * (3 - 2 * e);
}

Rect scaledAboutCenter(const Rect& r, double g) {
    const Size size{r.width() * g, r.height() * g};
    return {{r.midX() - size.width / 2, r.midY() - size.height / 2}, size};
}

}  // namespace

// The track must be sorted by ascending time. Outside its span the first or last rectangle holds,
// which also settles a track of one key.
Rect maskRectAt(const MaskRegion& region, double t) {
    const auto& keys = region.track;
    if (keys.empty())
        return region.rect;
    if (t <= keys.front().time)
        return keys.front().rect;
    if (t >= keys.back().time)
        return keys.back().rect;
    std::size_t lo = 0;
    std::size_t hi = keys.size() - 1;
    // Throughout the search t is at or after keys[lo] and before keys[hi]; the early returns
    // establish this for the two ends.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        (t >= keys[mid].time ? lo : hi) = mid;
    }
    const double span = keys[hi].time - keys[lo].time;
    const double f = span > 0 ? (t - keys[lo].time) / span : 0;
    const Rect& a = keys[lo].rect;
    const Rect& b = keys[hi].rect;
    const auto mix = [f](double from, double to) { return from + f * (to - from); };
    return {{mix(a.minX(), b.minX()), mix(a.minY(), b.minY())},
            {mix(a.width(), b.width()), mix(a.height(), b.height())}};
}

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
        // The end is exclusive, so of two regions meeting at 5 seconds only the later one applies
        // at 5.
        if (!(region.start <= t && t < region.end) || region.id == excluded)
            continue;
        const double presence = maskPresence(region, t);
        if (!(presence > 0))
            continue;
        // Tracked rectangles follow frameTime, while visibility and ramps follow t.
        Rect rect = maskRectAt(region, region.track.empty() ? t : frameTime);
        if (region.transition == MaskTransition::grow) {
            const double ramp = transitionRamp(region);
            // Growth runs from 0.4 of the size to all of it; an eased value of 0.5 gives 0.7.
            rect = scaledAboutCenter(rect, ramp > 0 ? 0.6 * smoothstepIn(region, t, ramp) + 0.4 : 1);
        }
        scheduled.push_back({region, rect, presence});
    }
    // Highlights move behind all other masks in the list, with the order inside both groups
    // preserved.
    std::stable_partition(scheduled.begin(), scheduled.end(),
                          [](const ScheduledMask& m) { return m.region.style != MaskStyle::highlight; });
    return scheduled;
}

}  // namespace mirovan
