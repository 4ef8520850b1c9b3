#pragma once

#include "device/android/OriginalsStores.h"
#include "device/android/PhoneChannel.h"
#include "model/look/LookEnums.h"

namespace mirovan {

// Sets the phone's three animation scales for a speed, saving the phone's own values
// before the first change; `normal` puts them back. Runs through the phone's gate.
class AnimationScaleController {
public:
    AnimationScaleController(PhoneChannel channel, SettingsStore& settings);

    Task<void> apply(AnimationSpeed speed) const;
    // True when the phone confirmed the restore (or nothing was saved).
    Task<bool> restore() const;
    // Runs nothing; empty when nothing is saved.
    ShellCommandList restoreCommands() const;

private:
    PhoneChannel m_channel;
    AnimationScaleOriginalsStore m_store;
};

}  // namespace mirovan
