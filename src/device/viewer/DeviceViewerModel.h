#pragma once

#include "model/look/LookEnums.h"
#include "model/phone/PhoneSettings.h"
#include "model/phone/PhoneTweaks.h"
#include "model/phone/ScreenProfile.h"
#include "platform/core/Geometry.h"
#include "platform/core/Task.h"

#include <memory>
#include <optional>

namespace mirovan {

class VideoFrameHub;

// A place on Earth for the iOS Simulator's location.
struct SimulatorLocation {
    double latitude = 0;
    double longitude = 0;
};

// Stand-in until the device viewer is built: it holds the demo-preparation wishes the
// root model pushes into it and has no phone to apply them to, so connecting finds
// nothing and restoring has nothing to put back.
class DeviceViewerModel {
public:
    DeviceViewerModel();
    ~DeviceViewerModel();

    VideoFrameHub& frameHub() { return *m_frameHub; }
    // Width and height of the phone picture in pixels; empty while no phone streams.
    Size videoSize() const { return {}; }

    StatusBarClock wantsStatusBarClock = StatusBarClock::noon;
    PhoneTweaks wantsTweaks;
    AnimationSpeed wantsAnimationSpeed = AnimationSpeed::normal;
    ScreenProfile wantsScreenProfile = ScreenProfile::native;
    bool wantsCleanStatusBar = false;
    bool wantsPhoneSound = false;
    bool isQuiet = false;

    void startConnection() {}
    Task<void> restoreDevice() { co_return; }
    Task<void> setBatteryState(PhoneStates) { co_return; }
    Task<void> restoreBattery() { co_return; }
    Task<void> restoreAppLanguages() { co_return; }
    Task<void> setSimulatorLocation(std::optional<SimulatorLocation>) { co_return; }

private:
    std::unique_ptr<VideoFrameHub> m_frameHub;
};

}  // namespace mirovan
