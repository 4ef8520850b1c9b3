#pragma once

#include "model/look/StageCamera.h"

namespace mirovan {

// One backdrop drag of the phone: it stays on the stage and snaps to the stage's centre
// lines within 6 points.
struct PhoneDrag {
    Point startCenter;
    StageSnap snap;

    static PhoneDrag startingAt(Point center) { return {center, {center, false, false}}; }

    // Recomputes the snap for the drag's translation; answers whether a centre line has
    // just engaged (one haptic tick, even when both engage at once).
    bool update(Size translation, Size phoneSize, const Rect& stage);
};

// The offset to store for a phone centred at `center`, as fractions of the stage.
Point phoneOffsetFor(Point center, const Rect& stage);

}  // namespace mirovan
