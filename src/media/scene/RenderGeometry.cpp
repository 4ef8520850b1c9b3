/*
 * Shapes the render stage and maps rectangles between it and the video lying on it. The video's
 * place comes from the scene's layout, moved from frame points to stage points.
 */
#include "media/scene/RenderGeometry.h"

#include <algorithm>

namespace mirovan {

Size renderCanvasSize(CanvasAspect aspect, Size recordedStage) {
    // The short side is kept: a 1600 × 1000 stage becomes about 1778 × 1000 in widescreen and 1000
    // × 1778 in portrait.
    const double m = std::min(recordedStage.width, recordedStage.height);
    switch (aspect) {
    case CanvasAspect::free: return recordedStage;
    case CanvasAspect::widescreen: return {m * 16 / 9, m};
    case CanvasAspect::portrait: return {m, m / 0.5625};
    case CanvasAspect::square: return {m, m};
    case CanvasAspect::classic: return {m * 4 / 3, m};
    }
    return recordedStage;
}

RenderGeometry RenderGeometry::of(const RecordingScene& scene, const ResolvedFrame& frame, Size video) {
    Rect rect = videoRectInFrame(frame, scene.screenSize, video);
    rect.origin.x += scene.phoneRect.minX();
    rect.origin.y += scene.phoneRect.minY();
    return {scene.stageSize, rect};
}

double RenderGeometry::zoomLimit() const {
    if (!(videoRect.width() > 0))
        return 3;
    // A video 400 wide on a stage of 1000 allows a zoom of 2.5.
    return std::clamp(stageSize.width / videoRect.width(), 1.0, 3.0);
}

// Goes through stage points, so the stage's sides must not be zero.
Rect RenderGeometry::canvasRelativeRect(const Rect& r) const {
    const Rect& v = videoRect;
    const Size& s = stageSize;
    return {{(v.minX() + r.minX() * v.width()) / s.width, (v.minY() + r.minY() * v.height()) / s.height},
            {r.width() * v.width() / s.width, r.height() * v.height() / s.height}};
}

// Exact inverse of the conversion above, apart from rounding; here the video's sides are the
// divisors.
Rect RenderGeometry::videoRelativeRect(const Rect& r) const {
    const Rect& v = videoRect;
    const Size& s = stageSize;
    return {{(r.minX() * s.width - v.minX()) / v.width(), (r.minY() * s.height - v.minY()) / v.height()},
            {r.width() * s.width / v.width(), r.height() * s.height / v.height()}};
}

}  // namespace mirovan
