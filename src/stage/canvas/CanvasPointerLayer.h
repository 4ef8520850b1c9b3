#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "media/scene/PointerPose.h"
#include "model/look/RGBAColor.h"
#include "model/look/StageCamera.h"
#include "model/stage/CanvasPointerState.h"
#include "model/stage/PointerDotMotion.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The large stage pointer and the phone's extra fingers, drawn over everything on the
// stage. While the camera rides the pointer the pointer is carried with the content
// (`isCarried`, at `ride`); otherwise it stands where its motion has got to. `colorAt`
// gives the colour for a canvas point, so that the pointer stays visible on the picture
// beneath it. Canvas points in, stage points after the camera out.
struct CanvasPointerLayer {
    const CanvasPointerState& state;
    StageCamera camera;  // as shown
    Rect stage;
    bool isActive = false;
    bool isCarried = false;
    Point ride;  // normalised to the stage, while carried
    PointerDotMotion::Pose motion;
    std::optional<RGBAColor> pressedColor;  // the colour a press keeps
    RGBAColor touchColor;
    std::function<RGBAColor(Point)> colorAt;

    struct Poses {
        std::optional<PointerPose> pointer;
        std::vector<PointerPose> fingers;
    };
    // Nothing while inactive.
    Poses poses() const;
};

}  // namespace mirovan
