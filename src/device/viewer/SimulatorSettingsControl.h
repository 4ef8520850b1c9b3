#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/apple/Simctl.h"
#include "model/phone/PhoneSettings.h"
#include "model/phone/PhoneTweaks.h"
#include "model/phone/SimulatorCommands.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// What the simulator had before the stage changed it, and what is owed back.
struct SimulatorOriginals {
    std::optional<std::string> contentSize;
    std::optional<std::string> contrast;
    bool overridesStatusBar = false;  // a status-bar clear is owed
    bool setsLocation = false;        // a location clear is owed
    friend bool operator==(const SimulatorOriginals&, const SimulatorOriginals&) = default;
};

// The demo wishes a simulator's settings follow.
struct SimulatorWishes {
    bool cleanStatusBar = false;
    StatusBarClock clock = StatusBarClock::nineFortyOne;
    PhoneTweaks tweaks;
    PhoneStates states;
};

// The arguments after "status_bar <udid> override" for these wishes; empty when the
// simulator's own status bar is wanted (then it is cleared instead).
std::vector<std::string> simulatorStatusBarOverride(const SimulatorWishes& wishes,
                                                    std::chrono::system_clock::time_point now);

// The simulator's status bar, text size, contrast and simulated location for a demo, and
// putting them back when it leaves the stage. Failed commands are not reported. Main
// thread only; it must outlive its tasks, as the device viewer does.
class SimulatorSettingsControl {
public:
    // `connected` names the simulator on the stage; `wishes` reads the current wishes.
    SimulatorSettingsControl(SimctlRunner& simctl, std::function<std::optional<std::string>()> connected,
                             std::function<SimulatorWishes()> wishes);

    Published<SimulatorCity> simulatorLocation{SimulatorCity::none};
    const SimulatorOriginals& originals() const { return m_originals; }

    // Remembers the content size and contrast, then applies the wished status bar and tweaks.
    Task<void> prepare(std::string udid);
    Task<void> applyStatusBar();
    Task<void> applyTweaks();
    // Without a simulator nothing changes, `simulatorLocation` included.
    Task<void> setLocation(SimulatorCity city);
    // Puts back what was changed on `udid` (which may already be off the stage) and
    // forgets the originals.
    Task<void> restore(std::string udid);

private:
    Task<std::optional<std::string>> readSetting(SimctlArguments arguments);

    SimctlRunner& m_simctl;
    std::function<std::optional<std::string>()> m_connected;
    std::function<SimulatorWishes()> m_wishes;
    SimulatorOriginals m_originals;
};

}  // namespace mirovan
