#pragma once

#include <QColor>
#include <QPainter>

namespace mirovan {

// What the touch indicators draw: a disc of `radius` points, filled with `color` at
// `fillOpacity` and ringed inside its edge by a line of `ringWidth` points at
// `ringOpacity`, blurred by `blur` points (the scene's pointer sprite uses the same
// measure).
struct IndicatorDisc {
    double radius = 0;
    double fillOpacity = 0;
    double ringWidth = 0;
    double ringOpacity = 0;
    double blur = 0;

    void paint(QPainter& painter, QPointF centre, const QColor& color) const;
};

}  // namespace mirovan
