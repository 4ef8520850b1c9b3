#include "welcome/art/ConcentricRings.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/pixels/PixelKernels.h"
#include "welcome/art/DevicePixels.h"

namespace mirovan {
namespace {

using DeviceRing = RingPixels::DeviceRing;

// `ring`'s colour where its band covers a whole pixel, premultiplied.
QRgb solidPixel(const DeviceRing& ring) {
    const auto channel = [](float value) { return std::min(255, static_cast<int>(value + 0.5f)); };
    return qRgba(channel(ring.red), channel(ring.green), channel(ring.blue), channel(ring.alpha * 255));
}

// Lays `ring` over `row` (`width` pixels) at `dy` pixels below the rings' centre,
// whose column is `cx`, leaving alone the columns from `hiddenFirst` to `hiddenLast`
// (none when first > last): only the pixels around the band are visited, and those
// wholly inside it, most of a wide ring, are laid down in runs without a square root;
// the columns of the band's edges are gathered in `edges`, room for `width` of them,
// and shaded together.
void addRingToRow(QRgb* row, int width, const DeviceRing& ring, float cx, float dy, int hiddenFirst, int hiddenLast,
                  int* edges) {
    const PixelKernels& kernels = pixelKernels();
    const RingSpans spans = kernels.ringSpans(ring, cx, dy);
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
                kernels.layRun(row + x, end - x + 1, solid);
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
        layRingEdges(row, edges, edgeCount, ring, cx, dy);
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
