#include "welcome/art/ConcentricRings.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Lays `ring` over `row` (`width` pixels) at `dy` pixels below the rings' centre,
// whose column is `cx`: only the pixels around the band are visited.
void addRingToRow(QRgb* row, int width, const DeviceRing& ring, float cx, float dy) {
    const float outerReach = ring.outer + 0.5f;
    if (std::abs(dy) >= outerReach)
        return;
    const float halfChord = std::sqrt(outerReach * outerReach - dy * dy);
    // Pixels whose centres lie this close to the centre's column are inside the hole.
    const float holeEdge = ring.inner - 0.5f;
    const float halfHole = std::abs(dy) < holeEdge ? std::sqrt(holeEdge * holeEdge - dy * dy) : 0.0f;
    const int first = std::max(0, static_cast<int>(std::floor(cx - halfChord - 0.5f)));
    const int last = std::min(width - 1, static_cast<int>(std::ceil(cx + halfChord - 0.5f)));
    const int holeStart = static_cast<int>(std::floor(cx - halfHole - 0.5f)) + 1;
    const int holeEnd = static_cast<int>(std::ceil(cx + halfHole - 0.5f));
    // Pixels whose centres lie between these distances are wholly inside the band: most
    // of a wide ring, laid down without a square root.
    const float solidOuter = ring.outer - 0.5f;
    const float solidInner = ring.inner + 0.5f;
    const float solidOuterSquared = solidOuter > 0 ? solidOuter * solidOuter : -1.0f;
    const float solidInnerSquared = solidInner * solidInner;
    const auto rounded = [](float value) { return std::min(255, static_cast<int>(value + 0.5f)); };
    const QRgb solid = qRgba(rounded(ring.red), rounded(ring.green), rounded(ring.blue), rounded(ring.alpha * 255));
    for (int x = first; x <= last; ++x) {
        if (halfHole > 0 && x == holeStart && holeEnd > holeStart)
            x = holeEnd;
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float squared = dx * dx + dy * dy;
        const QRgb under = row[x];
        const bool inside = squared <= solidOuterSquared && squared >= solidInnerSquared;
        if (inside && under == 0) {
            row[x] = solid;
            continue;
        }
        const float distance = std::sqrt(squared);
        const float cover = inside ? 1.0f : coverage(ring.outer, distance) - coverage(ring.inner, distance);
        if (cover <= 0)
            continue;
        const float keep = 1 - ring.alpha * cover;
        const auto channel = [&](float over, int below) {
            return std::min(255, static_cast<int>(over * cover + static_cast<float>(below) * keep + 0.5f));
        };
        row[x] = qRgba(channel(ring.red, qRed(under)), channel(ring.green, qGreen(under)),
                       channel(ring.blue, qBlue(under)), channel(ring.alpha * 255, qAlpha(under)));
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
