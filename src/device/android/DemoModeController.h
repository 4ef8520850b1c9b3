#pragma once

#include "device/android/PhoneChannel.h"
#include "model/phone/PhoneTweaks.h"

namespace mirovan {

// Puts the phone's status bar in demo mode with a fixed clock, or takes it out. Saves
// nothing: leaving demo mode is always the same broadcast. Runs through the phone's gate.
class DemoModeController {
public:
    explicit DemoModeController(PhoneChannel channel) : m_channel(channel) {}

    // `clock` counts only when enabling. True when the phone confirmed the commands.
    Task<bool> set(bool enabled, StatusBarClock clock) const;

private:
    PhoneChannel m_channel;
};

}  // namespace mirovan
