/*
 * Turns each bubble shape into numbers or geometry: corner and width factors, rounded-vertex
 * lists, and closed paths placed in a rectangle. The wavy outlines take one route: a radius
 * function is sampled around the circle by polarOutline, and fittedOutlinePath stretches the
 * points onto the rectangle. The pixel and corner paths are computed in the rectangle's
 * coordinates directly. Nothing is kept between calls, so animation comes solely from the `time`
 * handed to bubblePath.
 */
#include "model/project/webcam/WebcamShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/project/webcam/RoundedPolygon.h"

namespace mirovan::WebcamShapes {

namespace {

constexpr double pi = std::numbers::pi;
constexpr int kOutlinePoints = 180;

// Samples `radius` every 2 degrees. The angle 2π is left out because it would repeat the first
// point; closing the path joins the ends. With y growing downward, theta 0 points right and the
// points run clockwise.
template <class Radius>
std::vector<Point> polarOutline(Radius radius) {
    std::vector<Point> points;
    points.reserve(kOutlinePoints);
    for (int j = 0; j < kOutlinePoints; ++j) {
        double theta = static_cast<double>(j) / kOutlinePoints * 2 * pi;
        double rho = radius(theta);
        points.push_back({rho * std::cos(theta), rho * std::sin(theta)});
    }
    return points;
}

}  // namespace

double roundness(WebcamShape shape) {
    switch (shape) {
    case WebcamShape::rounded:
        return 0.22;
    case WebcamShape::landscape:
        return 0.12;
    default:
        return 0.5;
    }
}

std::optional<double> fixedWidthFactor(WebcamShape shape) {
    switch (shape) {
    case WebcamShape::landscape:
        return 4.0 / 3.0;
    case WebcamShape::pill:
        return 16.0 / 9.0;
    case WebcamShape::adaptive:
        return std::nullopt;
    default:
        return 1.0;
    }
}

// Vertices come in each shape's own units, not in a target rectangle: clover and flower are laid
// out around (0.5, 0.5), burst around the origin.
std::optional<std::vector<RoundedVertex>> roundedPolygon(WebcamShape shape) {
    switch (shape) {
    case WebcamShape::clover:
        return RoundedPolygon::symmetric({{{0.5, 0.074}, 0}, {{0.725, -0.099}, 0.476}}, 4, true, {0.5, 0.5});
    case WebcamShape::burst: {
        std::vector<RoundedVertex> vertices;
        // Eight spikes: even vertices lie at radius 1, odd ones at 0.8, with 22.5 degrees between
        // neighbours.
        for (int i = 0; i < 16; ++i) {
            double radius = i % 2 == 0 ? 1.0 : 0.8;
            double angle = i * pi / 8;
            vertices.push_back({{radius * std::cos(angle), radius * std::sin(angle)}, 0.15});
        }
        return vertices;
    }
    case WebcamShape::arch:
        return RoundedPolygon::regular({1.0, 1.0, 0.2, 0.2}, -3 * pi / 4);
    case WebcamShape::flower: {
        const RoundedVertex tip{{0.5, 0.036}, 0}, petal{{0.758, -0.101}, 0.209};
        std::vector<RoundedVertex> vertices;
        for (int i = 0; i < 16; ++i) {
            const auto& base = i % 2 == 0 ? tip : petal;
            double dx = base.point.x - 0.5, dy = base.point.y - 0.5;
            // The integer division i / 2 gives a tip and the petal after it the same turn, so the
            // pair is repeated eight times, 45 degrees apart. Vertex 5, for example, is the petal
            // turned by 2 * 45 = 90 degrees.
            double angle = (std::atan2(dy, dx) * 180 / pi + (i / 2) * 45.0) * pi / 180;
            double distance = std::hypot(dx, dy);
            vertices.push_back({{0.5 + distance * std::cos(angle), 0.5 + distance * std::sin(angle)}, base.rounding});
        }
        return vertices;
    }
    default:
        return std::nullopt;
    }
}

// Adding pi / 2 puts a crest at theta = -pi / 2, the top of the shape. The whole number of lobes
// makes the wave meet itself after a full turn. As the outline is fitted afterwards, `depth`
// changes the waviness but not the overall size.
Path scallopPath(int lobes, double depth, const Rect& rect) {
    return fittedOutlinePath(
        polarOutline([&](double theta) { return 1 + depth * std::cos((theta + pi / 2) * lobes); }), rect);
}

// The waves use whole multiples of theta (3, 5 and 2), so the outline closes without a step at any
// `time`. Their amplitudes add up to 0.1, which keeps the radius between 0.9 and 1.1. The
// differing time factors make the waves drift against each other, while the fitting holds the
// bounds to `rect`.
Path bubblePath(const Rect& rect, double time) {
    return fittedOutlinePath(polarOutline([&](double theta) {
                                 return 1 + 0.045 * std::sin(3 * theta + 1.1 * time) +
                                        0.03 * std::sin(5 * theta - 0.8 * time + 1.3) +
                                        0.025 * std::sin(2 * theta + 0.6 * time + 2.1);
                             }),
                             rect);
}

Path pixelPath(int cells, const Rect& rect) {
    Path path;
    // Without a row, halfWidths[0] below would read from an empty vector.
    if (cells <= 0)
        return path;
    const double half = cells / 2.0;
    std::vector<double> halfWidths;
    for (int i = 0; i < cells; ++i) {
        // Distance of the row's middle from the disc's centre, in cells. The circle's half width
        // there is rounded down to whole cells after adding 0.35. With 8 cells, row 0 has f = -3.5
        // and sqrt(16 - 12.25) + 0.35 = 2.29, so it reaches 2 cells to either side; row 3 reaches
        // 4.
        double f = i + 0.5 - half;
        halfWidths.push_back(std::floor(std::sqrt(std::max(0.0, half * half - f * f)) + 0.35));
    }
    const double cellWidth = rect.width() / cells;
    const double cellHeight = rect.height() / cells;
    auto columnX = [&](double column) { return rect.minX() + (column + half) * cellWidth; };
    auto rowY = [&](int row) { return rect.minY() + row * cellHeight; };
    path.moveTo({columnX(-halfWidths[0]), rect.minY()});
    for (int i = 0; i < cells; ++i) {
        path.lineTo({columnX(halfWidths[i]), rowY(i)});
        path.lineTo({columnX(halfWidths[i]), rowY(i + 1)});
    }
    // The way back climbs the left side with the same widths mirrored, so each row is visited
    // bottom edge first.
    for (int i = cells - 1; i >= 0; --i) {
        path.lineTo({columnX(-halfWidths[i]), rowY(i + 1)});
        path.lineTo({columnX(-halfWidths[i]), rowY(i)});
    }
    path.close();
    return path;
}

std::array<double, 4> adaptiveCorners(Point placement) {
    double dx = placement.x - 0.5, dy = placement.y - 0.5;
    // How far the placement leans toward each corner, in the order top-left, top-right,
    // bottom-right, bottom-left that cornerPath expects. At (0.84, 0.78) the bottom-right reach is
    // 0.62 / 0.45, capped at 1, giving 0.1; top-right is 0.06 / 0.45 = 0.13, giving about 0.45;
    // the other two are negative and stay at 0.5.
    std::array<double, 4> reach{(-dx - dy) / 0.45, (dx - dy) / 0.45, (dx + dy) / 0.45, (dy - dx) / 0.45};
    std::array<double, 4> fractions{};
    for (std::size_t i = 0; i < 4; ++i)
        fractions[i] = reach[i] <= 0 ? 0.5 : 0.5 - 0.4 * std::min(1.0, reach[i]);
    return fractions;
}

Path cornerPath(const std::array<double, 4>& fractions, const Rect& rect) {
    double shorter = std::min(rect.width(), rect.height());
    Path path;
    // Starts just past the top-left corner, where the last arc ends. Fractions of at most 0.5, as
    // adaptiveCorners gives, keep two neighbouring radii within the shorter side.
    path.moveTo({rect.minX() + fractions[0] * shorter, rect.minY()});
    path.addArcTangent({rect.maxX(), rect.minY()}, {rect.maxX(), rect.maxY()}, fractions[1] * shorter);
    path.addArcTangent({rect.maxX(), rect.maxY()}, {rect.minX(), rect.maxY()}, fractions[2] * shorter);
    path.addArcTangent({rect.minX(), rect.maxY()}, {rect.minX(), rect.minY()}, fractions[3] * shorter);
    path.addArcTangent({rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()}, fractions[0] * shorter);
    path.close();
    return path;
}

// Both axes are scaled separately, so the outline's own proportions give way to those of `rect`.
// No points give an empty, unclosed path.
Path fittedOutlinePath(const std::vector<Point>& points, const Rect& rect) {
    double minX = -1, maxX = 1, minY = -1, maxY = 1;
    if (!points.empty()) {
        auto [left, right] = std::minmax_element(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x; });
        auto [top, bottom] = std::minmax_element(points.begin(), points.end(), [](Point a, Point b) { return a.y < b.y; });
        minX = left->x, maxX = right->x, minY = top->y, maxY = bottom->y;
    }
    // A floor for the span avoids dividing by zero when the points share one x or y; they then all
    // land on the rectangle's left or top edge.
    double spanX = std::max(0.0001, maxX - minX);
    double spanY = std::max(0.0001, maxY - minY);
    Path path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point mapped{rect.minX() + (points[i].x - minX) / spanX * rect.width(),
                     rect.minY() + (points[i].y - minY) / spanY * rect.height()};
        if (i == 0)
            path.moveTo(mapped);
        else
            path.lineTo(mapped);
    }
    if (!points.empty())
        path.close();
    return path;
}

}  // namespace mirovan::WebcamShapes
