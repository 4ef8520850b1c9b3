/*
 * Scales touch points from the phone's rectangle to the stage, and from there on to the screen
 * video.
 */
#include "agent/tools/project/ToolGeometry.h"

namespace mirovan {

Point stageRelativePoint(const ProjectRenderer& renderer, Point phoneRelative) {
    const Rect& phone = renderer.scene().phoneRect;
    const Size& stage = renderer.scene().stageSize;
    return {(phone.minX() + phoneRelative.x * phone.width()) / stage.width,
            (phone.minY() + phoneRelative.y * phone.height()) / stage.height};
}

Point videoRelativePoint(const ProjectRenderer& renderer, Point phoneRelative) {
    // A rectangle of zero size carries the point through the rectangle conversion; its origin is
    // the result.
    return renderer.videoRelativeRect({stageRelativePoint(renderer, phoneRelative), {0, 0}}).origin;
}

}  // namespace mirovan
