/*
 * Converts between RGB and hue, saturation and brightness, all from 0 to 1, clamping what comes
 * in. Alpha is dropped one way and set to 1 on the way back.
 */
#include "ui/HSBColor.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

HSBColor HSBColor::of(const RGBAColor& color) {
    const double r = std::clamp(color.red, 0.0, 1.0);
    const double g = std::clamp(color.green, 0.0, 1.0);
    const double b = std::clamp(color.blue, 0.0, 1.0);
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double range = high - low;
    // Greys keep hue 0, and black also gets saturation 0, which avoids a division by zero.
    HSBColor hsb{0, high > 0 ? range / high : 0, high};
    if (range > 0) {
        double sixths = 0;
        // Adding 6 before the remainder keeps reds that lean to blue positive: -0.5 becomes 5.5, a
        // hue of about 0.917.
        if (high == r)
            sixths = std::fmod((g - b) / range + 6, 6);
        else if (high == g)
            sixths = (b - r) / range + 2;
        else
            sixths = (r - g) / range + 4;
        hsb.hue = sixths / 6;
    }
    return hsb;
}

RGBAColor HSBColor::rgba() const {
    const double h = std::clamp(hue, 0.0, 1.0) * 6;
    const double s = std::clamp(saturation, 0.0, 1.0);
    const double v = std::clamp(brightness, 0.0, 1.0);
    // Hue 1 gives h = 6; capped to sector 5 with f = 1, q equals p and the result is the same red
    // as for hue 0.
    const int sector = std::min(int(std::floor(h)), 5);
    const double f = h - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

}  // namespace mirovan
