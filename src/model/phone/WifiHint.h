#pragma once

#include <chrono>
#include <optional>

#include "model/phone/AndroidDevice.h"

namespace mirovan {

// Decides when to show the tip about wireless debugging: only for a real phone connected
// over the network, at most once every ten minutes.
struct WifiHint {
    using Time = std::chrono::system_clock::time_point;

    std::optional<Time> lastShown;

    // True (and remembers `now`) when the tip is to be shown now.
    bool shouldShow(const AndroidDevice& device, bool suppressed, Time now);

    friend bool operator==(const WifiHint&, const WifiHint&) = default;
};

}  // namespace mirovan
