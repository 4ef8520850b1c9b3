#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/Geometry.h"

namespace mirovan {

// Small rectangle arithmetic shared by the mask rules, on standardised rectangles.

inline double rectArea(const Rect& r) { return std::max(0.0, r.width()) * std::max(0.0, r.height()); }

// The overlap of two rectangles; zero-sized (at the nearer corner) when they do not meet.
inline Rect rectIntersection(const Rect& a, const Rect& b) {
    const double x0 = std::max(a.minX(), b.minX());
    const double y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX());
    const double y1 = std::min(a.maxY(), b.maxY());
    return {{x0, y0}, {std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)}};
}

// Whether the rectangles share an area (touching edges do not count).
inline bool rectsOverlap(const Rect& a, const Rect& b) {
    const Rect both = rectIntersection(a, b);
    return both.width() > 0 && both.height() > 0;
}

inline bool rectContains(const Rect& r, Point p) {
    return r.minX() <= p.x && p.x <= r.maxX() && r.minY() <= p.y && p.y <= r.maxY();
}

inline Rect rectGrown(const Rect& r, double by) {
    return {{r.minX() - by, r.minY() - by}, {r.width() + 2 * by, r.height() + 2 * by}};
}

inline Rect rectUnion(const Rect& a, const Rect& b) {
    const double x0 = std::min(a.minX(), b.minX());
    const double y0 = std::min(a.minY(), b.minY());
    return {{x0, y0}, {std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0}};
}

inline Rect rectMoved(const Rect& r, double dx, double dy) {
    return {{r.minX() + dx, r.minY() + dy}, r.size};
}

inline double centreDistance(const Rect& a, const Rect& b) {
    return std::hypot(a.midX() - b.midX(), a.midY() - b.midY());
}

}  // namespace mirovan
