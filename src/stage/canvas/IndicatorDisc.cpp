/*
 * Draws the disc straight onto the painter when there is no blur; otherwise draws it on an
 * offscreen sprite, blurs that and paints it centred on the same point. Both paths share
 * drawDisc().
 */
#include "stage/canvas/IndicatorDisc.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPaintDevice>

#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {

namespace {

// Changes the painter's pen, brush and render hint, so a caller that lends its own painter saves
// and restores it.
void drawDisc(QPainter& painter, QPointF centre, const IndicatorDisc& disc, const QColor& color) {
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    fill.setAlphaF(float(color.alphaF() * std::clamp(disc.fillOpacity, 0.0, 1.0)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, disc.radius, disc.radius);
    if (disc.ringWidth > 0 && disc.ringOpacity > 0) {
        const double width = std::min(disc.ringWidth, disc.radius);
        QColor ring = color;
        ring.setAlphaF(float(color.alphaF() * std::clamp(disc.ringOpacity, 0.0, 1.0)));
        painter.setPen(QPen(ring, width));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its path, so the path is pulled in by half the width: radius 20 and
        // width 4 put it at 18, covering 16 to 20.
        const double inside = disc.radius - width / 2;
        painter.drawEllipse(centre, inside, inside);
    }
}

}  // namespace

void IndicatorDisc::paint(QPainter& painter, QPointF centre, const QColor& color) const {
    if (radius <= 0)
        return;
    if (blur <= 0) {
        painter.save();
        drawDisc(painter, centre, *this, color);
        painter.restore();
        return;
    }
    // Blurred on a sprite of its own, padded for the blur's spread.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // With radius 10, blur 4 and ratio 2, sigma is 4 pixels, `half` 22 points and the side 88
    // pixels.
    const double sigma = blur * ratio / 2;
    const double half = radius + 3 * blur;
    const int side = std::max(1, int(std::ceil(2 * half * ratio)));
    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
        // The inner block ends this painter before the blur changes the sprite.
        QPainter onSprite(&sprite);
        onSprite.scale(ratio, ratio);
        drawDisc(onSprite, QPointF(half, half), *this, color);
    }
    gaussianBlur(sprite, sigma);
    // Set only now: set earlier, it would add to the scale(ratio, ratio) above.
    sprite.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(centre.x() - half, centre.y() - half), sprite);
}

}  // namespace mirovan
