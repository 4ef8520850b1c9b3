/*
 * Paints the icon back to front, with one scale turning design-grid units into the painter's.
 */
#include "welcome/art/MirovanAppIcon.h"

#include <QPainter>

#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {

void paintMirovanAppIcon(QPainter& painter, const QRectF& square) {
    // The width alone sets the scale for both axes: 120.703 wide gives 0.5, whatever the height.
    const double s = square.width() / kAppIconGrid;
    const auto at = [&](double x, double y, double w, double h) {
        return QRectF(square.left() + x * s, square.top() + y * s, w * s, h * s);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRect(at(0, 0, kAppIconGrid, kAppIconGrid), 54.2 * s), QColor(20, 21, 25));
    const QColor bars(244, 242, 236);
    // Half the 41.02 thickness is 20.51, so this radius makes the bar's ends almost semicircles.
    painter.fillPath(roundedRect(at(32.81, 55.66, 60.35, 41.02), 20.5 * s), bars);
    painter.fillPath(roundedRect(at(148.24, 55.66, 60.35, 41.02), 20.5 * s), bars);
    painter.fillPath(roundedRect(at(100.2, 103.71, 41.01, 104.88), 20.5 * s), bars);
    const QPointF centre(square.left() + kAppIconDotX * s, square.top() + kAppIconDotY * s);
    QColor ring = WelcomeTheme::accent();
    ring.setAlphaF(0.45);
    painter.setBrush(Qt::NoBrush);
    // The pen straddles the 30.18 radius, covering about 26.96 to 33.4 grid units, clear of the
    // dot's 17.58.
    painter.setPen(QPen(ring, 6.445 * s));
    painter.drawEllipse(centre, 30.18 * s, 30.18 * s);
    // Without this the ring's pen would widen the dot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(WelcomeTheme::accent());
    painter.drawEllipse(centre, 17.58 * s, 17.58 * s);
    painter.restore();
}

}  // namespace mirovan
