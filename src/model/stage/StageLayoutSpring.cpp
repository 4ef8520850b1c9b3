/*
 * Animates from one layout to the next by storing the difference between them and letting it fade
 * out on a spring. `update` records that difference when the key changes, and `shown` adds what is
 * left of it to the layout it is given. Both need times from one clock.
 */
#include "model/stage/StageLayoutSpring.h"

#include <cmath>
#include <numbers>

#include "model/look/CameraSpring.h"

namespace mirovan {

namespace {

// Every drawn measure of two layouts combined by `f`; the camera is the first one's, since
// the camera has a spring of its own.
template <typename F>
StageLayout combined(const StageLayout& a, const StageLayout& b, F f) {
    const auto point = [&](Point p, Point q) { return Point{f(p.x, q.x), f(p.y, q.y)}; };
    const auto size = [&](Size p, Size q) { return Size{f(p.width, q.width), f(p.height, q.height)}; };
    const auto rect = [&](const Rect& p, const Rect& q) {
        return Rect{point(p.origin, q.origin), size(p.size, q.size)};
    };
    // Starting from a copy of `a` carries over its camera; a new drawn measure must be added
    // below, or it would jump.
    StageLayout out = a;
    out.stage = rect(a.stage, b.stage);
    out.canvasRect = rect(a.canvasRect, b.canvasRect);
    out.cornerRadius = f(a.cornerRadius, b.cornerRadius);
    out.screenSize = size(a.screenSize, b.screenSize);
    out.phoneSize = size(a.phoneSize, b.phoneSize);
    out.phoneCenter = point(a.phoneCenter, b.phoneCenter);
    out.phonePosition = point(a.phonePosition, b.phonePosition);
    out.zoomedPhoneSize = size(a.zoomedPhoneSize, b.zoomedPhoneSize);
    out.zoomedScreenSize = size(a.zoomedScreenSize, b.zoomedScreenSize);
    out.screenRect = rect(a.screenRect, b.screenRect);
    out.videoRect = rect(a.videoRect, b.videoRect);
    return out;
}

// Past this time the spring stands within a thousandth of its travel.
double settleTime() {
    // The spring's envelope decays as exp(−damping × 2π / response × t); this solves for the time
    // at which it reaches 1/1000.
    return std::log(1000.0) / (StageLayoutSpring::damping * 2 * std::numbers::pi / StageLayoutSpring::response);
}

}  // namespace

void StageLayoutSpring::update(const Key& key, const StageLayout& layout, double now) {
    if (m_key && *m_key != key) {
        // Must be read before the offset and start are replaced, since it depends on both. If a
        // width shows 100 and the new layout says 160, the offset is −60: drawing starts at 100
        // and ends at 160.
        const StageLayout before = shown(m_target, now);
        m_offset = combined(before, layout, [](double a, double b) { return a - b; });
        m_start = now;
    }
    // With an unchanged key the new layout applies at once, while an offset still under way keeps
    // fading. The first call has no earlier key and so starts no motion.
    m_key = key;
    m_target = layout;
}

StageLayout StageLayoutSpring::shown(const StageLayout& target, double now) const {
    if (!m_offset || !isMoving(now))
        return target;
    const double left = 1 - springProgress(now - m_start, response, damping);
    return combined(target, *m_offset, [left](double a, double offset) { return a + offset * left; });
}

bool StageLayoutSpring::isMoving(double now) const { return m_offset && now - m_start < settleTime(); }

}  // namespace mirovan
