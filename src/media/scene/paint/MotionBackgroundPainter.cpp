#include "media/scene/paint/MotionBackgroundPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

#include <emmintrin.h>

#include "media/scene/paint/BilinearScale.h"

namespace mirovan {

namespace {

// The fields are smooth: they are worked out on at most this many samples a side and
// enlarged, and only the grain is added at full size. Styles with crisp edges (steps,
// dots, contour lines) get twice as many.
int mostSamples(MotionStyle style) {
    switch (style) {
    case MotionStyle::dither:
    case MotionStyle::halftone:
    case MotionStyle::contours: return 192;
    default: return 96;
    }
}
constexpr double kTau = 2 * std::numbers::pi;

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour mix(Colour a, Colour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double wave(double x) { return 0.5 + 0.5 * std::sin(x); }

// The moving field of one style at a point: x across 0…aspect, y down 0…1.
class Field {
public:
    Field(const MotionPreset& preset, double aspect, double time)
        : m_preset(preset), m_aspect(aspect), m_t(time * preset.speed), m_scale(preset.scale > 0 ? preset.scale : 1) {
        m_base = {preset.base.red, preset.base.green, preset.base.blue};
        for (const RGBAColor& c : preset.colors)
            m_colours.push_back({c.red, c.green, c.blue});
        if (m_colours.empty())
            m_colours.push_back(m_base);
        for (std::size_t k = 0; k < m_centres.size(); ++k) {
            const double phase = 1.7 * double(k);
            m_centres[k] = {m_aspect * (0.5 + 0.38 * std::sin(m_t * 0.23 * (k + 1) + phase)),
                            0.5 + 0.38 * std::cos(m_t * 0.19 * (k + 2) + 2.3 * phase)};
        }
    }

    Colour at(double x, double y) const {
        switch (m_preset.style) {
        case MotionStyle::mesh:
        case MotionStyle::grain: return blobs(x, y);
        case MotionStyle::warp: {
            double qx = x * 2 * m_scale, qy = y * 2 * m_scale;
            qx += 0.6 * std::sin(qy * 1.7 + m_t * 0.5);
            qy += 0.6 * std::cos(qx * 1.3 - m_t * 0.4);
            return palette(wave(qx + qy + m_t * 0.3));
        }
        case MotionStyle::metal: {
            const double v = wave(10 * y + 3 * std::sin(4 * x + m_t * 0.6) + m_t * 0.4);
            return palette(v * v * v);
        }
        case MotionStyle::dither: return steps(ditherAcross(x), y);
        case MotionStyle::halftone: {
            const double cx = dotCentre(x), cy = dotCentre(y);
            return dot(x, y, cx, cy, dotSize(cx, cy));
        }
        case MotionStyle::rays: {
            const double dx = x - 0.5 * m_aspect, dy = y - 1.1;
            const double angle = std::atan2(dy, dx);
            const double v = wave(14 * angle + m_t * 0.7 + 2 * std::sin(3 * angle - m_t * 0.3));
            const double distance = std::hypot(dx, dy);
            return mix(m_base, palette(distance / 1.2), v * std::exp(-distance * 0.9));
        }
        case MotionStyle::smokeRing: {
            const double dx = x - 0.5 * m_aspect, dy = y - 0.5;
            const double angle = std::atan2(dy, dx);
            const double radius = 0.3 + 0.03 * std::sin(m_t) + 0.04 * std::sin(5 * angle + m_t);
            const double ring = std::exp(-std::pow((std::hypot(dx, dy) - radius) / 0.06, 2));
            return mix(m_base, palette((angle + std::numbers::pi) / kTau), ring);
        }
        case MotionStyle::aurora: {
            Colour c = m_base;
            for (int k = 0; k < 3; ++k) {
                const double centre = 0.35 + 0.1 * k + 0.08 * std::sin(2.5 * x + m_t * 0.4 + k);
                const double band =
                    std::exp(-std::pow((y - centre) / 0.08, 2)) * (0.6 + 0.4 * std::sin(7 * x - m_t + k));
                const Colour hue = palette(k / 2.0);
                c = {c.r + hue.r * band, c.g + hue.g * band, c.b + hue.b * band};
            }
            return c;
        }
        case MotionStyle::contours: return contours(contourAcross(x), contourDown(y));
        case MotionStyle::metaballs: {
            double field = 0;
            for (const auto& [cx, cy] : m_centres)
                field += 0.015 / std::max(1e-6, (x - cx) * (x - cx) + (y - cy) * (y - cy));
            return mix(m_base, blobs(x, y), smoothstep(0.9, 1.1, field));
        }
        case MotionStyle::silk: {
            const double along = x * std::cos(0.6) + y * std::sin(0.6);
            const double v = wave(m_scale * 6 * along + 1.5 * std::sin(3 * y + m_t * 0.4) + m_t * 0.2);
            return mix(m_base, palette(v), 0.35 + 0.65 * v);
        }
        }
        return m_base;
    }

    // The field on a grid of `columns` × `rows` samples at the centres of their cells; the
    // same colours as `at`, with what depends on one axis only worked out once per line.
    template <class Store>
    void sampleGrid(int columns, int rows, Store store) const {
        const auto across = [&](int i) { return (i + 0.5) / columns * m_aspect; };
        const auto down = [&](int j) { return (j + 0.5) / rows; };
        // A field that adds a wave across to one down works each wave out once per line.
        const auto separable = [&](auto acrossTerm, auto downTerm, auto colour) {
            std::vector<double> columnTerms(std::size_t(columns), 0.0);
            for (int i = 0; i < columns; ++i)
                columnTerms[std::size_t(i)] = acrossTerm(across(i));
            for (int j = 0; j < rows; ++j) {
                const double rowTerm = downTerm(down(j));
                for (int i = 0; i < columns; ++i)
                    store(i, j, colour(columnTerms[std::size_t(i)], rowTerm));
            }
        };
        if (m_preset.style == MotionStyle::contours) {
            separable([&](double x) { return contourAcross(x); }, [&](double y) { return contourDown(y); },
                      [&](double a, double b) { return contours(a, b); });
        } else if (m_preset.style == MotionStyle::dither) {
            separable([&](double x) { return ditherAcross(x); }, [](double y) { return y; },
                      [&](double a, double y) { return steps(a, y); });
        } else if (m_preset.style == MotionStyle::halftone) {
            // Neighbouring samples share a dot, whose size is worked out once.
            for (int j = 0; j < rows; ++j) {
                const double y = down(j), cy = dotCentre(y);
                double cx = std::numeric_limits<double>::quiet_NaN(), size = 0;
                for (int i = 0; i < columns; ++i) {
                    const double x = across(i);
                    if (const double centre = dotCentre(x); centre != cx) {
                        cx = centre;
                        size = dotSize(cx, cy);
                    }
                    store(i, j, dot(x, y, cx, cy, size));
                }
            }
        } else {
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < columns; ++i)
                    store(i, j, at(across(i), down(j)));
        }
    }

private:
    // Halftone dots on a square grid, each as large as a wave through the grid says.
    static constexpr double kDotCell = 0.04;
    static double dotCentre(double at) { return (std::floor(at / kDotCell) + 0.5) * kDotCell; }
    double dotSize(double cx, double cy) const { return wave(3 * cx + 2 * cy + m_t * 0.5); }
    Colour dot(double x, double y, double cx, double cy, double size) const {
        const double dx = x - cx, dy = y - cy;  // within a cell, so no overflow for hypot to guard
        const double inside = smoothstep(0.5 * kDotCell * size + 0.002, 0.5 * kDotCell * size, std::sqrt(dx * dx + dy * dy));
        return mix(m_base, palette(size), inside);
    }

    // Colour steps down the picture along a wavy line.
    double ditherAcross(double x) const { return 0.15 * std::sin(5 * x + m_t * 0.5); }
    Colour steps(double across, double y) const {
        const double v = std::clamp(y + across, 0.0, 1.0);
        const double levels = double(m_colours.size());
        return palette(std::floor(v * levels) / std::max(1.0, levels - 1));
    }

    // Contour lines of a height field that is a sum of a wave across and a wave down.
    double contourAcross(double x) const { return 0.25 * std::sin(3 * x * m_scale + m_t * 0.3); }
    double contourDown(double y) const { return 0.25 * std::cos(4 * y * m_scale - m_t * 0.2); }
    Colour contours(double across, double down) const {
        const double h = 0.5 + across + down;
        const double level = h * 8 - std::floor(h * 8);
        const double line = smoothstep(0.42, 0.5, std::abs(level - 0.5));
        return mix(palette(h), m_colours.back(), line);
    }

    // The colours spread evenly over 0…1.
    Colour palette(double v) const {
        if (m_colours.size() == 1)
            return m_colours[0];
        const double at = std::clamp(v, 0.0, 1.0) * double(m_colours.size() - 1);
        const std::size_t i = std::min(std::size_t(at), m_colours.size() - 2);
        return mix(m_colours[i], m_colours[i + 1], at - double(i));
    }

    // Soft patches of colour drifting about the picture, one per moving centre.
    Colour blobs(double x, double y) const {
        Colour sum;
        double weights = 0;
        for (std::size_t k = 0; k < m_centres.size(); ++k) {
            const auto& [cx, cy] = m_centres[k];
            const double w = std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 0.08);
            const Colour& c = m_colours[k % m_colours.size()];
            sum = {sum.r + c.r * w, sum.g + c.g * w, sum.b + c.b * w};
            weights += w;
        }
        const Colour blend = weights > 0 ? Colour{sum.r / weights, sum.g / weights, sum.b / weights} : m_base;
        return mix(m_base, blend, std::min(1.0, weights * 2));
    }

