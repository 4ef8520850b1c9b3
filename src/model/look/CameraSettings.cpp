/*
 * Turns the camera and canvas choices into numbers and fits the canvas rectangle into the space
 * available, taking its ratio from the same table callers can ask.
 */
#include "model/look/CameraSettings.h"

#include <cmath>

namespace mirovan {

double cameraFeelResponse(CameraFeel feel) {
    switch (feel) {
    case CameraFeel::cinematic:
        return 0.75;
    case CameraFeel::balanced:
        break;
    case CameraFeel::snappy:
        return 0.22;
    }
    return 0.4;
}

std::optional<double> canvasAspectRatio(CanvasAspect aspect) {
    switch (aspect) {
    case CanvasAspect::free:
        return std::nullopt;
    case CanvasAspect::widescreen:
        return 1.7777777777777777;
    case CanvasAspect::portrait:
        return 0.5625;
    case CanvasAspect::square:
        return 1.0;
    case CanvasAspect::classic:
        break;
    }
    return 1.3333333333333333;
}

Rect canvasRect(CanvasAspect aspect, const Rect& available, double inset) {
    const double insetWidth = available.width() - 2 * inset;
    const double insetHeight = available.height() - 2 * inset;
    // NaN needs its own test because it compares false with everything.
    if (insetWidth < 0 || insetHeight < 0 || std::isnan(insetWidth) || std::isnan(insetHeight))
        return {{available.midX(), available.midY()}, {0, 0}};
    const Rect inner{{available.minX() + inset, available.minY() + inset}, {insetWidth, insetHeight}};
    const auto ratio = canvasAspectRatio(aspect);
    if (!ratio || !(inner.width() > 0) || !(inner.height() > 0))
        return inner;
    // Tries the full width first and falls back to the full height. In a 900 by 900 inner area,
    // widescreen becomes 900 by 506.25; portrait would need a height of 1600, so it becomes 506.25
    // by 900.
    double width = inner.width();
    double height = width / *ratio;
    if (height > inner.height()) {
        height = inner.height();
        width = *ratio * height;
    }
    return {{inner.midX() - width / 2, inner.midY() - height / 2}, {width, height}};
}

}  // namespace mirovan
