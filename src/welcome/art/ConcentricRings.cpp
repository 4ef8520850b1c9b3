#include "welcome/art/ConcentricRings.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "welcome/art/DevicePixels.h"

namespace mirovan {
namespace {

// One ring in device pixels, with its colour premultiplied by its opacity.
struct DeviceRing {
    float outer, inner;
    float red, green, blue, alpha;
};

float coverage(float edge, float distance) { return std::clamp(edge + 0.5f - distance, 0.0f, 1.0f); }

// `under` with `ring` laid over it at `cover`.
QRgb laidOver(QRgb under, const DeviceRing& ring, float cover) {
    const float keep = 1 - ring.alpha * cover;
    const auto channel = [&](float over, int below) {
        return std::min(255, static_cast<int>(over * cover + static_cast<float>(below) * keep + 0.5f));
    };
    return qRgba(channel(ring.red, qRed(under)), channel(ring.green, qGreen(under)), channel(ring.blue, qBlue(under)),
                 channel(ring.alpha * 255, qAlpha(under)));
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
// inside it, most of a wide ring, are laid down in runs without a square root.
void addRingToRow(QRgb* row, int width, const DeviceRing& ring, float cx, float dy) {
    const auto [reachFirst, reachLast] = columnsWithin(ring.outer + 0.5f, cx, dy);
    const int first = std::max(0, reachFirst);
    const int last = std::min(width - 1, reachLast);
    if (first > last)
        return;
    const auto [holeFirst, holeLast] = columnsWithin(ring.inner - 0.5f, cx, dy);
    const auto [solidFirst, solidLast] = columnsWithin(ring.outer - 0.5f, cx, dy);
    const auto [edgeFirst, edgeLast] = columnsWithin(ring.inner + 0.5f, cx, dy);
    const QRgb solid = laidOver(0, ring, 1);
    const auto isSolid = [&](int x) {
        return solidFirst <= x && x <= solidLast && (edgeFirst > edgeLast || x < edgeFirst || x > edgeLast);
    };
    for (int x = first; x <= last; ++x) {
        if (holeFirst <= x && x <= holeLast) {
            x = holeLast;
            continue;
        }
        if (isSolid(x)) {
            const int end = std::min(last, edgeFirst <= edgeLast && x < edgeFirst ? std::min(solidLast, edgeFirst - 1)
                                                                                : solidLast);
            // A plain loop: this run is most of a wide band's pixels, and mostly bare.
            for (; x <= end; ++x)
                row[x] = row[x] == 0 ? solid : laidOver(row[x], ring, 1);
            --x;
            continue;
        }
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float cover = coverage(ring.outer, distance) - coverage(ring.inner, distance);
        if (cover > 0)
            row[x] = laidOver(row[x], ring, cover);
    }
}

// The picture the rings are worked out in, kept from frame to frame.
QImage& ringPicture(QSize size) {
    static QImage picture;
    if (picture.width() < size.width() || picture.height() < size.height())
        picture = QImage(size.expandedTo(picture.size()), QImage::Format_ARGB32_Premultiplied);
    return picture;
}

}  // namespace

void paintConcentricRings(QPainter& painter, QPointF centre, std::span<const RingBand> rings, const QColor& colour) {
    const double scale = devicePixelsPerPoint(painter);
    std::vector<DeviceRing> visible;
    double reach = 0;
    for (const RingBand& ring : rings) {
        const double alpha = colour.alphaF() * ring.opacity;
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
    const QSize size(static_cast<int>(std::ceil(deviceCentre.x() + reach)) - topLeft.x(),
                     static_cast<int>(std::ceil(deviceCentre.y() + reach)) - topLeft.y());
    QImage& picture = ringPicture(size);
    const QPointF local = deviceCentre - QPointF(topLeft);
    const QRect square(topLeft, size);
    // Pixels outside the clip are never laid down.
    QRect shown = square;
    if (painter.hasClipping())
        shown &= painter.deviceTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        shown &= system.boundingRect();
    if (shown.isEmpty())
        return;
    const QRect bounds = shown.translated(-topLeft);
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::memset(row + bounds.left(), 0, static_cast<std::size_t>(bounds.width()) * sizeof(QRgb));
        const float dy = static_cast<float>(y + 0.5 - local.y());
        for (const DeviceRing& ring : visible)
            addRingToRow(row + bounds.left(), bounds.width(), ring, static_cast<float>(local.x() - bounds.left()), dy);
    }
    drawOnDevicePixels(painter, topLeft + bounds.topLeft(), picture, bounds);
}

}  // namespace mirovan
