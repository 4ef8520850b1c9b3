/*
 * Wraps a device viewer in closures through which the stage reads the phone's state and sends it
 * touches, scrolls and pinches.
 */
#include "stage/canvas/DeviceStagePhone.h"

#include "device/viewer/DeviceFrameViewer.h"
#include "device/viewer/DeviceViewerModel.h"

namespace mirovan {

// The closures hold `device` by reference, so the model must outlive the result and its copies.
// The entries are matched to StagePhone's members by position, so their order matters.
StagePhone stagePhoneOf(DeviceViewerModel& device) {
    return StagePhone{
        device.frameHub(),
        [&device] { return device.videoSize.get(); },
        [&device] { return device.displayRotation.get(); },
        [&device] { return device.state.get().isStreaming(); },
        [&device](AndroidTouchAction action, Point at) { device.sendTouch(action, at.x, at.y); },
        [&device](ScreenRotation shown) { return device.recentFrame(shown); },
        [&device] { return frameViewerOf(device); },
        [&device](std::function<void()> changed) { return observeFrameViewer(device, std::move(changed)); },
        [&device](Point at, Point steps) { device.sendScroll(at.x, at.y, steps.x, steps.y); },
        [&device] { return device.supportsPinch(); },
        [&device](AndroidTouchAction action, Point at) { device.sendPinchFinger(action, at.x, at.y); },
    };
}

}  // namespace mirovan
