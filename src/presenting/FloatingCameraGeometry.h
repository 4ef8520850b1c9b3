#pragma once

#include "model/project/webcam/WebcamBubble.h"
#include "platform/core/Geometry.h"

namespace mirovan::floating {

// The margin round the camera bubble in its panel, and the gap kept from the screen's
// edges where the panel first appears.
constexpr double kCameraMargin = 48;
constexpr double kCameraInset = 24;

// The bubble's size in points: the look's size scaled so that the stage's default (0.26)
// is 200 points tall, held to 120…380, as wide as its shape asks.
Size cameraBubbleSize(const WebcamBubble& bubble);
Size cameraPanelSize(const WebcamBubble& bubble);
// The panel of `panel` size in the bottom-right corner of `visible` (y down).
Point cameraPanelOrigin(const Rect& visible, Size panel);
// `current` resized to `panel`, keeping its centre or else its origin.
Rect fittedCameraPanel(const Rect& current, Size panel, bool keepsCentre);

}  // namespace mirovan::floating
