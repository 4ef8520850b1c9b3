#include "media/scene/paint/MotionField.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

namespace mirovan {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

struct FieldColour {
    double r = 0, g = 0, b = 0;
};

// The small helpers below are marked inline: they run for every sample.

inline FieldColour mix(FieldColour a, FieldColour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

inline double wave(double x) { return 0.5 + 0.5 * std::sin(x); }

// The sine and cosine of one angle. Most fields are waves of an angle that adds a part
// across to a part down: the sine of the sum comes from the parts' sines and cosines,
// worked out once per column and once per row instead of once per sample.
struct Turn {
    double sin = 0;
    double cos = 1;
};

inline Turn turn(double angle) { return {std::sin(angle), std::cos(angle)}; }

inline Turn operator+(const Turn& a, const Turn& b) {
    return {a.sin * b.cos + a.cos * b.sin, a.cos * b.cos - a.sin * b.sin};
}

inline double wave(const Turn& angle) { return 0.5 + 0.5 * angle.sin; }

// exp(−u²) from a table: bands and rings of light fall off this way. Linear steps of
// 1/683 stay within 6e-7 of the curve, and past six widths it is below 3e-16.
class Bell {
public:
    Bell() {
        for (std::size_t i = 0; i < m_values.size(); ++i) {
            const double u = double(i) / kPerUnit;
            m_values[i] = std::exp(-u * u);
        }
    }

    double operator()(double u) const {
        const double at = std::abs(u) * kPerUnit;
        if (!(at < kSteps))
            return 0;
        const int i = int(at);
        return m_values[std::size_t(i)] + (m_values[std::size_t(i) + 1] - m_values[std::size_t(i)]) * (at - i);
    }

private:
    static constexpr int kSteps = 4096;
    static constexpr double kPerUnit = kSteps / 6.0;
    std::array<double, kSteps + 1> m_values{};
};

inline double bell(double u) {
    static const Bell table;
    return table(u);
}

// Sample positions at the centres of the cells: x across 0…aspect, y down 0…1.
struct Grid {
    int columns = 1;
    int rows = 1;
    double aspect = 1;

    double across(int i) const { return (i + 0.5) / columns * aspect; }
    double down(int j) const { return (j + 0.5) / rows; }

    template <class F>
    auto eachAcross(F f) const {
        std::vector<decltype(f(0.0))> values;
        values.reserve(std::size_t(columns));
        for (int i = 0; i < columns; ++i)
            values.push_back(f(across(i)));
        return values;
    }

    template <class F>
    auto eachDown(F f) const {
        std::vector<decltype(f(0.0))> values;
        values.reserve(std::size_t(rows));
        for (int j = 0; j < rows; ++j)
            values.push_back(f(down(j)));
        return values;
    }
};

// Where a sample lies seen from a centre on the vertical middle line, with the waves of
// its angle that a style turns by and its fade with distance.
struct PolarSample {
    double angle = 0;
    double distance = 0;
    Turn slow;  // of `PolarShape::slow` times the angle
    Turn fast;  // of `PolarShape::fast` times the angle
    double fade = 1;  // exp(−`PolarShape::fadeRate` × distance)
};

struct PolarShape {
    double centreY = 0;
    double slow = 0;
    double fast = 0;
    double fadeRate = 0;
};

using PolarSamples = std::vector<PolarSample>;

// None of a polar sample moves with time, so the samples are kept for the last few
// grids (the stage, the recording and the inspector's tiles each keep a size for a while).
std::shared_ptr<const PolarSamples> polarSamples(const Grid& grid, const PolarShape& shape) {
    using Key = std::tuple<int, int, double, double, double, double, double>;
    constexpr std::size_t kKept = 8;
    static std::mutex mutex;
    static std::vector<std::pair<Key, std::shared_ptr<const PolarSamples>>> recent;
    const Key key{grid.columns, grid.rows, grid.aspect, shape.centreY, shape.slow, shape.fast, shape.fadeRate};
    {
        std::lock_guard lock(mutex);
        const auto found = std::find_if(recent.begin(), recent.end(), [&](const auto& entry) { return entry.first == key; });
        if (found != recent.end()) {
            std::rotate(recent.begin(), found, found + 1);
            return recent.front().second;
        }
    }
    auto samples = std::make_shared<PolarSamples>();
    samples->reserve(std::size_t(grid.columns) * std::size_t(grid.rows));
    for (int j = 0; j < grid.rows; ++j) {
        const double dy = grid.down(j) - shape.centreY;
        for (int i = 0; i < grid.columns; ++i) {
            const double dx = grid.across(i) - 0.5 * grid.aspect;
            const double angle = std::atan2(dy, dx);
            const double distance = std::hypot(dx, dy);
            samples->push_back({angle, distance, turn(shape.slow * angle), turn(shape.fast * angle),
                                std::exp(-distance * shape.fadeRate)});
        }
    }
    std::lock_guard lock(mutex);
    recent.insert(recent.begin(), {key, samples});
    if (recent.size() > kKept)
        recent.pop_back();
    return samples;
}

// The moving field of one style sampled on a grid.
class Field {
public:
    Field(const MotionPreset& preset, const Grid& grid, double time)
        : m_preset(preset), m_grid(grid), m_t(time * preset.speed), m_scale(preset.scale > 0 ? preset.scale : 1) {
        m_base = {preset.base.red, preset.base.green, preset.base.blue};
        for (const RGBAColor& c : preset.colors)
            m_colours.push_back({c.red, c.green, c.blue});
        if (m_colours.empty())
            m_colours.push_back(m_base);
        for (std::size_t k = 0; k < m_centres.size(); ++k) {
            const double phase = 1.7 * double(k);
            m_centres[k] = {grid.aspect * (0.5 + 0.38 * std::sin(m_t * 0.23 * (k + 1) + phase)),
                            0.5 + 0.38 * std::cos(m_t * 0.19 * (k + 2) + 2.3 * phase)};
        }
    }

    // Calls `store(i, j, colour)` for every sample.
    template <class Store>
    void sample(Store store) const {
        const auto each = [&](auto colourAt) {
            for (int j = 0; j < m_grid.rows; ++j)
                for (int i = 0; i < m_grid.columns; ++i)
                    store(i, j, colourAt(i, j));
        };
        switch (m_preset.style) {
        case MotionStyle::mesh:
        case MotionStyle::grain: {
            const BlobWeights weights = blobWeights();
            each([&](int i, int j) { return blobs(weights, i, j); });
            return;
        }
        case MotionStyle::warp: {
            // qx = 2sx + 0.6 sin(1.7 × 2sy + 0.5t) and qy = 2sy + 0.6 cos(1.3 qx − 0.4t);
            // the colour is the wave of qx + qy + 0.3t.
            const double twice = 2 * m_scale;
            const auto shift = m_grid.eachDown([&](double y) { return 0.6 * std::sin(y * twice * 1.7 + m_t * 0.5); });
            const auto bendAcross = m_grid.eachAcross([&](double x) { return turn(x * twice * 1.3); });
            const auto plainAcross = m_grid.eachAcross([&](double x) { return turn(x * twice); });
            std::vector<Turn> bendDown, plainDown;
            for (int j = 0; j < m_grid.rows; ++j) {
                const double s = shift[std::size_t(j)];
                bendDown.push_back(turn(s * 1.3 - m_t * 0.4));
                plainDown.push_back(turn(s + m_grid.down(j) * twice + m_t * 0.3));
            }
            each([&](int i, int j) {
                const double bend = (bendAcross[std::size_t(i)] + bendDown[std::size_t(j)]).cos;
                return palette(wave(plainAcross[std::size_t(i)] + plainDown[std::size_t(j)] + turn(0.6 * bend)));
            });
            return;
        }
        case MotionStyle::metal: {
            // The wave of 10y + 0.4t + 3 sin(4x + 0.6t), cubed.
            const auto across = m_grid.eachAcross([&](double x) { return turn(3 * std::sin(4 * x + m_t * 0.6)); });
            const auto down = m_grid.eachDown([&](double y) { return turn(10 * y + m_t * 0.4); });
            each([&](int i, int j) {
                const double v = wave(across[std::size_t(i)] + down[std::size_t(j)]);
                return palette(v * v * v);
            });
            return;
        }
        case MotionStyle::dither: {
            const auto across = m_grid.eachAcross([&](double x) { return ditherAcross(x); });
            each([&](int i, int j) { return steps(across[std::size_t(i)], m_grid.down(j)); });
            return;
        }
        case MotionStyle::halftone:
            // Neighbouring samples share a dot, whose size is worked out once.
            for (int j = 0; j < m_grid.rows; ++j) {
                const double y = m_grid.down(j), cy = dotCentre(y);
                double cx = std::numeric_limits<double>::quiet_NaN(), size = 0;
                for (int i = 0; i < m_grid.columns; ++i) {
                    const double x = m_grid.across(i);
                    if (const double centre = dotCentre(x); centre != cx) {
                        cx = centre;
                        size = dotSize(cx, cy);
                    }
                    store(i, j, dot(x, y, cx, cy, size));
                }
            }
            return;
        case MotionStyle::rays: {
            // Around a point below the middle of the bottom edge: the wave of
            // 14a + 0.7t + 2 sin(3a − 0.3t) at angle a, fading with the distance.
            const auto polar = polarSamples(m_grid, {1.1, 3, 14, 0.9});
            const Turn back = turn(-m_t * 0.3), on = turn(m_t * 0.7);
            each([&](int i, int j) {
                const PolarSample& p = (*polar)[std::size_t(j) * std::size_t(m_grid.columns) + std::size_t(i)];
                const double v = wave(p.fast + on + turn(2 * (p.slow + back).sin));
                return mix(m_base, palette(p.distance / 1.2), v * p.fade);
            });
            return;
        }
        case MotionStyle::smokeRing: {
            // A ring about the middle whose radius wavers five times round.
            const auto polar = polarSamples(m_grid, {0.5, 5, 0, 0});
            const Turn now = turn(m_t);
            each([&](int i, int j) {
                const PolarSample& p = (*polar)[std::size_t(j) * std::size_t(m_grid.columns) + std::size_t(i)];
                const double radius = 0.3 + 0.03 * now.sin + 0.04 * (p.slow + now).sin;
                const double ring = bell((p.distance - radius) / 0.06);
                return mix(m_base, palette((p.angle + std::numbers::pi) / kTau), ring);
            });
            return;
        }
        case MotionStyle::aurora: {
            // Three bands of light across, each wavering in height and brightness.
            struct Band {
                std::vector<double> centre;
                std::vector<double> strength;
                FieldColour hue;
            };
            std::array<Band, 3> bands;
            for (int k = 0; k < 3; ++k) {
                bands[std::size_t(k)] = {
                    m_grid.eachAcross([&](double x) { return 0.35 + 0.1 * k + 0.08 * std::sin(2.5 * x + m_t * 0.4 + k); }),
                    m_grid.eachAcross([&](double x) { return 0.6 + 0.4 * std::sin(7 * x - m_t + k); }), palette(k / 2.0)};
            }
            each([&](int i, int j) {
                const double y = m_grid.down(j);
                FieldColour c = m_base;
                for (const Band& band : bands) {
                    const double light =
                        bell((y - band.centre[std::size_t(i)]) / 0.08) * band.strength[std::size_t(i)];
                    c = {c.r + band.hue.r * light, c.g + band.hue.g * light, c.b + band.hue.b * light};
                }
                return c;
            });
            return;
        }
        case MotionStyle::contours: {
            const auto across = m_grid.eachAcross([&](double x) { return contourAcross(x); });
            const auto down = m_grid.eachDown([&](double y) { return contourDown(y); });
            each([&](int i, int j) { return contours(across[std::size_t(i)], down[std::size_t(j)]); });
            return;
        }
        case MotionStyle::metaballs: {
            // Blobs drawn only where the sum of 0.015 / d² over the centres passes 1.
            const BlobWeights weights = blobWeights();
            std::array<std::vector<double>, 4> acrossSquared, downSquared;
            for (std::size_t k = 0; k < m_centres.size(); ++k) {
                const auto [cx, cy] = m_centres[k];
                acrossSquared[k] = m_grid.eachAcross([cx = cx](double x) { return (x - cx) * (x - cx); });
                downSquared[k] = m_grid.eachDown([cy = cy](double y) { return (y - cy) * (y - cy); });
            }
            each([&](int i, int j) {
                double field = 0;
                for (std::size_t k = 0; k < m_centres.size(); ++k)
                    field += 0.015 / std::max(1e-6, acrossSquared[k][std::size_t(i)] + downSquared[k][std::size_t(j)]);
                return mix(m_base, blobs(weights, i, j), smoothstep(0.9, 1.1, field));
            });
            return;
        }
        case MotionStyle::silk: {
            // The wave along a slanted line, bent down the picture.
            const double stretch = 6 * m_scale;
            const auto across = m_grid.eachAcross([&](double x) { return turn(stretch * (x * std::cos(0.6))); });
            const auto down = m_grid.eachDown([&](double y) {
                return turn(stretch * (y * std::sin(0.6)) + 1.5 * std::sin(3 * y + m_t * 0.4) + m_t * 0.2);
            });
            each([&](int i, int j) {
                const double v = wave(across[std::size_t(i)] + down[std::size_t(j)]);
                return mix(m_base, palette(v), 0.35 + 0.65 * v);
            });
            return;
        }
        }
        each([&](int, int) { return m_base; });
    }

private:
    // Halftone dots on a square grid, each as large as a wave through the grid says.
    static constexpr double kDotCell = 0.04;
    static double dotCentre(double at) { return (std::floor(at / kDotCell) + 0.5) * kDotCell; }
    double dotSize(double cx, double cy) const { return wave(3 * cx + 2 * cy + m_t * 0.5); }
    FieldColour dot(double x, double y, double cx, double cy, double size) const {
        const double dx = x - cx, dy = y - cy;  // within a cell, so no overflow for hypot to guard
        const double inside = smoothstep(0.5 * kDotCell * size + 0.002, 0.5 * kDotCell * size, std::sqrt(dx * dx + dy * dy));
        return mix(m_base, palette(size), inside);
    }

    // FieldColour steps down the picture along a wavy line.
    double ditherAcross(double x) const { return 0.15 * std::sin(5 * x + m_t * 0.5); }
    FieldColour steps(double across, double y) const {
        const double v = std::clamp(y + across, 0.0, 1.0);
        const double levels = double(m_colours.size());
        return palette(std::floor(v * levels) / std::max(1.0, levels - 1));
    }

    // Contour lines of a height field that is a sum of a wave across and a wave down.
    double contourAcross(double x) const { return 0.25 * std::sin(3 * x * m_scale + m_t * 0.3); }
    double contourDown(double y) const { return 0.25 * std::cos(4 * y * m_scale - m_t * 0.2); }
    FieldColour contours(double across, double down) const {
        const double h = 0.5 + across + down;
        const double level = h * 8 - std::floor(h * 8);
        const double line = smoothstep(0.42, 0.5, std::abs(level - 0.5));
        return mix(palette(h), m_colours.back(), line);
    }

    // The colours spread evenly over 0…1.
    FieldColour palette(double v) const {
        if (m_colours.size() == 1)
            return m_colours[0];
        const double at = std::clamp(v, 0.0, 1.0) * double(m_colours.size() - 1);
        const std::size_t i = std::min(std::size_t(at), m_colours.size() - 2);
        return mix(m_colours[i], m_colours[i + 1], at - double(i));
    }

    // Soft patches of colour drifting about the picture, one per moving centre. A
    // patch's weight exp(−(dx² + dy²) / 0.08) is a factor across times a factor down.
    struct BlobWeights {
        std::array<std::vector<double>, 4> across;
        std::array<std::vector<double>, 4> down;
    };
    BlobWeights blobWeights() const {
        BlobWeights weights;
        for (std::size_t k = 0; k < m_centres.size(); ++k) {
            const auto [cx, cy] = m_centres[k];
            weights.across[k] =
                m_grid.eachAcross([cx = cx](double x) { return std::exp(-(x - cx) * (x - cx) / 0.08); });
            weights.down[k] = m_grid.eachDown([cy = cy](double y) { return std::exp(-(y - cy) * (y - cy) / 0.08); });
        }
        return weights;
    }
    FieldColour blobs(const BlobWeights& weights, int i, int j) const {
        FieldColour sum;
        double total = 0;
        for (std::size_t k = 0; k < m_centres.size(); ++k) {
            const double w = weights.across[k][std::size_t(i)] * weights.down[k][std::size_t(j)];
            const FieldColour& c = m_colours[k % m_colours.size()];
            sum = {sum.r + c.r * w, sum.g + c.g * w, sum.b + c.b * w};
            total += w;
        }
        const double share = total > 0 ? 1 / total : 0;
        const FieldColour blend = total > 0 ? FieldColour{sum.r * share, sum.g * share, sum.b * share} : m_base;
        return mix(m_base, blend, std::min(1.0, total * 2));
    }

    const MotionPreset& m_preset;
    Grid m_grid;
    double m_t;
    double m_scale;
    FieldColour m_base;
    std::vector<FieldColour> m_colours;
    std::array<std::pair<double, double>, 4> m_centres{};
};

}  // namespace

QImage motionField(const MotionPreset& preset, QSize samples, double aspect, double time) {
    if (samples.isEmpty())
        return {};
    QImage image(samples, QImage::Format_ARGB32_Premultiplied);
    const auto byte = [](double v) { return int(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    Field(preset, {samples.width(), samples.height(), aspect}, time).sample([&](int x, int y, const FieldColour& c) {
        reinterpret_cast<QRgb*>(bits + y * stride)[x] = qRgb(byte(c.r), byte(c.g), byte(c.b));
    });
    return image;
}

}  // namespace mirovan
