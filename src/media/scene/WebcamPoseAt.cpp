/*
 * Works out the webcam picture's pose: the placement's own first, then, inside a cue, an eased
 * move to the cue's target and back.
 */
#include "media/scene/WebcamPoseAt.h"

#include <algorithm>

#include "model/project/edit/EditOperations.h"
#include "model/project/webcam/WebcamShape.h"

namespace mirovan {

std::optional<WebcamPose> webcamPoseAt(const ProjectEdits& edits, bool hasWebcamSegments, double rt, double t,
                                       double zoom, Size output) {
    if (!hasWebcamSegments && edits.cameraTakes.empty())
        return std::nullopt;
    const WebcamBubble bubble = webcamPlacementAt(edits, rt, t);
    if (!bubble.isVisible)
        return std::nullopt;
    const double aspect = output.height > 1 ? output.width / output.height : output.width;
    // Zoom 1.5 gives 0.825 of the size; from zoom 2 on it stays at 0.65.
    const double scale = bubble.shrinksOnZoom && zoom > 1 ? 1 - 0.35 * std::min(1.0, zoom - 1) : 1;
    const double roundness = WebcamShapes::roundness(bubble.shape);
    const WebcamPose pose{bubble.rectIn(scale, aspect), roundness, 1};
    // The start counts and the end does not, so adjoining cues never both match; of overlapping
    // ones the first in the list wins.
    const auto cue = std::find_if(edits.webcamCues.begin(), edits.webcamCues.end(),
                                  [rt](const WebcamCue& c) { return c.start <= rt && rt < c.end; });
    if (cue == edits.webcamCues.end())
        return pose;
    // Each ramp takes at most a third of the cue: one 0.9 long moves over 0.3, holds for 0.3 and
    // returns over 0.3.
    const double ramp = std::min(0.4, (cue->end - cue->start) / 3);
    const double e = ramp <= 0 ? 1 : std::clamp(std::min(cue->end - rt, rt - cue->start) / ramp, 0.0, 1.0);
    WebcamPose target{{{0, 0}, {1, 1}}, 0, 1};
    // Hidden shrinks the bubble to 0.6 of its size about its own centre; any other mode heads for
    // the whole output with square corners.
    if (cue->mode == WebcamMode::hidden) {
        const Rect& r = pose.rect;
        target = {{{r.midX() - 0.3 * r.width(), r.midY() - 0.3 * r.height()}, {0.6 * r.width(), 0.6 * r.height()}},
                  roundness,
                  0};
    }
    return WebcamPose::interpolated(pose, target, e * e * (3 - 2 * e));
}

}  // namespace mirovan