    const MotionPreset& m_preset;
    double m_aspect;
    double m_t;
    double m_scale;
    Colour m_base;
    std::vector<Colour> m_colours;
    std::array<std::pair<double, double>, 4> m_centres{};
};

// Grain of ±`spread` levels on every channel: a fixed tile of hashed noise, shifted to
// another place each frame, added with saturation four pixels at a time. The tile is
// kept per spread as the words each pixel adds to and takes from red, green and blue.
constexpr int kGrainTile = 256;

struct GrainTile {
    std::vector<uint32_t> raise;
    std::vector<uint32_t> lower;
};

std::shared_ptr<const GrainTile> grainTile(int spread) {
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<const GrainTile>> tiles;
    std::lock_guard lock(mutex);
    auto& tile = tiles[spread];
    if (!tile) {
        auto made = std::make_shared<GrainTile>();
        made->raise.resize(std::size_t(kGrainTile) * kGrainTile);
        made->lower.resize(made->raise.size());
        for (uint32_t y = 0; y < uint32_t(kGrainTile); ++y) {
            for (uint32_t x = 0; x < uint32_t(kGrainTile); ++x) {
                uint32_t h = x * 374761393u + y * 668265263u;
                h = (h ^ (h >> 13)) * 1274126177u;
                const int offset = int((h ^ (h >> 16)) >> 24) * (2 * spread + 1) / 256 - spread;
                const uint32_t channels = uint32_t(std::abs(offset)) * 0x010101u;
                (offset > 0 ? made->raise : made->lower)[y * kGrainTile + x] = channels;
            }
        }
        tile = std::move(made);
    }
    return tile;
}

void addGrain(QImage& image, double amount, double time) {
    const int spread = int(std::lround(std::clamp(amount, 0.0, 1.0) * 255));
    if (spread == 0)
        return;
    // The tile's place this frame; across in steps of four, so four pixels never wrap.
    uint32_t frame = static_cast<uint32_t>(std::llround(time * 60)) * 2246822519u;
    frame = (frame ^ (frame >> 15)) * 2654435761u;
    const int shiftX = int((frame >> 8) & 63) * 4, shiftY = int(frame >> 24);
    const std::shared_ptr<const GrainTile> tile = grainTile(spread);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const std::size_t row = std::size_t((y + shiftY) & (kGrainTile - 1)) * kGrainTile;
        const uint32_t* raise = tile->raise.data() + row;
        const uint32_t* lower = tile->lower.data() + row;
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const int at = (x + shiftX) & (kGrainTile - 1);
            auto* pixels = reinterpret_cast<__m128i*>(line + x);
            const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raise + at));
            const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + at));
            _mm_storeu_si128(pixels, _mm_subs_epu8(_mm_adds_epu8(_mm_loadu_si128(pixels), up), down));
        }
        for (; x < width; ++x) {
            const int at = (x + shiftX) & (kGrainTile - 1);
            const __m128i pixel = _mm_cvtsi32_si128(int(line[x]));
            line[x] = uint32_t(_mm_cvtsi128_si32(
                _mm_subs_epu8(_mm_adds_epu8(pixel, _mm_cvtsi32_si128(int(raise[at]))), _mm_cvtsi32_si128(int(lower[at])))));
        }
    }
}

}  // namespace

QImage motionBackgroundImage(const MotionPreset& preset, QSize size, double time) {
    if (size.isEmpty())
        return {};
    const double aspect = double(size.width()) / size.height();
    const double shrink = std::min(1.0, double(mostSamples(preset.style)) / std::max(size.width(), size.height()));
    const QSize samples(std::max(1, int(std::lround(size.width() * shrink))),
                        std::max(1, int(std::lround(size.height() * shrink))));
    const Field field(preset, aspect, time);
    QImage small(samples, QImage::Format_ARGB32_Premultiplied);
    const auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    uchar* const bits = small.bits();
    const qsizetype stride = small.bytesPerLine();
    field.sampleGrid(samples.width(), samples.height(), [&](int x, int y, const Colour& c) {
        reinterpret_cast<QRgb*>(bits + y * stride)[x] = qRgb(byte(c.r), byte(c.g), byte(c.b));
    });
    QImage image = small.size() == size ? small : bilinearScaled(small, size, QRect(QPoint(0, 0), size));
    addGrain(image, preset.grain * 0.25, time);
    return image;
}

}  // namespace mirovan
