#pragma once

#include <optional>

#include <QPoint>
#include <QPointF>

namespace mirovan {

// The system cursor while the stage camera rides it: the canvas point it goes to when the
// ride ends (while the drawn pointer hides it), the mouse at the last drift reading and
// where it was last warped to (global pixels).
struct CursorWarp {
    std::optional<QPointF> rideEnd;
    std::optional<QPoint> lastMouse;
    std::optional<QPoint> lastWarp;
};

}  // namespace mirovan
