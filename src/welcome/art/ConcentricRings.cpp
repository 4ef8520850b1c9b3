#include "welcome/art/ConcentricRings.h"

#include <QImage>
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

using DeviceRing = RingPixels::DeviceRing;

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

// The columns whose centres lie within each of the four radii that shade `ring`'s band,
// `dy` pixels below the rings' centre, whose column is `cx`, as first and last (first >
// last when there are none), all four at once: the band's reach (its outer edge moved
// out by half a pixel), its hole (the inner edge moved in), its solid (the outer edge
// moved in) and its inner edge (the inner edge moved out).
struct RowSpans {
    std::array<int, 4> first, last;
};

RowSpans spansOf(const DeviceRing& ring, float cx, float dy) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 radius = _mm_setr_ps(ring.outer + 0.5f, ring.inner - 0.5f, ring.outer - 0.5f, ring.inner + 0.5f);
    const __m128 crossed = _mm_and_ps(_mm_cmpgt_ps(radius, zero), _mm_cmpgt_ps(radius, _mm_set1_ps(std::abs(dy))));
    const __m128 reach = _mm_sqrt_ps(_mm_max_ps(_mm_sub_ps(_mm_mul_ps(radius, radius), _mm_set1_ps(dy * dy)), zero));
    const __m128 centre = _mm_set1_ps(cx);
    const __m128 low = _mm_sub_ps(_mm_sub_ps(centre, reach), half);
    const __m128 high = _mm_sub_ps(_mm_add_ps(centre, reach), half);
    // Rounded up and down: truncated, then moved by one where that went the wrong way.
    const __m128i lowTruncated = _mm_cvttps_epi32(low);
    const __m128i highTruncated = _mm_cvttps_epi32(high);
    const __m128i up = _mm_sub_epi32(lowTruncated, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(lowTruncated), low)));
    const __m128i down =
        _mm_add_epi32(highTruncated, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(highTruncated), high)));
    const __m128i inside = _mm_castps_si128(crossed);
    RowSpans spans;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(spans.first.data()),
                     _mm_or_si128(_mm_and_si128(inside, up), _mm_andnot_si128(inside, _mm_set1_epi32(1))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(spans.last.data()), _mm_and_si128(inside, down));
    return spans;
}

// Lays `ring` over `row` (`width` pixels) at `dy` pixels below the rings' centre,
// whose column is `cx`, leaving alone the columns from `hiddenFirst` to `hiddenLast`
// (none when first > last): only the pixels around the band are visited, and those
// wholly inside it, most of a wide ring, are laid down in runs without a square root;
// the columns of the band's edges are gathered in `edges`, room for `width` of them,
// and shaded together.
void addRingToRow(QRgb* row, int width, const DeviceRing& ring, float cx, float dy, int hiddenFirst, int hiddenLast,
                  int* edges) {
    const RowSpans spans = spansOf(ring, cx, dy);
    const int first = std::max(0, spans.first[0]);
    const int last = std::min(width - 1, spans.last[0]);
    if (first > last || (hiddenFirst <= first && last <= hiddenLast))
        return;
    const int holeFirst = spans.first[1], holeLast = spans.last[1];
    const int solidFirst = spans.first[2], solidLast = spans.last[2];
    const int edgeFirst = spans.first[3], edgeLast = spans.last[3];
    const bool hasInnerEdge = edgeFirst <= edgeLast;
    const QRgb solid = solidPixel(ring);
    const auto isSolid = [&](int x) {
        return solidFirst <= x && x <= solidLast && (!hasInnerEdge || x < edgeFirst || x > edgeLast);
    };
    int edgeCount = 0;
    // The columns from `from` to `to`.
    const auto layColumns = [&](int from, int to) {
        // The first solid column after `x`, past `to` when there is none.
        const auto nextSolid = [&](int x) {
            int next = std::max(x + 1, solidFirst);
            if (hasInnerEdge && edgeFirst <= next && next <= edgeLast)
                next = edgeLast + 1;
            return next <= solidLast ? next : to + 1;
        };
        for (int x = from; x <= to; ++x) {
            if (holeFirst <= x && x <= holeLast) {
                x = holeLast;
                continue;
            }
            if (isSolid(x)) {
                const int end =
                    std::min(to, hasInnerEdge && x < edgeFirst ? std::min(solidLast, edgeFirst - 1) : solidLast);
                layRun(row + x, end - x + 1, solid);
                x = end;
                continue;
            }
            int end = std::min(to, nextSolid(x) - 1);
            if (holeFirst <= holeLast && x < holeFirst)
                end = std::min(end, holeFirst - 1);
            for (int column = x; column <= end; ++column)
                edges[edgeCount++] = column;
            x = end;
        }
    };
    if (hiddenFirst > hiddenLast || hiddenLast < first || hiddenFirst > last) {
        layColumns(first, last);
    } else {
        layColumns(first, hiddenFirst - 1);
        layColumns(hiddenLast + 1, last);
    }
    if (edgeCount > 0)
        layEdgePixels(row, std::span<const int>(edges, static_cast<std::size_t>(edgeCount)), ring, cx, dy);
}

