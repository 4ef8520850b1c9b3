#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace mirovan {

// The translucent panel behind notices, toasts and floating controls: the window colour
// at 90 % filled into `shape`.
inline void paintPanelBackground(QPainter& painter, const QPainterPath& shape, const QPalette& palette) {
    QColor material = palette.color(QPalette::Window);
    material.setAlphaF(0.9f);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(material);
    painter.drawPath(shape);
    painter.restore();
}

}  // namespace mirovan
