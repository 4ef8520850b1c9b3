#pragma once

#include "model/look/CameraSpring.h"

namespace mirovan {

// A value that springs from where it stood to a new target, as view animations do; a
// retarget sets off from the value shown at that moment. Times in seconds.
struct SpringGlide {
    double from = 0, to = 0, start = 0;
    double response = 0.3, damping = 1;

    double at(double now) const { return from + (to - from) * springProgress(now - start, response, damping); }
    // With `animates` false the value is at `target` at once.
    void retarget(double target, double now, bool animates) {
        if (target == to)
            return;
        from = animates ? at(now) : target;
        to = target;
        start = now;
    }
    // Springs count as arrived this long after they set off.
    bool isMoving(double now) const { return from != to && now < start + 4 * response; }
};

}  // namespace mirovan
