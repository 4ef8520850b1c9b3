#include "welcome/art/ConcentricRings.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <emmintrin.h>

#include "welcome/art/DevicePixels.h"

namespace mirovan {
namespace {

// One ring in device pixels, with its colour premultiplied by its opacity.
struct DeviceRing {
    float outer, inner;
    float red, green, blue, alpha;
};

// `ring`'s colour where its band covers a whole pixel, premultiplied.
QRgb solidPixel(const DeviceRing& ring) {
    const auto channel = [](float value) { return std::min(255, static_cast<int>(value + 0.5f)); };
    return qRgba(channel(ring.red), channel(ring.green), channel(ring.blue), channel(ring.alpha * 255));
}

// `over` laid on `under`, both premultiplied, rounded as Qt's raster engine blends a
// picture: each channel below is weighted by 255 − alpha, divided by 255 as (t + t/256 +
// 128) / 256, so a ring laid straight onto its target matches the ring drawn by Qt.
QRgb laidOver(QRgb under, QRgb over) {
    const std::uint64_t keep = 255 - qAlpha(over);
    std::uint64_t t = ((std::uint64_t{under} | (std::uint64_t{under} << 24)) & 0x00ff00ff00ff00ffu) * keep;
    t = ((t + ((t >> 8) & 0x00ff00ff00ff00ffu) + 0x0080008000800080u) >> 8) & 0x00ff00ff00ff00ffu;
    return over + (static_cast<QRgb>(t) | static_cast<QRgb>(t >> 24));
}

// Each 16-bit channel of `channels` weighted by the one in `keep` as `laidOver` does.
__m128i weighted(__m128i channels, __m128i keep) {
    const __m128i t = _mm_mullo_epi16(channels, keep);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// `over` laid on each of `count` pixels as `laidOver`, four at a time.
void layRun(QRgb* pixels, int count, QRgb over) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - qAlpha(over)));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(over));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(pixels + x);
        const __m128i under = _mm_loadu_si128(at);
        const __m128i kept = _mm_packus_epi16(weighted(_mm_unpacklo_epi8(under, zero), keep),
                                              weighted(_mm_unpackhi_epi8(under, zero), keep));
        _mm_storeu_si128(at, _mm_add_epi8(kept, colour));
    }
    for (; x < count; ++x)
        pixels[x] = laidOver(pixels[x], over);
}

// Lays `ring`, shaded by how much of each pixel its band covers, on the pixels of `row` at
// `columns`, `dy` pixels below the rings' centre, whose column is `cx`: four at a time,
// the last four made up by repeating the last column, each of whose lanes lays it from
// the value it had before.
void layEdgePixels(QRgb* row, std::span<const int> columns, const DeviceRing& ring, float cx, float dy) {
    const __m128 dySquared = _mm_set1_ps(dy * dy);
    const __m128 centre = _mm_set1_ps(cx);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1);
    const __m128 outerEdge = _mm_set1_ps(ring.outer + 0.5f);
    const __m128 innerEdge = _mm_set1_ps(ring.inner + 0.5f);
    const __m128 red = _mm_set1_ps(ring.red);
    const __m128 green = _mm_set1_ps(ring.green);
    const __m128 blue = _mm_set1_ps(ring.blue);
    const __m128 alpha = _mm_set1_ps(ring.alpha * 255);
    const __m128i most = _mm_set1_epi32(255);
    const __m128i fullKeep = _mm_set1_epi16(255);
    const __m128i zeroBytes = _mm_setzero_si128();
    const auto count = static_cast<int>(columns.size());
    for (int index = 0; index < count; index += 4) {
        std::array<int, 4> at{};
        for (int lane = 0; lane < 4; ++lane)
            at[lane] = columns[std::min(index + lane, count - 1)];
        const __m128 dx =
            _mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at.data()))), half),
                       centre);
        const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dySquared));
        const auto coverage = [&](__m128 edge) { return _mm_min_ps(_mm_max_ps(_mm_sub_ps(edge, distance), zero), one); };
        const __m128 cover = _mm_sub_ps(coverage(outerEdge), coverage(innerEdge));
        const auto channel = [&](__m128 value) {
            return _mm_min_epi16(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(value, cover), half)), most);
        };
        const __m128i over = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi32(channel(alpha), 24), _mm_slli_epi32(channel(red), 16)),
            _mm_or_si128(_mm_slli_epi32(channel(green), 8), channel(blue)));
        const __m128i under = _mm_setr_epi32(static_cast<int>(row[at[0]]), static_cast<int>(row[at[1]]),
                                             static_cast<int>(row[at[2]]), static_cast<int>(row[at[3]]));
        // Each pixel's 255 − alpha in all four of its channels.
        const __m128i overLow = _mm_unpacklo_epi8(over, zeroBytes);
        const __m128i overHigh = _mm_unpackhi_epi8(over, zeroBytes);
        const __m128i keepLow =
            _mm_sub_epi16(fullKeep, _mm_shufflehi_epi16(_mm_shufflelo_epi16(overLow, 0xff), 0xff));
        const __m128i keepHigh =
            _mm_sub_epi16(fullKeep, _mm_shufflehi_epi16(_mm_shufflelo_epi16(overHigh, 0xff), 0xff));
        const __m128i kept = _mm_packus_epi16(weighted(_mm_unpacklo_epi8(under, zeroBytes), keepLow),
                                              weighted(_mm_unpackhi_epi8(under, zeroBytes), keepHigh));
        std::array<QRgb, 4> laid{};
        _mm_storeu_si128(reinterpret_cast<__m128i*>(laid.data()), _mm_add_epi8(kept, over));
        for (int lane = 0; lane < 4; ++lane)
            row[at[lane]] = laid[lane];
    }
}

