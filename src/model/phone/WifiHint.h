#pragma once

#include <chrono>
#include <optional>

#include "model/phone/AndroidDevice.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// Decides when to show the tip about wireless debugging: only for a real phone connected
// over the network, at most once every ten minutes. Times are the main executor's steady
// clock: the hint lives as long as the run, and a clock set back must not silence it.
struct WifiHint {
    using Time = SteadyTime;

    std::optional<Time> lastShown;

    // True (and remembers `now`) when the tip is to be shown now.
    bool shouldShow(const AndroidDevice& device, bool suppressed, Time now);

    friend bool operator==(const WifiHint&, const WifiHint&) = default;
};

}  // namespace mirovan
