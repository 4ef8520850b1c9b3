#pragma once

#include <QImage>

#include "agent/protocol/MCPToolResult.h"
#include "agent/tools/project/ProjectAccess.h"
#include "model/project/recording/TouchGesture.h"
#include "platform/core/Task.h"

namespace mirovan {

// "tap at 540,1204", "long press at …" or "swipe from … to …": points are fractions of
// the screen video, written in device pixels of a screen of `screen` pixels.
std::string actionText(const TouchGesture& gesture, Point from, Point to, Size screen);
// An opaque copy of the picture with a red ring centred on the video-relative point.
QImage markTouch(const QImage& image, Point point);

// "scenes": the recording as numbered actions, each with the screen right before it and
// a ring where the finger lands, ten at a time, then the final screen.
Task<MCPToolResult> projectScenes(std::shared_ptr<ProjectAccess> access, JSONValue arguments);

}  // namespace mirovan