// The columns whose centres lie within `radius` of the centre, `dy` pixels below it in
// column `cx`, as first and last (first > last when there are none).
std::pair<int, int> columnsWithin(float radius, float cx, float dy) {
    if (radius <= 0 || std::abs(dy) >= radius)
        return {1, 0};
    const float half = std::sqrt(radius * radius - dy * dy);
    return {static_cast<int>(std::ceil(cx - half - 0.5f)), static_cast<int>(std::floor(cx + half - 0.5f))};
}

// Lays `ring` over `row` (`width` pixels) at `dy` pixels below the rings' centre,
// whose column is `cx`: only the pixels around the band are visited, and those wholly
// inside it, most of a wide ring, are laid down in runs without a square root; the
// columns of the band's edges are gathered in `edges` and shaded together.
void addRingToRow(QRgb* row, int width, const DeviceRing& ring, float cx, float dy, std::vector<int>& edges) {
    const auto [reachFirst, reachLast] = columnsWithin(ring.outer + 0.5f, cx, dy);
    const int first = std::max(0, reachFirst);
    const int last = std::min(width - 1, reachLast);
    if (first > last)
        return;
    const auto [holeFirst, holeLast] = columnsWithin(ring.inner - 0.5f, cx, dy);
    const auto [solidFirst, solidLast] = columnsWithin(ring.outer - 0.5f, cx, dy);
    const auto [edgeFirst, edgeLast] = columnsWithin(ring.inner + 0.5f, cx, dy);
    const bool hasInnerEdge = edgeFirst <= edgeLast;
    const auto isSolid = [&](int x) {
        return solidFirst <= x && x <= solidLast && (!hasInnerEdge || x < edgeFirst || x > edgeLast);
    };
    // The first solid column after `x`, past the last column when there is none.
    const auto nextSolid = [&](int x) {
        int next = std::max(x + 1, solidFirst);
        if (hasInnerEdge && edgeFirst <= next && next <= edgeLast)
            next = edgeLast + 1;
        return next <= solidLast ? next : last + 1;
    };
    edges.clear();
    for (int x = first; x <= last; ++x) {
        if (holeFirst <= x && x <= holeLast) {
            x = holeLast;
            continue;
        }
        if (isSolid(x)) {
            const int end = std::min(last, hasInnerEdge && x < edgeFirst ? std::min(solidLast, edgeFirst - 1) : solidLast);
            layRun(row + x, end - x + 1, solidPixel(ring));
            x = end;
            continue;
        }
        int end = std::min(last, nextSolid(x) - 1);
        if (holeFirst <= holeLast && x < holeFirst)
            end = std::min(end, holeFirst - 1);
        for (int column = x; column <= end; ++column)
            edges.push_back(column);
        x = end;
    }
    layEdgePixels(row, edges, ring, cx, dy);
}

