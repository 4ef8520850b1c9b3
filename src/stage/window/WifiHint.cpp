/*
 * Decides whether the Wi-Fi tip is due and restarts the ten-minute wait only when it answers yes.
 */
#include "stage/window/WifiHint.h"

namespace mirovan {

bool WifiHint::shouldShow(const AndroidDevice& device, bool presentationIsBusy, bool isFloating, SteadyTime now) {
    if (device.state != AndroidDevice::State::device || !device.isWireless() || device.serial.starts_with("emulator-"))
        return false;
    if (presentationIsBusy || isFloating)
        return false;
    // Exactly 600 s later is still too soon.
    if (m_lastShown && now - *m_lastShown <= interval)
        return false;
    m_lastShown = now;
    return true;
}

}  // namespace mirovan
