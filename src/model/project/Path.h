#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// A 2-D affine transform: (x, y) → (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // This transform applied after `first`.
    AffineTransform after(const AffineTransform& first) const;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point applyToVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// An outline made of straight lines and circular (or, once transformed, elliptical)
// arcs, with the tangent-arc construction the webcam shapes are drawn with and an exact
// bounding box of the drawn curve.
class Path {
public:
    struct Move { Point to; };
    struct Line { Point to; };
    // Points center + u·cos θ + v·sin θ for θ from startAngle to startAngle + sweep; a
    // circle of radius r has u = (r, 0), v = (0, r).
    struct Arc {
        Point center;
        Point u;
        Point v;
        double startAngle = 0;
        double sweep = 0;
        Point pointAt(double angle) const;
        friend bool operator==(const Arc&, const Arc&) = default;
    };
    struct Close {};
    using Element = std::variant<Move, Line, Arc, Close>;

    void moveTo(Point p);
    void lineTo(Point p);
    // The tangent arc: a line from the current point to where a circle of `radius`
    // touches the line toward `corner`, then the arc round to where it touches the line
    // from `corner` to `toward`. Degenerate corners (no current point, collinear
    // points, zero radius) draw a line to `corner`.
    void addArcTangent(Point corner, Point toward, double radius);
    void close();

    bool isEmpty() const { return m_elements.empty(); }
    const std::vector<Element>& elements() const { return m_elements; }
    std::optional<Point> currentPoint() const;

    // The smallest rectangle holding every drawn point (arc extremes included, control
    // construction excluded); an empty rectangle at the origin for an empty path.
    Rect boundingBox() const;
    Path transformed(const AffineTransform& transform) const;
    // The outline as a polygon per subpath, arcs cut into pieces of at most `maxAngle`.
    std::vector<std::vector<Point>> flattened(double maxAngle = 0.1) const;

    friend bool operator==(const Path& lhs, const Path& rhs);

private:
    std::vector<Element> m_elements;
    std::optional<Point> m_current;
    std::optional<Point> m_subpathStart;
};

}  // namespace mirovan
