#pragma once

#include <array>

#include "welcome/art/MovingParts.h"
#include "welcome/art/WelcomeMotion.h"

class QPainter;

namespace mirovan {

struct WelcomeTheme;

// The present page's picture: a faint desktop window, the mode switch with "Float on
// Desktop" chosen, a floating phone with a camera bubble, and the hold-to-zoom gesture
// in a 4.5-second loop (the Z cap goes down, a lens opens over the phone, closes after
// the key rises).
struct WelcomePresentArt {
    static constexpr double kLoopSeconds = 4.5;
    static constexpr std::array<Keyframe, 6> kZoomTrack{{{0, 0}, {0.12, 0}, {0.24, 1}, {0.72, 1}, {0.86, 0}, {1, 0}}};
    static constexpr std::array<Keyframe, 6> kPressTrack{
        {{0, 0}, {0.10, 0}, {0.14, 1.5}, {0.74, 1.5}, {0.80, 0}, {1, 0}}};

    static void paint(QPainter& painter, const WelcomeTheme& theme, double t);
    // What moves at `t`.
    static MovingParts parts(double t);
};

}  // namespace mirovan
