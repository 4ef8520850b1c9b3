/*
 * Builds the map from stage points to output pixels; a stage without width gets scale 0, which
 * collapses every point onto the origin.
 */
#include "media/scene/paint/StageTransform.h"

namespace mirovan {

QTransform stageToOutput(const StageCamera& camera, Size stage, double outputWidth) {
    const double s = stage.width > 0 ? outputWidth / stage.width : 0;
    QTransform transform;
    // A point meets these steps last to first: focus moved to the origin, zoomed, put at the
    // stage's centre, then scaled to pixels.
    transform.scale(s, s);
    transform.translate(stage.width / 2, stage.height / 2);
    transform.scale(camera.zoom, camera.zoom);
    transform.translate(-camera.focus.x * stage.width, -camera.focus.y * stage.height);
    return transform;
}

}  // namespace mirovan
