#pragma once

#include <functional>

#include "device/android/ScrcpyControlClient.h"
#include "media/scene/DeviceFrameService.h"
#include "model/phone/ScreenRotation.h"
#include "platform/core/Geometry.h"
#include "video/VideoFrame.h"

namespace mirovan {

class VideoFrameHub;

// What the stage canvas needs of the phone on the stage: its live picture, its size and
// rotation, whether it streams, where touches, scrolls and pinches go (in video pixels),
// its recent frames and what picks its frame.
struct StagePhone {
    VideoFrameHub& frameHub;
    std::function<Size()> videoSize;
    std::function<ScreenRotation()> rotation;
    std::function<bool()> isStreaming;
    std::function<void(AndroidTouchAction, Point)> sendTouch;
    // A recent frame shown in a rotation, for the still picture of a turn; none when the
    // phone kept none.
    std::function<VideoFrameRef(ScreenRotation)> recentFrame;
    // What the frame service reads of the phone (its model, whose skin "Automatic" draws,
    // its cutout, whether it is an iPhone), and a way to hear of changes; a phone without
    // them is known by its picture alone.
    std::function<FrameViewerState()> frameViewer;
    std::function<Connection(std::function<void()>)> observeFrameViewer;
    // A scroll at a point in video pixels by (horizontal, vertical) steps; empty where
    // the phone takes none.
    std::function<void(Point, Point)> sendScroll = {};
    // Whether Shift turns a press into a pinch, and where its second finger goes.
    std::function<bool()> supportsPinch = {};
    std::function<void(AndroidTouchAction, Point)> sendPinchFinger = {};
};

}  // namespace mirovan
