#include "device/android/DemoModeController.h"

namespace mirovan {

Task<bool> DemoModeController::set(bool enabled, StatusBarClock clock) const {
    auto operation = [channel = m_channel, commands = enabled ? demoModeCommands(clock) : demoModeExitCommands()] {
        return runOnPhone(channel, commands);
    };
    return m_channel.gate.run(operation);
}

}  // namespace mirovan
