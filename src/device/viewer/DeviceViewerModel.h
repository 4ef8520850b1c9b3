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

    // The demo-preparation wishes and switches; with no phone there is nothing to apply.
    StatusBarClock wantsStatusBarClock() const { return m_wantsStatusBarClock; }
    void setWantsStatusBarClock(StatusBarClock clock) { m_wantsStatusBarClock = clock; }
    const PhoneTweaks& wantsTweaks() const { return m_wantsTweaks; }
    void setWantsTweaks(const PhoneTweaks& tweaks) { m_wantsTweaks = tweaks; }
    AnimationSpeed wantsAnimationSpeed() const { return m_wantsAnimationSpeed; }
    void setWantsAnimationSpeed(AnimationSpeed speed) { m_wantsAnimationSpeed = speed; }
    ScreenProfile wantsScreenProfile() const { return m_wantsScreenProfile; }
    void setWantsScreenProfile(ScreenProfile profile) { m_wantsScreenProfile = profile; }
    bool wantsCleanStatusBar() const { return m_wantsCleanStatusBar; }
    void setWantsCleanStatusBar(bool on) { m_wantsCleanStatusBar = on; }
    bool wantsPhoneSound() const { return m_wantsPhoneSound; }
    void setWantsPhoneSound(bool on) { m_wantsPhoneSound = on; }
    bool isQuiet() const { return m_isQuiet; }
    void setIsQuiet(bool quiet) { m_isQuiet = quiet; }

    void startConnection() {}
    Task<void> restoreDevice() { co_return; }
    Task<void> setBatteryState(PhoneStates) { co_return; }
    Task<void> restoreBattery() { co_return; }
    Task<void> restoreAppLanguages() { co_return; }
    Task<void> setSimulatorLocation(std::optional<SimulatorLocation>) { co_return; }

private:
    std::unique_ptr<VideoFrameHub> m_frameHub;
    StatusBarClock m_wantsStatusBarClock = StatusBarClock::noon;
    PhoneTweaks m_wantsTweaks;
    AnimationSpeed m_wantsAnimationSpeed = AnimationSpeed::normal;
    ScreenProfile m_wantsScreenProfile = ScreenProfile::native;
    bool m_wantsCleanStatusBar = false;
    bool m_wantsPhoneSound = false;
    bool m_isQuiet = false;
};

}  // namespace mirovan
