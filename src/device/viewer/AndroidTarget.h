#pragma once

#include <string>

#include "device/android/ADBClient.h"

namespace mirovan {

// The Android phone an action is for: the adb client that reaches it and its serial.
struct AndroidTarget {
    ADBClient adb;
    std::string serial;
};

}  // namespace mirovan
