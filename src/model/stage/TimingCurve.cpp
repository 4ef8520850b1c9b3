#include "model/stage/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

// One coordinate of the curve at parameter s, its end points being 0 and 1.
double coordinate(double a, double b, double s) {
    const double r = 1 - s;
    return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}

double slope(double a, double b, double s) {
    const double r = 1 - s;
    return 3 * r * r * a + 6 * r * s * (b - a) + 3 * s * s * (1 - b);
}

}  // namespace

double TimingCurve::progress(double time) const {
    const double x = std::clamp(time, 0.0, 1.0);
    if (x == 0 || x == 1)
        return x;
    // The parameter whose x is `time`: Newton steps, then halving where they stall.
    double s = x;
    for (int i = 0; i < 8; ++i) {
        const double error = coordinate(x1, x2, s) - x;
        if (std::abs(error) < 1e-7)
            return coordinate(y1, y2, s);
        const double d = slope(x1, x2, s);
        if (std::abs(d) < 1e-6)
            break;
        s = std::clamp(s - error / d, 0.0, 1.0);
    }
    double low = 0, high = 1;
    s = x;
    for (int i = 0; i < 40; ++i) {
        if (coordinate(x1, x2, s) < x)
            low = s;
        else
            high = s;
        s = (low + high) / 2;
    }
    return coordinate(y1, y2, s);
}

}  // namespace mirovan
