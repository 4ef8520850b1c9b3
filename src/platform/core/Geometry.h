/*
 * Defines the geometry values and their JSON form. A rectangle is stored as an origin and a size,
 * and its edges and centre are computed from them on each call. Its coder is built from those of
 * its two parts, so a change to how a point or size is written also changes rectangles.
 */
#pragma once

#include <algorithm>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// Plain geometry values in doubles. Documents write a point as [x, y], a size as
// [width, height] and a rectangle as [[x, y], [width, height]].
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    // Nothing normalises a negative width: origin 10 and width -4 give a maxX of 6, below minX.
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // A rectangle with one side at zero or below is empty, even if the other side is positive.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Compares the stored doubles exactly, without a tolerance.
    friend bool operator==(const Rect&, const Rect&) = default;
};

template <>
struct JsonCoder<Point> {
    static Point decode(JsonNode json);
    static Json encode(const Point& p) { return Json::array({p.x, p.y}); }
};

template <>
struct JsonCoder<Size> {
    static Size decode(JsonNode json);
    static Json encode(const Size& s) { return Json::array({s.width, s.height}); }
};

template <>
struct JsonCoder<Rect> {
    static Rect decode(JsonNode json);
    static Json encode(const Rect& r) {
        return Json::array({JsonCoder<Point>::encode(r.origin), JsonCoder<Size>::encode(r.size)});
    }
};

}  // namespace mirovan
