#pragma once

#include <functional>

#include "device/android/ScrcpyControlClient.h"
#include "model/phone/ScreenRotation.h"
#include "platform/core/Geometry.h"

namespace mirovan {

class VideoFrameHub;

// What the stage canvas needs of the phone on the stage: its live picture, its size and
// rotation, whether it streams, and where touches go (in video pixels).
struct StagePhone {
    VideoFrameHub& frameHub;
    std::function<Size()> videoSize;
    std::function<ScreenRotation()> rotation;
    std::function<bool()> isStreaming;
    std::function<void(AndroidTouchAction, Point)> sendTouch;
};

}  // namespace mirovan
