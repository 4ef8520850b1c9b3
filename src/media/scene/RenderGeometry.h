#pragma once

#include "media/scene/RecordingScene.h"
#include "model/look/CameraSettings.h"
#include "model/project/recording/ProjectMeta.h"

namespace mirovan {

// The render stage of a project: the recorded stage reshaped to the edit's canvas
// aspect, on the short side of the recorded stage.
Size renderCanvasSize(CanvasAspect aspect, Size recordedStage);

// Where the phone video lies on a render stage, and the conversions between rectangles
// normalised to that video and rectangles normalised to the stage.
struct RenderGeometry {
    Size stageSize;
    Rect videoRect;  // stage points

    static RenderGeometry of(const RecordingScene& scene, const ResolvedFrame& frame, Size video);

    // The largest zoom of a recorded camera: as far as the video fills the stage's width,
    // between 1 and 3.
    double zoomLimit() const;
    Rect canvasRelativeRect(const Rect& videoRelative) const;
    Rect videoRelativeRect(const Rect& canvasRelative) const;

    friend bool operator==(const RenderGeometry&, const RenderGeometry&) = default;
};

}  // namespace mirovan
