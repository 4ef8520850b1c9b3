#pragma once

#include "device/android/ADBClient.h"
#include "model/phone/AndroidDevice.h"

namespace mirovan {

// The Android phone that streams on the stage and the adb client that reaches it.
struct AndroidConnection {
    ADBClient adb;
    AndroidDevice device;
};

}  // namespace mirovan
