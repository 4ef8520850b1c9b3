#pragma once

#include <optional>

#include "model/look/RGBAColor.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// One pointer or finger as drawn in one frame. `center` is in stage points after the
// camera (top-left origin).
struct PointerPose {
    Point center;
    double opacity = 1;
    double pressed = 0;
    double stretch = 0;  // elongation along the direction of travel, 0…0.3
    double angle = 0;  // direction of travel in radians
    double squish = 1;  // the press wobble's size factor
    std::optional<RGBAColor> contrast;  // black or white over a screen of the touch colour

    friend bool operator==(const PointerPose&, const PointerPose&) = default;
};

// What the pointer follower carries from one rendered frame to the next.
struct PointerMotion {
    std::optional<Point> position;
    Point velocity;
    double opacity = 0;
    double pressed = 0;
    bool wasPressed = false;
    std::optional<double> pressTime;  // seconds since the current press began

    friend bool operator==(const PointerMotion&, const PointerMotion&) = default;
};

}  // namespace mirovan
