#pragma once

#include <optional>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// The last 0.1 s of pointer samples; yields a fling velocity.
struct MotionTrail {
    struct Sample {
        Point point;
        double time = 0;
    };
    std::vector<Sample> samples;

    void append(Point point, double time);
    // Points per second; zero for a trail shorter than 30 ms or slower than 200 per second.
    Point velocity() const;
};

// The second finger of a Shift pinch mirrors the first through the centre of `safe`.
struct PinchFingers {
    Rect safe;

    // The picture of `videoSize` pixels inset by 5 % of its width on every side.
    static PinchFingers within(Size videoSize);
    Point mirroredPoint(Point p) const;
};

// A wheel or trackpad scroll as the phone takes it: (horizontal, vertical) steps, the
// horizontal one turned round. A wheel's notches (`lines`) count one step each; a
// trackpad's pixels (`precise`) count a step per 64 ÷ 411 of the picture's width on
// screen (`pictureWidth`, never less than one pixel a step).
Point phoneScrollVector(Point lines, std::optional<Point> precise, double pictureWidth);

// Clamps a point into a rectangle that has positive width and height.
Point clampedInto(Rect rect, Point p);

// Counts the ticks of the last second.
struct FrameRateMeter {
    std::vector<double> timestamps;

    void tick(double now);
    int framesPerSecond(double now) const;
};

// `size` fitted (or, with `fill`, filled) into `box`, centred; zero for an empty size.
Rect aspectRect(bool fill, Size size, Rect box);

// A normalised point in video pixels; without `clamp`, points outside 0...1 give nothing.
std::optional<Point> videoPixelPoint(bool clamp, Point normalised, Size videoSize);

}  // namespace mirovan
