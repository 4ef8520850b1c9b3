#pragma once

#include <vector>

namespace mirovan {

// One blurred silhouette under the phone, in stage points.
struct PhoneShadowPass {
    double opacity = 0;
    double radius = 0;
    double offsetY = 0;

    friend bool operator==(const PhoneShadowPass&, const PhoneShadowPass&) = default;
};

// The phone's shadow: a soft drop shadow, and a tight contact shadow under drawn frames.
struct PhoneShadow {
    double intensity = 0;
    bool hasContactShadow = true;

    // The passes in drawing order; none at zero intensity.
    std::vector<PhoneShadowPass> passes() const;

    friend bool operator==(const PhoneShadow&, const PhoneShadow&) = default;
};

}  // namespace mirovan
