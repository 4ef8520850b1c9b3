/*
 * Advances a pointer by one frame, with everything that lasts between frames held in the caller's
 * motion state, so frames must be fed in time order. Position, opacity, press depth and wobble are
 * updated first, and the pose is then read from the result. The trail velocity shapes only the
 * drawn stretch and angle, never the motion itself. A separate helper picks a contrasting colour
 * from luminance alone.
 */
#include "media/scene/PointerFollower.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

// A spring of response 0.32 s and damping ratio 0.82.
constexpr double kStiffness = 385.5314219175531;
constexpr double kDamping = 32.20132469929538;
constexpr double kFadeOut = 0.35;
constexpr double kFadeIn = 0.12;
constexpr double kPressRamp = 0.15;
// A new press farther than this from the pointer jumps rather than glides.
constexpr double kJumpDistance = 24;

// The size factor falls linearly from 1 to 0.8 over the first 0.1 s, then rings back toward 1.
// Both branches give 0.8 at 0.1, so there is no jump.
double pressWobble(double e) {
    const double h = e > 0.1 ? 0.2 * std::exp(-9 * (e - 0.1)) * std::cos(14 * (e - 0.1)) : 0.2 * e / 0.1;
    return 1 - h;
}

}  // namespace

std::optional<PointerPose> advancePointer(PointerMotion& motion, const PointerInput& input, Point trailVelocity,
                                          bool smoothsPointer, double dt) {
    // A long frame counts as at most 1/30 s, since one large step would throw the spring far past
    // its target.
    const double step = dt <= 0 ? 0 : std::min(dt, 1.0 / 30);
    if (!input.target) {
        motion.opacity = std::max(0.0, motion.opacity - step / kFadeOut);
    } else {
        const Point target = *input.target;
        // A pointer that has fully faded out reappears at the new target instead of gliding from
        // its old place.
        if (!motion.position || motion.opacity == 0) {
            motion.position = target;
            motion.velocity = {};
        } else {
            const Point at = *motion.position;
            const bool newTapElsewhere =
                input.isPressed && !motion.wasPressed && std::hypot(target.x - at.x, target.y - at.y) > kJumpDistance;
            if (!smoothsPointer || newTapElsewhere) {
                motion.position = target;
                motion.velocity = {};
            } else {
                // Velocity is updated before position, and the position step uses the new
                // velocity.
                motion.velocity.x += (kStiffness * (target.x - at.x) - kDamping * motion.velocity.x) * step;
                motion.velocity.y += (kStiffness * (target.y - at.y) - kDamping * motion.velocity.y) * step;
                motion.position = Point{at.x + motion.velocity.x * step, at.y + motion.velocity.y * step};
            }
        }
        motion.opacity = input.isResting ? std::max(0.0, motion.opacity - step / kFadeOut)
                                         : std::min(1.0, motion.opacity + step / kFadeIn);
    }
    if (input.isPressed) {
        motion.pressed = std::min(1.0, motion.pressed + step / kPressRamp);
        if (!motion.wasPressed)
            motion.pressTime = 0;
    } else {
        motion.pressed = std::max(0.0, motion.pressed - step / kPressRamp);
    }
    motion.wasPressed = input.isPressed;

    double squish = 1;
    if (motion.pressTime) {
        squish = pressWobble(*motion.pressTime);
        const double next = *motion.pressTime + step;
        // The wobble runs on after a release and ends once past 1 s, when the factor is exactly 1
        // again.
        motion.pressTime = next > 1 ? std::nullopt : std::optional(next);
    }
    if (!motion.position || !(motion.opacity > 0))
        return std::nullopt;
    // Stretch reaches its cap of 0.3 at a speed of 750, as 750 / 2500 = 0.3.
    const double speed = std::hypot(trailVelocity.x, trailVelocity.y);
    return PointerPose{*motion.position,
                       motion.opacity,
                       motion.pressed,
                       std::min(0.3, speed / 2500),
                       speed > 0 ? std::atan2(trailVelocity.y, trailVelocity.x) : 0,
                       squish,
                       std::nullopt};
}

std::optional<RGBAColor> pointerContrast(const RGBAColor& touchColor, double luminance) {
    const double own = 0.2126 * touchColor.red + 0.7152 * touchColor.green + 0.0722 * touchColor.blue;
    RGBAColor colour = touchColor;
    if (std::abs(own - luminance) < 0.3)
        colour = luminance > 0.5 ? RGBAColor{0, 0, 0, 1} : RGBAColor{1, 1, 1, 1};
    if (colour == touchColor)
        return std::nullopt;
    return colour;
}

}  // namespace mirovan
