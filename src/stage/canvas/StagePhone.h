#pragma once

#include <functional>

#include "device/android/ScrcpyControlClient.h"
#include "model/phone/ScreenRotation.h"
#include "platform/core/Geometry.h"
#include "video/VideoFrame.h"

namespace mirovan {

class VideoFrameHub;

// What the stage canvas needs of the phone on the stage: its live picture, its size and
// rotation, whether it streams, where touches go (in video pixels) and its recent frames.
struct StagePhone {
    VideoFrameHub& frameHub;
    std::function<Size()> videoSize;
    std::function<ScreenRotation()> rotation;
    std::function<bool()> isStreaming;
    std::function<void(AndroidTouchAction, Point)> sendTouch;
    // A recent frame shown in a rotation, for the still picture of a turn; none when the
    // phone kept none.
    std::function<VideoFrameRef(ScreenRotation)> recentFrame;
};

}  // namespace mirovan
