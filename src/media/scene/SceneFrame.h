#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QRegion>

#include "media/scene/AmbientOverlay.h"
#include "media/scene/PointerPose.h"
#include "media/scene/SceneMotion.h"
#include "model/look/StageCamera.h"
#include "model/project/edit/CaptionLine.h"
#include "model/project/webcam/WebcamBubble.h"
#include "model/project/webcam/WebcamKeyframe.h"

namespace mirovan {

// One moment of the stage as the compositor draws it. Images are premultiplied; the
// video already carries the edit's masks.
struct SceneFrame {
    StageCamera camera;
    Rect phoneRect;  // stage points, before the camera
    bool showsPhone = true;
    std::optional<QImage> video;  // none: a black screen
    // The part of `video` (its pixels) that differs from the video of the frame drawn
    // before this one; none when that is not known.
    std::optional<QRegion> videoChanged;
    std::optional<PointerPose> pointer;
    std::vector<PointerPose> fingers;
    std::optional<EntranceState> entrance;
    std::vector<AmbientOverlay> ambient;
    std::optional<SceneMotion> motion;
    std::optional<QImage> webcam;
    WebcamBubble webcamStyle;
    std::optional<WebcamPose> webcamPose;
    double webcamTime = 0;
    std::optional<CaptionState> caption;
    CaptionStyle captionStyle;
};

}  // namespace mirovan