// Lays `rings`, centred on `centre`, over the pixels of `image` inside `area`.
void layRings(QImage& image, const QRect& area, QPointF centre, std::span<const DeviceRing> rings) {
    const auto cx = static_cast<float>(centre.x() - area.left());
    std::vector<int> edges;
    edges.reserve(static_cast<std::size_t>(area.width()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left();
        const auto dy = static_cast<float>(y + 0.5 - centre.y());
        for (const DeviceRing& ring : rings)
            addRingToRow(row, area.width(), ring, cx, dy, edges);
    }
}

// The picture `painter` paints on, when the rings can be laid on it pixel by pixel as Qt
// would blend them: a 32-bit premultiplied or opaque image, painted over.
QImage* pixelTarget(QPainter& painter) {
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32 ? image : nullptr;
}

// The device pixels of `square` inside the painter's clip and its system clip.
QRegion pixelsInsideClip(const QPainter& painter, const QRect& square) {
    QRect inside = square;
    if (painter.hasClipping()) {
        // Rounded as Qt's raster engine places a clip rectangle.
        const QRectF clip = painter.deviceTransform().mapRect(painter.clipBoundingRect());
        const QPoint from(qRound(clip.left()), qRound(clip.top()));
        inside &= QRect(from, QPoint(qRound(clip.right()), qRound(clip.bottom())) - QPoint(1, 1));
    }
    QRegion pixels(inside);
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        pixels &= system;
    return pixels;
}

// The picture the rings are worked out in where they cannot be laid on the target,
// kept from frame to frame.
QImage& ringPicture(QSize size) {
    static QImage picture;
    if (picture.width() < size.width() || picture.height() < size.height())
        picture = QImage(size.expandedTo(picture.size()), QImage::Format_ARGB32_Premultiplied);
    return picture;
}

}  // namespace

void paintConcentricRings(QPainter& painter, QPointF centre, std::span<const RingBand> rings, const QColor& colour) {
    const double scale = devicePixelsPerPoint(painter);
    QImage* target = pixelTarget(painter);
    // Laid straight on the target, the rings carry the painter's opacity themselves.
    const double opacity = colour.alphaF() * (target != nullptr ? painter.opacity() : 1);
    std::vector<DeviceRing> visible;
    double reach = 0;
    for (const RingBand& ring : rings) {
        const double alpha = opacity * ring.opacity;
        if (alpha * 255 < 0.5 || ring.outerRadius <= 0 || ring.width <= 0)
            continue;
        const auto premultiplied = [&](double channel) { return static_cast<float>(channel * 255 * alpha); };
        visible.push_back({static_cast<float>(ring.outerRadius * scale),
                           static_cast<float>(std::max(0.0, ring.outerRadius - ring.width) * scale),
                           premultiplied(colour.redF()), premultiplied(colour.greenF()), premultiplied(colour.blueF()),
                           static_cast<float>(alpha)});
        reach = std::max(reach, ring.outerRadius * scale + 1);
    }
    if (visible.empty())
        return;
    const QPointF deviceCentre = deviceAt(painter, centre);
    const QPoint topLeft(static_cast<int>(std::floor(deviceCentre.x() - reach)),
                         static_cast<int>(std::floor(deviceCentre.y() - reach)));
    const QPoint bottomRight(static_cast<int>(std::ceil(deviceCentre.x() + reach)) - 1,
                             static_cast<int>(std::ceil(deviceCentre.y() + reach)) - 1);
    const QRegion shown = pixelsInsideClip(painter, QRect(topLeft, bottomRight));
    if (target != nullptr) {
        // Only the pixels the bands cover are touched.
        for (const QRect& area : shown & target->rect())
            layRings(*target, area, deviceCentre, visible);
        return;
    }
    if (shown.isEmpty())
        return;
    const QRect bounds = shown.boundingRect();
    QImage& picture = ringPicture(bounds.size());
    const QRect local(QPoint(0, 0), bounds.size());
    for (int y = 0; y < local.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), local.width(), QRgb{0});
    layRings(picture, local, deviceCentre - QPointF(bounds.topLeft()), visible);
    drawOnDevicePixels(painter, bounds.topLeft(), picture, local);
}

}  // namespace mirovan
