#pragma once

#include "model/look/RGBAColor.h"

namespace mirovan {

// A colour as hue, saturation and brightness, each 0…1 (hue 0 and 1 are both red), in
// sRGB. Kept as the colour picker's working colour so that the hue survives while the
// saturation or brightness is 0.
struct HSBColor {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;

    // The standard RGB-to-HSV conversion of the colour's red, green and blue (clamped to
    // 0…1); alpha plays no part.
    static HSBColor of(const RGBAColor& color);
    // Opaque.
    RGBAColor rgba() const;

    friend bool operator==(const HSBColor&, const HSBColor&) = default;
};

}  // namespace mirovan
