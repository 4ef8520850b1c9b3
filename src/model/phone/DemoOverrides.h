#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/phone/DeviceOverride.h"
#include "model/phone/PhoneTweaks.h"

namespace mirovan {

// One override with the value a demo wants; nothing puts back the phone's own value.
struct WantedOverride {
    const DeviceOverride* override;
    std::optional<std::string> value;
    friend bool operator==(const WantedOverride&, const WantedOverride&) = default;
};

// The Android overrides of the tweaks, in the order they are applied: text size, auto
// rotation, rotation, navigation, accent, layout bounds. Contrast has none on Android.
std::vector<WantedOverride> tweakOverrides(const PhoneTweaks& tweaks);
// Heads-up notifications, then the notification volume.
std::vector<WantedOverride> quietOverrides(bool quiet);

}  // namespace mirovan
