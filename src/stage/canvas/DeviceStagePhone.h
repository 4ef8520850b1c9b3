#pragma once

#include "stage/canvas/StagePhone.h"

namespace mirovan {

class DeviceViewerModel;

// The phone on the stage as the device viewer has it.
StagePhone stagePhoneOf(DeviceViewerModel& device);

}  // namespace mirovan
