#pragma once

#include <optional>

#include "model/look/StageCamera.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// Camera motion since the previous frame, for motion blur: the zoom ratio minus 1, and
// the pan in output pixels (x right, y down).
struct SceneMotion {
    double zoomChange = 0;
    Point pan;

    // The motion from `previous` to `camera` on a stage of `stage` points drawn
    // `outputWidth` pixels wide.
    static SceneMotion between(const StageCamera& previous, const StageCamera& camera, Size stage, double outputWidth);

    friend bool operator==(const SceneMotion&, const SceneMotion&) = default;
};

}  // namespace mirovan
