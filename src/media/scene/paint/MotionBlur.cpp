/*
 * Both blurs paint the mean of shifted or enlarged copies back into the picture. Each picks enough
 * copies to keep neighbouring ones within a pixel along the line or at the longer side's edges.
 */
#include "media/scene/paint/MotionBlur.h"

#include <cmath>

#include <QPainter>

namespace mirovan {

namespace {

// Averages copies of the picture drawn through `placement(i, count)` for i in 0…count−1:
// each copy is laid at opacity 1/(i + 1) over the mean of those before it.
template <typename Placement>
void averageCopies(QImage& image, int count, Placement placement) {
    // The painter overwrites `image`, so the copies need an untouched source.
    const QImage source = image.copy();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < count; ++i) {
        // Opacities 1, 1/2, 1/3 leave three copies weighing a third each.
        painter.setOpacity(1.0 / (i + 1));
        painter.setTransform(placement(i, count));
        painter.drawImage(0, 0, source);
    }
}

}  // namespace

void applyDirectionalBlur(QImage& image, double radius, double angle) {
    // Also turns away NaN, and a positive radius gives at least three copies, so n − 1 is never
    // zero.
    if (!(radius > 0) || image.isNull())
        return;
    // Radius 2.5 gives 7 copies, 5/6 pixel apart.
    const int count = 2 * static_cast<int>(std::ceil(radius)) + 1;
    const double dx = std::cos(angle);
    const double dy = std::sin(angle);
    averageCopies(image, count, [&](int i, int n) {
        const double along = -radius + 2 * radius * i / (n - 1);
        return QTransform::fromTranslate(along * dx, along * dy);
    });
}

void applyZoomBlur(QImage& image, double amount) {
    if (!(amount > 0) || image.isNull())
        return;
    const int count = static_cast<int>(std::ceil(amount)) + 1;
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    const double edge = std::max(centre.x(), centre.y());
    averageCopies(image, count, [&](int i, int n) {
        const double scale = 1 + amount / edge * i / (n - 1);
        QTransform t;
        // Applied to points in reverse: centre to origin, scale, back.
        t.translate(centre.x(), centre.y());
        t.scale(scale, scale);
        t.translate(-centre.x(), -centre.y());
        return t;
    });
}

}  // namespace mirovan
