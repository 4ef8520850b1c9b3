#pragma once

#include <optional>

#include "model/project/edit/ProjectEdits.h"
#include "model/project/webcam/WebcamKeyframe.h"

namespace mirovan {

// The webcam bubble at recording time rt and edited time t on an output of `output`
// pixels with camera zoom `zoom`, after the cue that covers rt. Nothing when the project
// has no webcam picture or the bubble is hidden.
std::optional<WebcamPose> webcamPoseAt(const ProjectEdits& edits, bool hasWebcamSegments, double rt, double t,
                                       double zoom, Size output);

}  // namespace mirovan
