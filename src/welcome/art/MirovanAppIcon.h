#pragma once

#include <QRectF>

class QPainter;

namespace mirovan {

// The application's icon drawn from vector shapes, scaled to the width of `square`
// (its design grid is 241.406 units wide); transparent outside the shapes.
void paintMirovanAppIcon(QPainter& painter, const QRectF& square);

// The icon's design width and its dot's centre on that grid.
inline constexpr double kAppIconGrid = 241.406;
inline constexpr double kAppIconDotX = 120.7;
inline constexpr double kAppIconDotY = 76.17;

}  // namespace mirovan
