/*
 * Builds vertex lists and turns them into closed outlines with rounded corners. Vertices come from
 * turning and mirroring a small base or from points spaced evenly on the unit circle; the outline
 * step then replaces each corner with an arc, and the fitting step scales and centres that
 * finished outline. No state is kept between calls.
 */
#include "model/project/webcam/RoundedPolygon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirovan::RoundedPolygon {

namespace {

Point midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

RoundedVertex atAngle(Point center, double distance, double angleDegrees, double rounding) {
    double angle = radians(angleDegrees);
    return {{center.x + distance * std::cos(angle), center.y + distance * std::sin(angle)}, rounding};
}

}  // namespace

// Each corner is drawn from the middle of the edge before it to the middle of the edge after it,
// so the outline starts halfway along the closing edge and ends where it began.
Path path(const std::vector<RoundedVertex>& vertices) {
    Path result;
    const std::size_t n = vertices.size();
    if (n < 3)
        return result;
    result.moveTo(midpoint(vertices[n - 1].point, vertices[0].point));
    for (std::size_t i = 0; i < n; ++i) {
        Point vertex = vertices[i].point;
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at i = 0.
        Point prev = vertices[(i + n - 1) % n].point;
        Point next = vertices[(i + 1) % n].point;
        Point a{prev.x - vertex.x, prev.y - vertex.y};
        Point b{next.x - vertex.x, next.y - vertex.y};
        double la = std::hypot(a.x, a.y);
        double lb = std::hypot(b.x, b.y);
        // The lower bound avoids dividing by zero when two vertices coincide, and the clamp keeps
        // acos from giving NaN when rounding pushes the cosine past 1.
        double cosine = std::clamp((a.x * b.x + a.y * b.y) / std::max(0.0001, la * lb), -1.0, 1.0);
        double t = std::tan(std::acos(cosine) / 2);
        // An arc of radius r touches the edges r / tan(angle / 2) from the corner. In a square of
        // side 2, t is 1: rounding 0.5 cuts 0.5, while rounding 3 is held to a cut and radius of
        // 1.
        double cut = std::min(0.5 * std::min(la, lb), vertices[i].rounding / std::max(0.0001, t));
        double radius = cut * t;
        Point edgeMiddle = midpoint(vertex, next);
        if (radius > 0.0001)
            result.addArcTangent(vertex, edgeMiddle, radius);
        else
            result.lineTo(vertex);
        result.lineTo(edgeMiddle);
    }
    result.close();
    return result;
}

Path fittedPath(const std::vector<RoundedVertex>& vertices, const Rect& rect) {
    Path unfitted = path(vertices);
    Rect box = unfitted.boundingBox();
    // A flat box has no usable scale, since the division below would be by zero.
    if (box.width() == 0 || box.height() == 0)
        return unfitted;
    double scale = std::min(rect.width() / box.width(), rect.height() / box.height());
    // The last transform listed applies first: the box centre moves to the origin, is scaled
    // there, then moves to the middle of the rectangle.
    auto transform = AffineTransform::translation(rect.midX(), rect.midY())
                         .after(AffineTransform::scale(scale, scale))
                         .after(AffineTransform::translation(-box.midX(), -box.midY()));
    return unfitted.transformed(transform);
}

std::vector<RoundedVertex> symmetric(const std::vector<RoundedVertex>& base, int count, bool mirrored, Point center) {
    std::vector<RoundedVertex> result;
    if (base.empty() || count <= 0)
        return result;
    std::vector<double> angles;
    std::vector<double> distances;
    for (const auto& vertex : base) {
        angles.push_back(degrees(std::atan2(vertex.point.y - center.y, vertex.point.x - center.x)));
        distances.push_back(std::hypot(vertex.point.x - center.x, vertex.point.y - center.y));
    }
    const std::size_t n = base.size();
    if (mirrored) {
        // Even sectors repeat the base and odd ones hold its mirror image. With count 2 and base
        // angles 0 and 30, the sector is 90 and the vertices fall at 0, 30, 150, 180, 210 and 330.
        double sector = 360.0 / (2 * count);
        for (int i = 0; i < 2 * count; ++i) {
            if (i % 2 == 0) {
                for (std::size_t k = 0; k < n; ++k)
                    result.push_back(atAngle(center, distances[k], angles[k] + i * sector, base[k].rounding));
            } else {
                // Walking backward keeps the angles in order round the centre. Vertex 0 is left
                // out because its mirror image is the first vertex of the next even sector.
                for (std::size_t k = n - 1; k >= 1; --k)
                    result.push_back(atAngle(center, distances[k], 2 * angles[0] + sector - angles[k] + i * sector,
                                             base[k].rounding));
            }
        }
    } else {
        for (std::size_t m = 0; m < n * count; ++m) {
            // The remainder picks the base vertex and the whole quotient m / n is the turn, so
            // with count 4 the copies sit at 0, 90, 180 and 270 degrees.
            std::size_t k = m % n;
            result.push_back(atAngle(center, distances[k], angles[k] + (m / n) * 360.0 / count, base[k].rounding));
        }
    }
    return result;
}

std::vector<RoundedVertex> regular(const std::vector<double>& roundings, double startAngle) {
    std::vector<RoundedVertex> result;
    const double n = static_cast<double>(roundings.size());
    for (std::size_t j = 0; j < roundings.size(); ++j) {
        double angle = startAngle + 2 * std::numbers::pi * j / n;
        result.push_back({{std::cos(angle), std::sin(angle)}, roundings[j]});
    }
    return result;
}

}  // namespace mirovan::RoundedPolygon
