#include "media/scene/paint/GradientPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace mirovan {

namespace {

constexpr int kSide = GradientPreset::kMeshSide;
// A gradient is smooth: it is worked out on at most this many samples a side and enlarged.
constexpr int kMostSamples = 160;

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour operator-(Colour a, Colour b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
Colour operator*(double k, Colour a) { return {k * a.r, k * a.g, k * a.b}; }

// A smooth curve through three colours at parameters 0, 1 and 2 (cubic Hermite pieces,
// slopes from the neighbours).
Colour throughThree(const std::array<Colour, kSide>& c, double at) {
    const std::array<Colour, kSide> slope{c[1] - c[0], 0.5 * (c[2] - c[0]), c[2] - c[1]};
    const int i = std::clamp(int(at), 0, kSide - 2);
    const double t = std::clamp(at - i, 0.0, 1.0);
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * c[i] + (t3 - 2 * t2 + t) * slope[i] + (-2 * t3 + 3 * t2) * c[i + 1] +
           (t3 - t2) * slope[i + 1];
}

// The parameters (s, t), each 0…1, of the point of the quad a b / c d (top left, top
// right, bottom left, bottom right) nearest to p, with how far that point lies from p.
std::pair<Point, double> nearestInQuad(Point p, Point a, Point b, Point c, Point d) {
    const auto at = [&](double u, double v) {
        return Point{(1 - u) * (1 - v) * a.x + u * (1 - v) * b.x + (1 - u) * v * c.x + u * v * d.x,
                     (1 - u) * (1 - v) * a.y + u * (1 - v) * b.y + (1 - u) * v * c.y + u * v * d.y};
    };
    // Newton steps, kept near the quad so that they find its own solution.
    double s = 0.5, t = 0.5;
    for (int step = 0; step < 16; ++step) {
        const Point q = at(s, t);
        const double xs = (1 - t) * (b.x - a.x) + t * (d.x - c.x);
        const double ys = (1 - t) * (b.y - a.y) + t * (d.y - c.y);
        const double xt = (1 - s) * (c.x - a.x) + s * (d.x - b.x);
        const double yt = (1 - s) * (c.y - a.y) + s * (d.y - b.y);
        const double det = xs * yt - xt * ys;
        if (std::abs(det) < 1e-12)
            break;
        s = std::clamp(s - ((q.x - p.x) * yt - (q.y - p.y) * xt) / det, -0.5, 1.5);
        t = std::clamp(t - ((q.y - p.y) * xs - (q.x - p.x) * ys) / det, -0.5, 1.5);
    }
    s = std::clamp(s, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    const Point q = at(s, t);
    return {{s, t}, std::hypot(q.x - p.x, q.y - p.y)};
}

// Mesh parameters (column, row), each 0…2, of a point of the unit square: those of the
// quad that holds it.
Point meshParameters(Point p) {
    const auto& m = GradientPreset::points();
    Point best{2 * p.x, 2 * p.y};
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int row = 0; row < kSide - 1; ++row) {
        for (int column = 0; column < kSide - 1; ++column) {
            const int i = row * kSide + column;
            const auto [local, distance] = nearestInQuad(p, m[i], m[i + 1], m[i + kSide], m[i + kSide + 1]);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = {column + local.x, row + local.y};
            }
        }
    }
    return best;
}

QRgb colourAt(const GradientPreset& preset, Point p) {
    const Point at = meshParameters(p);
    std::array<Colour, kSide> column{};
    for (int row = 0; row < kSide; ++row) {
        std::array<Colour, kSide> line{};
        for (int i = 0; i < kSide; ++i) {
            const RGBAColor& c = preset.colors[std::size_t(row * kSide + i)];
            line[i] = {c.red, c.green, c.blue};
        }
        column[row] = throughThree(line, at.x);
    }
    const Colour c = throughThree(column, at.y);
    const auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return qRgb(byte(c.r), byte(c.g), byte(c.b));
}

}  // namespace

QImage meshGradientImage(const GradientPreset& preset, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = colourAt(preset, {(x + 0.5) / size.width(), (y + 0.5) / size.height()});
    }
    return image;
}

void paintMeshGradient(QPainter& painter, const QRectF& area, const GradientPreset& preset) {
    if (area.isEmpty())
        return;
    const QSize samples(std::clamp(int(std::ceil(area.width())), 1, kMostSamples),
                        std::clamp(int(std::ceil(area.height())), 1, kMostSamples));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, meshGradientImage(preset, samples));
    painter.restore();
}

}  // namespace mirovan