// Lays `rings`, centred on `centre`, over the pixels of `image` inside `area`, but for
// those of `hidden`.
void layRings(QImage& image, const QRect& area, QPointF centre, std::span<const DeviceRing> rings,
              const RoundedPixels* hidden = nullptr) {
    const auto cx = static_cast<float>(centre.x() - area.left());
    // Kept from call to call: the rings are laid a band of rows at a time.
    thread_local std::vector<int> edges;
    if (edges.size() < static_cast<std::size_t>(area.width()))
        edges.resize(static_cast<std::size_t>(area.width()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left();
        const auto dy = static_cast<float>(y + 0.5 - centre.y());
        const auto [hiddenFirst, hiddenLast] = hidden != nullptr ? hidden->columns(y) : std::pair{1, 0};
        for (const DeviceRing& ring : rings)
            addRingToRow(row, area.width(), ring, cx, dy, hiddenFirst - area.left(), hiddenLast - area.left(),
                         edges.data());
    }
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
    RingPixels(painter, centre, rings, colour).paint(painter);
}

RingPixels::RingPixels(const QPainter& painter, QPointF centre, std::span<const RingBand> rings, const QColor& colour)
    : m_straight(pixelTarget(painter) != nullptr) {
    const double scale = devicePixelsPerPoint(painter);
    // Laid straight on the target, the rings carry the painter's opacity themselves.
    const double opacity = colour.alphaF() * (m_straight ? painter.opacity() : 1);
    double reach = 0;
    for (const RingBand& ring : rings) {
        const double alpha = opacity * ring.opacity;
        if (alpha * 255 < 0.5 || ring.outerRadius <= 0 || ring.width <= 0)
            continue;
        const auto premultiplied = [&](double channel) { return static_cast<float>(channel * 255 * alpha); };
        m_rings.push_back({static_cast<float>(ring.outerRadius * scale),
                           static_cast<float>(std::max(0.0, ring.outerRadius - ring.width) * scale),
                           premultiplied(colour.redF()), premultiplied(colour.greenF()), premultiplied(colour.blueF()),
                           static_cast<float>(alpha)});
        reach = std::max(reach, ring.outerRadius * scale + 1);
    }
    if (m_rings.empty())
        return;
    m_centre = deviceAt(painter, centre);
    const QPoint topLeft(static_cast<int>(std::floor(m_centre.x() - reach)),
                         static_cast<int>(std::floor(m_centre.y() - reach)));
    const QPoint bottomRight(static_cast<int>(std::ceil(m_centre.x() + reach)) - 1,
                             static_cast<int>(std::ceil(m_centre.y() + reach)) - 1);
    m_pixels = pixelsInsideClip(painter, QRect(topLeft, bottomRight));
}

void RingPixels::lay(QImage& target, const QRect& band, const RoundedPixels* hidden) const {
    const QRegion inside = m_pixels & (band & target.rect());
    for (const QRect& area : inside)
        layRings(target, area, m_centre, m_rings, hidden);
}

void RingPixels::paint(QPainter& painter) const {
    if (m_pixels.isEmpty())
        return;
    if (m_straight) {
        // Only the pixels the bands cover are touched.
        QImage& target = *pixelTarget(painter);
        const QRegion inside = m_pixels & target.rect();
        for (const QRect& area : inside)
            layRings(target, area, m_centre, m_rings);
        return;
    }
    const QRect bounds = m_pixels.boundingRect();
    QImage& picture = ringPicture(bounds.size());
    const QRect local(QPoint(0, 0), bounds.size());
    for (int y = 0; y < local.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), local.width(), QRgb{0});
    layRings(picture, local, m_centre - QPointF(bounds.topLeft()), m_rings);
    drawOnDevicePixels(painter, bounds.topLeft(), picture, local);
}

}  // namespace mirovan
