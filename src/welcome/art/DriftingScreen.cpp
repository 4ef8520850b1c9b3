#include "welcome/art/DriftingScreen.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "welcome/art/SoftLayers.h"

namespace mirovan {
namespace {

// Each blob's size, opacity, half period, start and travel, in fractions of the screen.
struct BlobPath {
    double width, height, opacity, k, startX, startY, travelX, travelY;
};
constexpr std::array<BlobPath, 3> kPaths{{
    {1.2, 0.6, 1.0, 9, -0.4, -0.12, 0.216, 0.06},
    {1.1, 0.5, 0.9, 11, 0.3, 0.3, -0.22, -0.04},
    {1.1, 0.5, 0.85, 10, -0.2, 0.66, 0.132, -0.07},
}};

}  // namespace

double DriftingScreen::easedPhase(double time, double k) {
    const double u = time / k;
    const double m = u - 2 * std::trunc(u / 2);
    const double x = std::clamp(m < 1 ? m : 2 - m, 0.0, 1.0);
    return (3 - 2 * x) * x * x;
}

std::vector<DriftingScreen::Blob> DriftingScreen::layout(QSizeF size) const {
    std::vector<Blob> placed;
    const std::size_t count = std::min(blobs.size(), kPaths.size());
    for (std::size_t index = 0; index < count; ++index) {
        const BlobPath& path = kPaths[index];
        const double s = easedPhase(time, path.k);
        const QPointF at((path.startX + s * path.travelX) * size.width(), (path.startY + s * path.travelY) * size.height());
        placed.push_back({QRectF(at, QSizeF(path.width * size.width(), path.height * size.height())), blobs[index],
                          path.opacity});
    }
    return placed;
}

void DriftingScreen::paint(QPainter& painter, const QRectF& area) const {
    const std::vector<Blob> placed = layout(area.size());
    paintBlurred(
        painter, area, blur,
        [&](QPainter& inner) {
            inner.fillRect(area, base);
            inner.setPen(Qt::NoPen);
            for (const Blob& blob : placed) {
                QColor colour = blob.colour;
                colour.setAlphaF(colour.alphaF() * blob.opacity);
                inner.setBrush(colour);
                inner.drawEllipse(blob.rect.translated(area.topLeft()));
            }
        },
        true);
}

}  // namespace mirovan
