#include "model/phone/PointerGeometry.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

void MotionTrail::append(Point point, double time) {
    samples.push_back({point, time});
    std::erase_if(samples, [time](const Sample& s) { return time - s.time > 0.1; });
}

Point MotionTrail::velocity() const {
    if (samples.empty())
        return {};
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    const double span = last.time - first.time;
    if (!(span >= 0.03))
        return {};
    const Point v{(last.point.x - first.point.x) / span, (last.point.y - first.point.y) / span};
    if (std::hypot(v.x, v.y) < 200)
        return {};
    return v;
}

Point clampedInto(Rect rect, Point p) {
    if (rect.isEmpty())
        return p;
    return {std::clamp(p.x, rect.minX(), rect.maxX()), std::clamp(p.y, rect.minY(), rect.maxY())};
}

PinchFingers PinchFingers::within(Size videoSize) {
    const double inset = 0.05 * videoSize.width;
    return {{{inset, inset}, {videoSize.width - 2 * inset, videoSize.height - 2 * inset}}};
}

Point phoneScrollVector(Point lines, std::optional<Point> precise, double pictureWidth) {
    if (!precise)
        return {-lines.x, lines.y};
    const double divisor = std::max(1.0, pictureWidth * 64.0 / 411.0);
    return {-precise->x / divisor, precise->y / divisor};
}

Point PinchFingers::mirroredPoint(Point p) const {
    p = clampedInto(safe, p);
    const Point q{2 * safe.midX() - p.x, 2 * safe.midY() - p.y};
    return clampedInto(safe, q);
}

void FrameRateMeter::tick(double now) {
    timestamps.push_back(now);
    std::erase_if(timestamps, [now](double t) { return t <= now - 1; });
}

int FrameRateMeter::framesPerSecond(double now) const {
    return static_cast<int>(std::count_if(timestamps.begin(), timestamps.end(),
                                          [now](double t) { return t > now - 1; }));
}

Rect aspectRect(bool fill, Size size, Rect box) {
    if (size.width <= 0 || size.height <= 0)
        return {};
    const double sx = box.width() / size.width;
    const double sy = box.height() / size.height;
    const double scale = fill ? std::max(sy, sx) : std::min(sx, sy);
    const double w = size.width * scale;
    const double h = size.height * scale;
    return {{box.midX() - w * 0.5, box.midY() - h * 0.5}, {w, h}};
}

std::optional<Point> videoPixelPoint(bool clamp, Point n, Size size) {
    if (size.width <= 0 || size.height <= 0)
        return std::nullopt;
    if (!clamp && (n.x < 0 || n.x > 1 || n.y < 0 || n.y > 1))
        return std::nullopt;
    return Point{size.width * std::clamp(n.x, 0.0, 1.0), size.height * std::clamp(n.y, 0.0, 1.0)};
}

}  // namespace mirovan
