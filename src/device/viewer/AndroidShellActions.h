#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/viewer/AndroidTarget.h"
#include "model/phone/Cue.h"
#include "model/phone/DeviceAppearance.h"
#include "platform/core/Task.h"

namespace mirovan {

// Shell actions on the connected Android phone that change nothing in the device viewer:
// a scripted cue, the system appearance, and the list of the user's packages. Failed
// commands are not reported. Each action acts on the phone it was given.
class AndroidShellActions {
public:
    explicit AndroidShellActions(Executor& workers) : m_workers(workers) {}

    // A toggle reads the switch first; an unknown state is taken as off, so it turns on.
    Task<void> runCue(CueAction action, AndroidTarget phone) const;
    Task<void> setAndroidAppearance(AndroidTarget phone, DeviceAppearance appearance) const;
    // Sorted; empty without a phone (then adb is not run) or when the listing fails.
    Task<std::vector<std::string>> listUserPackages(std::optional<AndroidTarget> phone) const;

private:
    Executor& m_workers;
};

}  // namespace mirovan
