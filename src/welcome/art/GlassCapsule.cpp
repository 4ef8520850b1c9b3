/*
 * Paints one pill back to front, so the edge stays visible over both fill and content.
 */
#include "welcome/art/GlassCapsule.h"

#include <QPainter>

#include <algorithm>

#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {

void paintGlassCapsule(QPainter& painter, const QRectF& rect, const WelcomeTheme& theme, bool shadow,
                       const std::function<void(QPainter&)>& content) {
    const QPainterPath shape = capsule(rect);
    if (shadow)
        paintSoftShadow(painter, shape, QColor(0, 0, 0, 26), 7, {0, 4});
    painter.fillPath(shape, theme.glass);
    // No clip or save surrounds this call: content must keep inside the pill, and a transform it
    // left behind would move the edge.
    content(painter);
    strokeInside(painter, rect, std::min(rect.width(), rect.height()) / 2, theme.glassEdge, 0.5);
}

}  // namespace mirovan
