/*
 * Renders the touch pointer as a square sprite with its shadow baked in. The style's metrics give
 * the circle's size, fill, ring and blur; a copy of the finished circle is turned into the shadow,
 * blurred, and the circle is laid back on top. Lengths are in points until multiplied by the
 * scale.
 */
#include "media/scene/paint/PointerPainter.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {

namespace {

constexpr double kShadowOpacity = 0.3;
constexpr double kShadowRadius = 3;

// The circle alone, centred in an image of `side` pixels.
QImage pointerCircle(const TouchStyleMetrics& m, const RGBAColor& colour, bool pressed, double diameter, double scale,
                     int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double circleScale = pressed ? m.pressedScale : m.hoverScale;
    // For ring at diameter 44 and scale 2, the radius is 12.32 pixels when hovering and 44 when
    // pressed.
    const double radius = diameter * circleScale * scale / 2;
    const QPointF centre(side / 2.0, side / 2.0);
    QColor fill = QColor::fromRgbF(float(colour.red), float(colour.green), float(colour.blue),
                                   float(colour.alpha * (pressed ? m.pressedFill : m.hoverFill)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
    if (pressed && m.strokeWidth > 0 && m.strokeOpacity > 0) {
        const double line = m.strokeWidth * scale;
        QColor ring = fill;
        ring.setAlphaF(float(colour.alpha * m.strokeOpacity));
        painter.setPen(QPen(ring, line));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the line, so the ring's outer edge coincides with the circle's.
        painter.drawEllipse(centre, radius - line / 2, radius - line / 2);
    }
    painter.end();
    gaussianBlur(image, m.blur * scale / 2);
    return image;
}

}  // namespace

// The values are positional and must follow the order of the struct's fields.
TouchStyleMetrics TouchStyleMetrics::of(TouchStyle style) {
    switch (style) {
    case TouchStyle::ring: return {0.28, 0.75, 1.0, 0.25, 2, 0.85, 0, 1.7};
    case TouchStyle::soft: return {0.28, 0.75, 0.9, 0.45, 0, 0, 0, 1.6};
    case TouchStyle::glow: return {0.30, 0.68, 1.3, 0.40, 0, 0, 6, 2.0};
    case TouchStyle::dot: return {0.22, 0.85, 0.45, 0.90, 0, 0, 0, 1.3};
    }
    return of(TouchStyle::ring);
}

QImage renderPointerSprite(TouchStyle style, const RGBAColor& colour, bool pressed, double diameter, double scale) {
    // Twice the diameter plus 24: 44 points give 112, or 224 pixels at scale 2. The margin leaves
    // room for glow's pressed scale of 1.3 and for the blurs.
    const double padded = diameter + 2 * (0.5 * diameter + 12);
    const int side = std::max(1, static_cast<int>(std::ceil(padded * scale)));
    const QImage circle = pointerCircle(TouchStyleMetrics::of(style), colour, pressed, diameter, scale, side);
    // The shadow: the circle's silhouette in black, blurred.
    QImage shadow = circle;
    {
        QPainter painter(&shadow);
        // SourceIn multiplies the black's opacity by the circle's, so a fill of 0.75 casts a
        // shadow of 0.225. Painting detaches the copy, leaving circle intact for the final draw.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shadow.rect(), QColor::fromRgbF(0, 0, 0, float(kShadowOpacity)));
    }
    gaussianBlur(shadow, kShadowRadius * scale / 2);
    QPainter painter(&shadow);
    painter.drawImage(0, 0, circle);
    painter.end();
    return shadow;
}

PointerSprites renderPointerSprites(TouchStyle style, const RGBAColor& colour, double diameter, double scale) {
    return {renderPointerSprite(style, colour, false, diameter, scale),
            renderPointerSprite(style, colour, true, diameter, scale)};
}

}  // namespace mirovan
