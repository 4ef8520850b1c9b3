/*
 * Holds the arithmetic of the ambient background: colour palettes that ease toward a sampled
 * target, and the opacities and picture choice for its fades. The functions keep nothing between
 * calls; what lasts lives in the caller's AmbientTrack, and the time is passed in.
 */
#include "model/stage/AmbientSteps.h"

#include <algorithm>
#include <cmath>

namespace mirovan::ambient {

std::vector<RGBAColor> mixColors(const std::vector<RGBAColor>& from, const std::vector<RGBAColor>& to, double t) {
    const std::size_t count = std::min(from.size(), to.size());
    std::vector<RGBAColor> mixed;
    mixed.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const RGBAColor& a = from[i];
        const RGBAColor& b = to[i];
        mixed.push_back({a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
                         a.blue + (b.blue - a.blue) * t, 1});
    }
    return mixed;
}

bool easeColor(AmbientTrack& track, double dt) {
    if (track.target.empty())
        return false;
    std::vector<RGBAColor> next;
    if (track.current.size() == track.target.size()) {
        // The exponential makes the result independent of the frame rate: one step of 0.45 s
        // covers about 63 % of the way, and so do two of 0.225 s. A zero or negative step moves
        // nothing.
        const double k = dt <= 0 ? 0 : 1 - std::exp(-dt / 0.45);
        next = mixColors(track.current, track.target, k);
    } else {
        // Palettes of different length cannot be paired colour by colour, so the target is taken
        // over at once.
        next = track.target;
    }
    bool moved = false;
    const std::size_t count = std::min(next.size(), track.current.size());
    for (std::size_t i = 0; i < count && !moved; ++i) {
        const RGBAColor& a = next[i];
        const RGBAColor& b = track.current[i];
        moved = std::fabs(a.red - b.red) + std::fabs(a.green - b.green) + std::fabs(a.blue - b.blue) > 0.002;
    }
    track.current = std::move(next);
    return moved;
}

std::vector<RGBAColor> fillTarget(const std::vector<RGBAColor>& grid, const RGBAColor& base, double intensity) {
    std::vector<RGBAColor> target = boostSaturation(grid);
    for (RGBAColor& c : target) {
        c = {base.red + (c.red - base.red) * intensity, base.green + (c.green - base.green) * intensity,
             base.blue + (c.blue - base.blue) * intensity, 1};
    }
    return target;
}

// An intensity of 0.2 or less gives 0, 0.6 gives 0.5 and 1 gives 1.
double strength(double intensity) { return std::clamp((intensity - 0.2) / 0.8, 0.0, 1.0); }

double roleOpacity(AmbientStyle role, AmbientStyle style, std::optional<AmbientStyle> from, double changedAt,
                   double time) {
    if (!from || *from == style)
        return role == style ? 1 : 0;
    // The factor 2 makes the fade last 0.5 s; after 0.25 s both styles stand at 0.5.
    const double x = std::clamp(2 * (time - changedAt), 0.0, 1.0);
    const double eased = x * x * (3 - 2 * x);
    return role == style ? eased : 1 - eased;
}

FadeSource fadeSource(bool hasOld, bool oldHasPrevious, double oldFade, double oldShownAt, double now) {
    if (!hasOld)
        return FadeSource::none;
    // Written so that a NaN fade counts as none too; it also keeps zero out of the division below.
    if (!(oldFade > 0) || !oldHasPrevious)
        return FadeSource::oldImage;
    return (now - oldShownAt) / oldFade >= 0.5 ? FadeSource::oldImage : FadeSource::oldPrevious;
}

}  // namespace mirovan::ambient
