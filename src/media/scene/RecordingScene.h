#pragma once

#include "media/scene/paint/ResolvedFrame.h"
#include "model/look/Appearance.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The fixed geometry of a stage picture, in stage points with a top-left origin.
struct RecordingScene {
    Point stageOrigin;
    Size stageSize;
    Rect canvasRect;
    Rect phoneRect;  // the framed phone's outer edge
    Size screenSize;
    double pointerDiameter = 0;

    // The phone of `look` framed by `frame` on a canvas of `canvas` points, for a video
    // of `video` pixels (0 × 0 when unknown).
    static RecordingScene layout(const Appearance& look, const ResolvedFrame& frame, Size canvas, Size video);

    friend bool operator==(const RecordingScene&, const RecordingScene&) = default;
};

// Where the video lies inside a framed phone whose screen is `screen` points, in frame
// points from the frame's top-left: filling the screen for skins and iPhone frames,
// letterboxed for a drawn bezel.
Rect videoRectInFrame(const ResolvedFrame& frame, Size screen, Size video);

}  // namespace mirovan
