/*
 * Derives radius and opacity from one phase of the given time, so the ring is at its brightest
 * when it is widest.
 */
#include "editor/preview/PickingPulse.h"

#include <QPainter>

#include <cmath>

namespace mirovan::PickingPulse {

// At 0 s the cosine is 1 and the phase 0; at 0.55 s, half a period, the cosine is -1 and the phase
// 1.
double phase(double seconds) { return (1 - std::cos(2 * M_PI * std::fmod(seconds, kPeriod) / kPeriod)) / 2; }

double radius(double seconds) { return 16 + 4 * phase(seconds); }

double opacity(double seconds) { return 0.55 + 0.45 * phase(seconds); }

void paint(QPainter& painter, QPointF point, double seconds, double fade) {
    const double r = radius(seconds);
    constexpr double kLine = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The shadow: a black ring of 35 % softened over 2 points on either side.
    for (int spread = 2; spread >= 1; --spread) {
        // Strokes 6 and then 4 wide overlap, so the shadow is darker near the ring. Each has half
        // the strength, alpha 45 at full fade.
        painter.setPen(QPen(QColor(0, 0, 0, int(std::lround(255 * 0.35 * fade / 2))), kLine + 2 * spread));
        painter.drawEllipse(point, r - kLine / 2, r - kLine / 2);
    }
    // The border lies inside the circle's edge.
    painter.setPen(QPen(QColor(255, 255, 255, int(std::lround(255 * opacity(seconds) * fade))), kLine));
    painter.drawEllipse(point, r - kLine / 2, r - kLine / 2);
    painter.restore();
}

}  // namespace mirovan::PickingPulse
