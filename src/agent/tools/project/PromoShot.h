#pragma once

#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// One camera position of a planned zoom: the part of the stage shown (fractions of the
// stage) from `start` to `end`, seconds of the recording.
struct PromoShot {
    double start = 0;
    double end = 0;
    Rect viewport;

    // The square viewport that shows `region` (stage fractions) with a 10 % margin, so
    // that between 58 % and 70 % of the screen's height stays visible (`screenShare` is
    // the screen's height over the stage's) and the zoom is at most `mostZoom`.
    static Rect viewportFor(const Rect& region, double screenShare, double mostZoom);
    // Neighbours with exactly the same viewport become one shot.
    static std::vector<PromoShot> mergeRepeats(const std::vector<PromoShot>& shots);
    // The zooms' shot lists in time order, each ending 0.8 s before the next begins where
    // that leaves its last shot 0.5 s, without shots left empty.
    static std::vector<PromoShot> timeline(std::vector<std::vector<PromoShot>> lists);

    friend bool operator==(const PromoShot&, const PromoShot&) = default;
};

}  // namespace mirovan
