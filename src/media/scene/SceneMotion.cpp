/*
 * Compares two successive camera positions to tell how far the picture grew and slid between them.
 */
#include "media/scene/SceneMotion.h"

namespace mirovan {

SceneMotion SceneMotion::between(const StageCamera& previous, const StageCamera& camera, Size stage,
                                 double outputWidth) {
    const double pixels = stage.width > 0 ? camera.zoom * outputWidth / stage.width : 0;
    // A focus moving from 0.5 to 0.4 at zoom 2, on 1000 points drawn 2000 pixels wide, pans +400
    // pixels.
    return {camera.zoom / previous.zoom - 1,
            {(previous.focus.x - camera.focus.x) * stage.width * pixels,
             (previous.focus.y - camera.focus.y) * stage.height * pixels}};
}

}  // namespace mirovan
