#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include <QPointF>
#include <QRectF>
#include <QtCore/qnamespace.h>

#include "model/project/webcam/WebcamBubble.h"
#include "platform/core/Geometry.h"
#include "model/project/webcam/WebcamBubbleGestures.h"

namespace mirovan {

// What the preview's two camera-bubble overlays share: where the resize dot sits, where
// a thrown bubble lands, and the pointer's speed at the end of a drag. Moving and
// resizing follow the stage's bubble (WebcamBubbleGestures).
namespace BubbleGestures {

// The dot sits on the corner facing the canvas's middle: trailing for a bubble in the
// left half, bottom for one in the top half (0.5 counts as the right or lower half).
Qt::Alignment resizeDotAlignment(Point center);
// Where a bubble let go with the pointer moving at `velocity` (points per second) comes
// to rest: its end travel, four times over, decides between a corner and the guides.
Point thrownBubbleCenter(const WebcamBubble& bubble, Point velocity, Size canvas);
// The resize dot's hit square on the drawn bubble (points) in a canvas of `canvas`.
QRectF dotRect(const QRectF& bubble, QSizeF canvas);

}  // namespace BubbleGestures

// The pointer's speed over the last tenth of a second of a drag.
class PointerVelocity {
public:
    using Clock = std::chrono::steady_clock;
    void reset() { m_samples.clear(); }
    void add(Point position, Clock::time_point at = Clock::now());
    // Points per second; zero without two samples.
    Point velocity() const;

private:
    std::deque<std::pair<Point, Clock::time_point>> m_samples;
};

// One pointer gesture on a bubble overlay: where it was pressed, whether on the dot,
// and the values a move or a resize started from.
struct BubblePointer {
    bool isHovering = false;
    std::optional<QPointF> press;
    bool pressOnDot = false;
    std::optional<Point> dragStart;
    std::optional<WebcamBubbleGestures::ResizeStart> resizeStart;
    PointerVelocity velocity;

    // Takes a left press on the bubble or its dot; false leaves it to the views below.
    bool begin(QPointF at, bool isLeft, const QRectF& bubble, const QRectF& dot);
    // Follows the pointer; true when the hover changed.
    bool hover(QPointF at, const QRectF& bubble, const QRectF& dot);
    void end();
};

}  // namespace mirovan
