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
    for (int x = first; x <= last; ++x) {
        if (halfHole > 0 && x == holeStart && holeEnd > holeStart)
            x = holeEnd;
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float cover = coverage(ring.outer, distance) - coverage(ring.inner, distance);
        if (cover <= 0)
            continue;
        const QRgb under = row[x];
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

// Strips this many points high follow a band closely enough.
constexpr double kStripPoints = 4;

// Adds to `area` the strips of whole points covering the band between `outer` and
// `inner` around `centre`.
void addBandStrips(QRegion& area, QPointF centre, double outer, double inner) {
    const double reach = outer + 1;
    for (double top = std::floor(centre.y() - reach); top < centre.y() + reach; top += kStripPoints) {
        const double bottom = top + kStripPoints;
        const double nearest = top <= centre.y() && centre.y() <= bottom
                                   ? 0
                                   : std::min(std::abs(top - centre.y()), std::abs(bottom - centre.y()));
        const double farthest = std::max(std::abs(top - centre.y()), std::abs(bottom - centre.y()));
        const double half = std::sqrt(std::max(0.0, reach * reach - nearest * nearest));
        const double holeEdge = inner - 1;
        const double hole = farthest < holeEdge ? std::sqrt(holeEdge * holeEdge - farthest * farthest) : 0;
        const auto strip = [&](double left, double right) {
            area += QRect(QPoint(static_cast<int>(std::floor(left)), static_cast<int>(top)),
                          QPoint(static_cast<int>(std::ceil(right)), static_cast<int>(bottom) - 1));
        };
        if (hole <= 1) {
            strip(centre.x() - half, centre.x() + half);
        } else {
            strip(centre.x() - half, centre.x() - hole);
            strip(centre.x() + hole, centre.x() + half);
        }
    }
}

}  // namespace

QRegion concentricRingsArea(QPointF centre, std::span<const RingBand> rings) {
    QRegion area;
    for (const RingBand& ring : rings)
        if (ring.outerRadius > 0 && ring.width > 0)
            addBandStrips(area, centre, ring.outerRadius, std::max(0.0, ring.outerRadius - ring.width));
    return area;
}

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
    // Pixels outside the system clip are never laid down, so they are left as they are.
    QRegion shown = painter.paintEngine()->systemClip();
    shown = shown.isEmpty() ? QRegion(square) : shown & square;
    if (shown.isEmpty())
        return;
    const QRect bounds = shown.boundingRect().translated(-topLeft);
    std::vector<std::pair<int, int>> spans;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        spans.clear();
        for (const QRect& rect : shown)
            if (rect.top() - topLeft.y() <= y && y <= rect.bottom() - topLeft.y())
                spans.emplace_back(rect.left() - topLeft.x(), rect.width());
        if (spans.empty())
            continue;
        for (const auto& [left, width] : spans)
            std::memset(row + left, 0, static_cast<std::size_t>(width) * sizeof(QRgb));
        const float dy = static_cast<float>(y + 0.5 - local.y());
        for (const DeviceRing& ring : visible)
            addRingToRow(row, size.width(), ring, static_cast<float>(local.x()), dy);
    }
    drawOnDevicePixels(painter, topLeft + bounds.topLeft(), picture, bounds);
}

}  // namespace mirovan
