/*
 * Builds outlines as a list of moves, lines, arcs and closes, tracking the current point and the
 * start of the subpath as elements are added. Each arc is stored as a center, two axis vectors and
 * an angle range, a form that survives any affine transform, so transformed() needs no
 * approximation. boundingBox() and flattened() read the same list and evaluate arcs through
 * pointAt().
 */
#include "model/project/Path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace mirovan {

namespace {

Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
double length(Point v) { return std::hypot(v.x, v.y); }

// Angles where one coordinate of an arc is extreme: the derivative
// −u·sin θ + v·cos θ vanishes at θ = atan2(v, u) and that plus π.
void addArcExtremes(const Path::Arc& arc, std::vector<Point>& points) {
    // Both ends are added in any case, since an arc may contain no extreme between them.
    points.push_back(arc.pointAt(arc.startAngle));
    points.push_back(arc.pointAt(arc.startAngle + arc.sweep));
    // A negative sweep runs backwards, so the ends are put in order before the search.
    double low = std::min(arc.startAngle, arc.startAngle + arc.sweep);
    double high = std::max(arc.startAngle, arc.startAngle + arc.sweep);
    // For a circle the bases are 0 for x and π/2 for y. An arc from π/4 to 3π/4 then gets no x
    // extreme, as the first candidate is π, but gets the y extreme at π/2.
    for (double base : {std::atan2(arc.v.x, arc.u.x), std::atan2(arc.v.y, arc.u.y)}) {
        // Every solution base + nπ that lies inside the swept range.
        double first = base + std::ceil((low - base) / std::numbers::pi) * std::numbers::pi;
        for (double angle = first; angle <= high; angle += std::numbers::pi)
            points.push_back(arc.pointAt(angle));
    }
}

}  // namespace

// The order matters: scale(2, 2).after(translation(3, 0)) has tx = 2·3 = 6 and takes (1, 0) to (8,
// 0), while the reverse order takes it to (5, 0).
AffineTransform AffineTransform::after(const AffineTransform& first) const {
    return {a * first.a + c * first.b,
            b * first.a + d * first.b,
            a * first.c + c * first.d,
            b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx,
            b * first.tx + d * first.ty + ty};
}

Point Path::Arc::pointAt(double angle) const {
    return {center.x + u.x * std::cos(angle) + v.x * std::sin(angle),
            center.y + u.y * std::cos(angle) + v.y * std::sin(angle)};
}

void Path::moveTo(Point p) {
    m_elements.push_back(Move{p});
    m_current = p;
    m_subpathStart = p;
}

void Path::lineTo(Point p) {
    // Without a current point the line becomes a move, so the list starts with a Move. flattened()
    // relies on that when it appends to the last polygon.
    if (!m_current) {
        moveTo(p);
        return;
    }
    m_elements.push_back(Line{p});
    m_current = p;
}

void Path::addArcTangent(Point corner, Point toward, double radius) {
    if (!m_current) {
        moveTo(corner);
        return;
    }
    Point toStart = minus(*m_current, corner);
    Point toEnd = minus(toward, corner);
    double startLength = length(toStart);
    double endLength = length(toEnd);
    double cross = toStart.x * toEnd.y - toStart.y * toEnd.x;
    // The cross product is compared relative to the leg lengths, which makes this a test on the
    // sine of the angle whatever the scale. It catches a straight run as well as a leg folding
    // back, where the tangent or sine below would come close to zero or the bisector would vanish.
    if (radius <= 0 || startLength == 0 || endLength == 0 || std::fabs(cross) < 1e-12 * startLength * endLength) {
        lineTo(corner);
        return;
    }
    Point d1{toStart.x / startLength, toStart.y / startLength};
    Point d2{toEnd.x / endLength, toEnd.y / endLength};
    // Rounding can push the dot product slightly past ±1, where acos would return NaN.
    double cosine = std::clamp(d1.x * d2.x + d1.y * d2.y, -1.0, 1.0);
    double angle = std::acos(cosine);  // between the two legs, 0 < angle < π
    // From (0, 0) with corner (10, 0), toward (10, 10) and radius 2, the angle is π/2 and this
    // distance is 2. The arc runs from (8, 0) to (10, 2) around (8, 2), starting at −π/2 with a
    // sweep of +π/2.
    double tangentDistance = radius / std::tan(angle / 2);
    double centerDistance = radius / std::sin(angle / 2);
    Point bisector{d1.x + d2.x, d1.y + d2.y};
    double bisectorLength = length(bisector);
    Point center{corner.x + bisector.x / bisectorLength * centerDistance,
                 corner.y + bisector.y / bisectorLength * centerDistance};
    Point start{corner.x + d1.x * tangentDistance, corner.y + d1.y * tangentDistance};
    Point end{corner.x + d2.x * tangentDistance, corner.y + d2.y * tangentDistance};
    double startAngle = std::atan2(start.y - center.y, start.x - center.x);
    // The arc turns the way the path turns at the corner; it always spans π − angle.
    double sweep = std::numbers::pi - angle;
    // Cross product of the incoming and outgoing directions; its sign tells which way the path
    // bends and so the sign of the sweep.
    double turn = (corner.x - m_current->x) * (toward.y - corner.y) - (corner.y - m_current->y) * (toward.x - corner.x);
    if (turn < 0)
        sweep = -sweep;
    lineTo(start);
    m_elements.push_back(Arc{center, {radius, 0}, {0, radius}, startAngle, sweep});
    m_current = end;
}

