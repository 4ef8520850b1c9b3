#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPixmap>

namespace mirovan {

// The concave four-pointed star in `rect` (y downward): points on the axes, each side
// bowed in towards the centre.
QPainterPath starOutline(const QRectF& rect);

// The mark of the agent features: the star at 18 × 18 points in `tint`. Its coverage is
// drawn once per pixel ratio and kept; only the colour is applied per call.
QPixmap starGlyph(const QColor& tint, qreal devicePixelRatio = 1);

// A colour dot of `diameter` points with a faint outline, for colour choices in menus.
// Kept per colour, diameter and pixel ratio for the life of the process.
QPixmap colorDotImage(const QColor& color, double diameter, qreal devicePixelRatio = 1);

}  // namespace mirovan
