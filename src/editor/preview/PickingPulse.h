#pragma once

#include <QPointF>

class QPainter;

namespace mirovan {

// The pulsing ring at the click of a pick while the selector works: it breathes between
// 16 and 20 points in radius and back every 1.1 s, a white ring with a soft dark shadow.
// It takes no clicks; its owner repaints it on every frame while it shows.
namespace PickingPulse {

constexpr double kPeriod = 1.1;

// 0 → 1 → 0 over each period of `seconds`.
double phase(double seconds);
double radius(double seconds);
double opacity(double seconds);
// Draws the ring centred on `point` as it stands at `seconds`, faded by `fade` (0…1).
void paint(QPainter& painter, QPointF point, double seconds, double fade = 1);

}  // namespace PickingPulse

}  // namespace mirovan
