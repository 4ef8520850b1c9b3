#pragma once

#include <QColor>
#include <QPointF>
#include <QRegion>

#include <span>
#include <vector>

#include "platform/core/pixels/RingShading.h"

class QImage;
class QPainter;

namespace mirovan {

struct RoundedPixels;

// One ring of `paintConcentricRings`, in points: a band `width` wide lying inside the
// circle of `outerRadius`, at `opacity`.
struct RingBand {
    double outerRadius;
    double width;
    double opacity;
};

// Draws `rings` around `centre` in `colour`. Each ring's antialiased band is worked out
// at device resolution and laid straight on the painter's picture when that is a 32-bit
// image, touching only the pixels the bands cover (on any other device the rings go
// onto the painter as one picture): a ring grown to hundreds of pixels costs what its
// band covers, where a stroked path costs a frame. Only the pixels inside the painter's
// clip, taken as the rectangle around it, are worked out.
void paintConcentricRings(QPainter& painter, QPointF centre, std::span<const RingBand> rings, const QColor& colour);

// The rings of `paintConcentricRings` worked out for one painter, at its transform, clip
// and opacity, so that they can also be laid on its picture a band of rows at a time:
// straight after whatever lies under them, while those rows are still in the cache.
class RingPixels {
public:
    // One ring in device pixels, with its colour premultiplied by its opacity.
    using DeviceRing = RingShade;

    RingPixels(const QPainter& painter, QPointF centre, std::span<const RingBand> rings, const QColor& colour);

    // Whether the rings go straight onto the painter's picture (`pixelTarget`).
    bool laysStraight() const { return m_straight; }
    // Lays the rings on the pixels of `band`, device pixels of `target`, the picture of
    // the painter they were worked out for: only those inside its clip, and none of
    // `hidden`, which something opaque laid over them will hide. Only when they lay
    // straight.
    void lay(QImage& target, const QRect& band, const RoundedPixels* hidden = nullptr) const;
    // Draws the rings as `paintConcentricRings`, with the painter they were worked out for.
    void paint(QPainter& painter) const;

private:
    std::vector<DeviceRing> m_rings;
    QPointF m_centre;
    // The device pixels of the rings' square inside the painter's clip.
    QRegion m_pixels;
    bool m_straight = false;
};

}  // namespace mirovan
