#pragma once

#include <optional>

#include <QImage>

#include "model/look/LookEnums.h"
#include "model/look/RGBAColor.h"

namespace mirovan {

// How the pointer circle and the tap ripple of one touch style look.
struct TouchStyleMetrics {
    double hoverScale = 0;
    double hoverFill = 0;
    double pressedScale = 0;
    double pressedFill = 0;
    double strokeWidth = 0;
    double strokeOpacity = 0;
    double blur = 0;
    // How far a tap's ripple grows beyond the pressed size.
    double rippleScale = 1;

    static TouchStyleMetrics of(TouchStyle style);
};

// The pointer drawn normally and pressed, in one colour.
struct PointerSprites {
    QImage normal;
    QImage pressed;
};

// The pointer circle of `diameter` points in `colour`, under a soft black shadow, padded
// by half the diameter plus 12 points on every side and drawn at `scale` pixels per
// point, so that the sprite's centre is the pointer's centre.
QImage renderPointerSprite(TouchStyle style, const RGBAColor& colour, bool pressed, double diameter, double scale);
PointerSprites renderPointerSprites(TouchStyle style, const RGBAColor& colour, double diameter, double scale);

}  // namespace mirovan
