#pragma once

#include "model/project/webcam/WebcamBubble.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The arithmetic of the stage's webcam bubble: where it is drawn and how moving,
// throwing and resizing it change the look's bubble. Stage sizes are in points; a
// height below one point counts as one.
namespace WebcamBubbleGestures {

// Shrinks toward 0.65 of the size as the camera zooms from 1 to 2, when the bubble asks
// for it.
double shrinkScale(const WebcamBubble& bubble, double zoom);
double stageAspect(Size stage);
// The bubble's normalised rectangle on the stage; empty at the top-left corner when it
// is hidden.
Rect drawnRect(const WebcamBubble& bubble, double zoom, Size stage);

// The centre while a move runs: `start` moved by the pointer's `translation`, kept where
// the whole bubble stays inside the stage's margins.
Point movedCenter(const WebcamBubble& bubble, Point start, Point translation, Size stage);
// Where the bubble settles when let go with the pointer moving at `velocity` points per
// second: a throw goes to a corner, a slow release snaps to a near guide.
Point releasedCenter(const WebcamBubble& bubble, Point velocity, Size stage);

struct ResizeStart {
    double size = 0;
    double stretch = 1;
    double width = 0;  // the bubble's width on the stage when the resize began
};
struct Resized {
    double size = 0;
    double stretch = 1;
};
// Pulling the dot away from the bubble grows it, wherever the dot sits (`middle` is the
// normalised centre when the resize began). An adaptive bubble takes its height from the
// vertical pull and its stretch from the width; the others take their size from the
// horizontal pull.
Resized resized(WebcamShape shape, const ResizeStart& start, Point middle, Point translation, double stageHeight);

}  // namespace WebcamBubbleGestures

}  // namespace mirovan
