#pragma once

#include <optional>

#include "model/phone/AndroidDevice.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// When the stage tells that Wi-Fi can drop frames: for an online phone on wireless
// debugging (never an emulator) while presenting is neither busy nor floating, at most
// once every ten minutes.
class WifiHint {
public:
    static constexpr Seconds interval{600};

    // True when the tip is due; the time of a tip shown is kept.
    bool shouldShow(const AndroidDevice& device, bool presentationIsBusy, bool isFloating, SteadyTime now);

private:
    std::optional<SteadyTime> m_lastShown;
};

}  // namespace mirovan
