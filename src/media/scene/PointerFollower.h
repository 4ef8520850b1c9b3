#pragma once

#include "media/scene/PointerPose.h"

namespace mirovan {

// What one recorded sample asks of the pointer. No target: the pointer is hidden.
struct PointerInput {
    std::optional<Point> target;  // stage points after the camera
    bool isPressed = false;
    bool isResting = false;
};

// Moves the pointer one frame of `dt` seconds: a spring glide toward the target, fades
// in, out and at rest, press depth and the press wobble. `trailVelocity` is the speed of
// the recent targets, which stretches the drawn pointer. Nothing when nothing shows.
std::optional<PointerPose> advancePointer(PointerMotion& motion, const PointerInput& input, Point trailVelocity,
                                          bool smoothsPointer, double dt);

// The colour that keeps a pointer of `touchColor` visible over video of luminance
// `luminance`: black or white when the two are too close, else nothing.
std::optional<RGBAColor> pointerContrast(const RGBAColor& touchColor, double luminance);

}  // namespace mirovan
