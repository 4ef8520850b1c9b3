#include "device/apple/AppleDevicePlatform.h"

namespace mirovan {

AppleDevicePlatform AppleDevicePlatform::unavailable() {
    AppleDevicePlatform platform;
    platform.frameworks = std::make_shared<UnavailableSimulatorFrameworks>();
    platform.screens = std::make_shared<UnavailableSimulatorScreenFramework>();
    platform.hid = std::make_shared<UnavailableSimulatorHIDService>();
    platform.mirroring = std::make_shared<UnavailableMirroringPlatform>();
    platform.cabled = std::make_shared<UnavailableCabledCapturePlatform>();
    return platform;
}

}  // namespace mirovan
