/*
 * Turns a webcam shape into a painter path. At full roundness path() asks webcamShapeOutline(),
 * which gets the model's path from modelOutline() and rebuilds it from flattened polygons. When no
 * outline comes back, path() falls through to a rounded rectangle.
 */
#include "media/scene/paint/WebcamBubbleShape.h"

#include <algorithm>

#include "model/project/webcam/RoundedPolygon.h"

namespace mirovan {

namespace {

std::optional<Path> modelOutline(WebcamShape shape, const Rect& rect, Point placement, double time) {
    switch (shape) {
    case WebcamShape::cookie: return WebcamShapes::scallopPath(9, 0.045, rect);
    case WebcamShape::pixel: return WebcamShapes::pixelPath(14, rect);
    case WebcamShape::adaptive: return WebcamShapes::cornerPath(WebcamShapes::adaptiveCorners(placement), rect);
    case WebcamShape::bubble: return WebcamShapes::bubblePath(rect, time);
    case WebcamShape::clover:
    case WebcamShape::burst:
    case WebcamShape::arch:
    case WebcamShape::flower:
        if (auto vertices = WebcamShapes::roundedPolygon(shape))
            return RoundedPolygon::fittedPath(*vertices, rect);
        return std::nullopt;
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<QPainterPath> webcamShapeOutline(WebcamShape shape, const QRectF& rect, Point placement, double time) {
    const auto path = modelOutline(shape, Rect{{rect.x(), rect.y()}, {rect.width(), rect.height()}}, placement, time);
    if (!path)
        return std::nullopt;
    QPainterPath out;
    // With the winding rule, overlapping polygons that run the same way stay filled; Qt's default
    // odd-even rule would leave holes where they overlap.
    out.setFillRule(Qt::WindingFill);
    for (const auto& polygon : path->flattened()) {
        if (polygon.empty())
            continue;
        out.moveTo(polygon.front().x, polygon.front().y);
        for (std::size_t i = 1; i < polygon.size(); ++i)
            out.lineTo(polygon[i].x, polygon[i].y);
        out.closeSubpath();
    }
    return out;
}

QPainterPath WebcamBubbleShape::path(const QRectF& rect) const {
    // The threshold sits just under 0.5 so that a roundness a rounding error short still counts as
    // full. paintBubble() tests the same value, and the two must agree for outline and picture to
    // match.
    if (roundness >= 0.499)
        if (auto outline = webcamShapeOutline(shape, rect, placement, time))
            return *outline;
    QPainterPath rounded;
    // A share of the shorter side: 200 × 100 at roundness 0.22 gives a radius of 22, and at 0.5
    // the short ends become half circles.
    const double radius = std::min(rect.width(), rect.height()) * roundness;
    rounded.addRoundedRect(rect, radius, radius);
    return rounded;
}

}  // namespace mirovan
