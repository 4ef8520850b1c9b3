/*
 * Rules out unsuitable devices before looking at the time, and sets `lastShown` only when the
 * answer is yes.
 */
#include "model/phone/WifiHint.h"

namespace mirovan {

bool WifiHint::shouldShow(const AndroidDevice& device, bool suppressed, Time now) {
    if (device.state != AndroidDevice::State::device || !device.isWireless() || device.serial.starts_with("emulator-") ||
        suppressed)
        return false;
    // Exactly 600 seconds later is still too soon.
    if (lastShown && now - *lastShown <= std::chrono::seconds(600))
        return false;
    lastShown = now;
    return true;
}

}  // namespace mirovan
