#pragma once

#include <functional>

#include "media/scene/DeviceFrameService.h"

namespace mirovan {

class DeviceViewerModel;

// What the frame service reads of the phone on the stage, from the device viewer: its
// picture's size and rotation, its model (whose skin "Automatic" draws), the cutout it
// reports and whether it is an iPhone. The stage, the recording and the inspector all
// resolve the frame from this, so they draw and name the same one.
FrameViewerState frameViewerOf(const DeviceViewerModel& device);

// Calls `changed` whenever any of those change, until the connection ends.
Connection observeFrameViewer(DeviceViewerModel& device, std::function<void()> changed);

}  // namespace mirovan