void Path::close() {
    if (!m_current)
        return;
    m_elements.push_back(Close{});
    // After closing, drawing goes on from where the subpath began, so a following line starts
    // there.
    m_current = m_subpathStart;
}

std::optional<Point> Path::currentPoint() const { return m_current; }

Rect Path::boundingBox() const {
    std::vector<Point> points;
    for (const auto& element : m_elements) {
        if (auto move = std::get_if<Move>(&element))
            points.push_back(move->to);
        else if (auto line = std::get_if<Line>(&element))
            points.push_back(line->to);
        else if (auto arc = std::get_if<Arc>(&element))
            addArcExtremes(*arc, points);
    }
    // Without this, the infinite start values below would end up in the result. A Close adds no
    // point, since its line joins points already counted.
    if (points.empty())
        return {};
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (auto p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

Path Path::transformed(const AffineTransform& transform) const {
    Path result;
    for (const auto& element : m_elements) {
        if (auto move = std::get_if<Move>(&element)) {
            result.m_elements.push_back(Move{transform.apply(move->to)});
        } else if (auto line = std::get_if<Line>(&element)) {
            result.m_elements.push_back(Line{transform.apply(line->to)});
        } else if (auto arc = std::get_if<Arc>(&element)) {
            // The center moves as a point, but u and v are directions and must not pick up the
            // translation. The angles stay as they are, because the mapped arc has the same form
            // in terms of the new vectors.
            result.m_elements.push_back(Arc{transform.apply(arc->center), transform.applyToVector(arc->u),
                                            transform.applyToVector(arc->v), arc->startAngle, arc->sweep});
        } else {
            result.m_elements.push_back(Close{});
        }
    }
    if (m_current)
        result.m_current = transform.apply(*m_current);
    if (m_subpathStart)
        result.m_subpathStart = transform.apply(*m_subpathStart);
    return result;
}

std::vector<std::vector<Point>> Path::flattened(double maxAngle) const {
    std::vector<std::vector<Point>> polygons;
    for (const auto& element : m_elements) {
        if (auto move = std::get_if<Move>(&element)) {
            polygons.push_back({move->to});
        } else if (auto line = std::get_if<Line>(&element)) {
            polygons.back().push_back(line->to);
        } else if (auto arc = std::get_if<Arc>(&element)) {
            // A quarter circle, about 1.571, cut at 0.1 gives 16 pieces. The arc's starting point
            // is not added, since addArcTangent has put a line to it just before.
            int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(arc->sweep) / maxAngle)));
            for (int i = 1; i <= pieces; ++i)
                polygons.back().push_back(arc->pointAt(arc->startAngle + arc->sweep * i / pieces));
        }
    }
    return polygons;
}

bool operator==(const Path& lhs, const Path& rhs) {
    auto same = [](const Path::Element& a, const Path::Element& b) {
        // The kinds must match before the values are fetched, as std::get throws for the wrong
        // alternative.
        if (a.index() != b.index())
            return false;
        if (auto move = std::get_if<Path::Move>(&a))
            return move->to == std::get<Path::Move>(b).to;
        if (auto line = std::get_if<Path::Line>(&a))
            return line->to == std::get<Path::Line>(b).to;
        if (auto arc = std::get_if<Path::Arc>(&a))
            return *arc == std::get<Path::Arc>(b);
        return true;
    };
    // Passing both end iterators makes paths of different length unequal instead of reading past
    // the shorter one. The stored current point takes no part.
    return std::equal(lhs.m_elements.begin(), lhs.m_elements.end(), rhs.m_elements.begin(), rhs.m_elements.end(), same);
}

}  // namespace mirovan
