#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/phone/DeviceAppearance.h"
#include "model/phone/PhoneSettings.h"

namespace mirovan {

// The arguments given to xcrun for one Simulator command, beginning with "simctl". The
// Simulator does not exist on this system; these are kept for the device viewer's
// Simulator half and tested on their own.
using SimctlArguments = std::vector<std::string>;

// The Simulator's hardware buttons, in tile order.
enum class SimulatorButton : std::uint8_t { power, home, siri, volumeDown, volumeUp, action };
inline constexpr std::array<SimulatorButton, 6> kSimulatorButtons{
    SimulatorButton::power,      SimulatorButton::home,     SimulatorButton::siri,
    SimulatorButton::volumeDown, SimulatorButton::volumeUp, SimulatorButton::action};

struct HIDUsage {
    int page = 0;
    int code = 0;
    friend bool operator==(const HIDUsage&, const HIDUsage&) = default;
};
HIDUsage hidUsage(SimulatorButton button);
std::string_view title(SimulatorButton button);
std::string_view symbol(SimulatorButton button);

SimctlArguments simctlAppearance(const std::string& udid, DeviceAppearance appearance);

// The content size a text size asks for; nothing for the phone's own (the recorded one).
std::optional<std::string_view> simulatorContentSize(PhoneTextSize size);
SimctlArguments simctlContentSize(const std::string& udid, std::string_view contentSize);
// "enabled" or "disabled", or nothing when contrast is off and nothing was recorded.
std::optional<std::string> simulatorContrast(bool increasesContrast, const std::optional<std::string>& recorded);
SimctlArguments simctlContrast(const std::string& udid, std::string_view value);
// The Simulator's answer to a "simctl ui" query, trimmed; nothing when it is empty,
// "unknown" or "unsupported".
std::optional<std::string> recordedSimulatorSetting(std::string_view answer);

// The simulated places offered, in picker order; `none` clears the simulated location.
enum class SimulatorCity : std::uint8_t { none, cupertino, sanFrancisco, newYork, london, kyiv, tokyo };
inline constexpr std::array<SimulatorCity, 7> kSimulatorCities{
    SimulatorCity::none,   SimulatorCity::cupertino, SimulatorCity::sanFrancisco, SimulatorCity::newYork,
    SimulatorCity::london, SimulatorCity::kyiv,      SimulatorCity::tokyo};
std::string_view label(SimulatorCity city);
// The place whose case name is `raw` ("kyiv", "sanFrancisco"); nothing for other text.
std::optional<SimulatorCity> simulatorCity(std::string_view raw);
// "37.334900,-122.009020"; nothing for `none`.
std::optional<std::string_view> coordinates(SimulatorCity city);
SimctlArguments simctlLocation(const std::string& udid, SimulatorCity city);

// {"aps":{"alert":{"body":…,"title":…},"sound":"default"}}, compact, keys sorted, "/"
// written "\\/" as the Simulator's own writer does.
std::string simulatorPushPayload(const std::string& title, const std::string& body);
// "mirovan-push-<UUID>.json".
std::string simulatorPushFileName(std::string_view uuid);
SimctlArguments simctlPush(const std::string& udid, const std::string& bundleID, const std::string& payloadPath);

// The Simulator's log in the compact style at debug level; of one app's process when
// `executable` is given. The name is quoted inside the predicate, so it cannot change it.
SimctlArguments simulatorLogStream(const std::string& udid, const std::optional<std::string>& executable);

// What an install of the app bundle named `name` ("Demo.app") says.
std::string simulatorInstallMessage(bool installed, std::string_view name);

}  // namespace mirovan
