#pragma once

#include <optional>

#include <QPainterPath>
#include <QRectF>

#include "model/project/webcam/WebcamShape.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The drawn outline of one of the eight path shapes filling `rect`, for a bubble whose
// centre sits at normalised `placement` on its canvas (the adaptive corners follow it) at
// animation phase `time` (the moving bubble); nothing for the shapes that are rounded
// rectangles.
std::optional<QPainterPath> webcamShapeOutline(WebcamShape shape, const QRectF& rect, Point placement, double time);

// The bubble's outline for any rectangle it is given: the shape's own when it is a path
// shape at full roundness (0.499 and up), else a rounded rectangle whose corner radius is
// `roundness` of the shorter side.
struct WebcamBubbleShape {
    WebcamShape shape = WebcamShape::circle;
    double roundness = 0.5;
    Point placement{0.5, 0.5};
    double time = 0;

    QPainterPath path(const QRectF& rect) const;
};

}  // namespace mirovan
