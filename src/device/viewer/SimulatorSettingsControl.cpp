/*
 * Carries the wished status bar, text size, contrast and location to a simulator and puts them
 * back afterwards. prepare reads the current values into m_originals before it applies anything,
 * the apply methods note there what must be undone, and restore works through that record. The
 * wishes are fetched anew at each application, so a caller changes them first and then applies.
 */
#include "device/viewer/SimulatorSettingsControl.h"

namespace mirovan {

// Builds the words that follow "override". An empty result means nothing needs overriding, which
// applyStatusBar turns into a clear.
std::vector<std::string> simulatorStatusBarOverride(const SimulatorWishes& wishes,
                                                    std::chrono::system_clock::time_point now) {
    std::vector<std::string> arguments;
    const auto add = [&](std::initializer_list<const char*> words) { arguments.insert(arguments.end(), words.begin(), words.end()); };
    if (wishes.cleanStatusBar) {
        arguments.insert(arguments.end(), {"--time", Simctl::statusBarTime(wishes.clock, now), "--operatorName", ""});
    }
    const bool wifi = wishes.states.wifi;
    const bool mobile = wishes.states.mobileData;
    const auto byMobileData = [&] {
        if (mobile)
            add({"--cellularMode", "active", "--cellularBars", "4"});
        else
            add({"--cellularMode", "notSupported"});
    };
    // There are four network cases. Wi-Fi off hides the data network and shows mobile data by its
    // own wish. A clean bar spells out both networks. Mobile data off alone shows full Wi-Fi and
    // no cellular. With both on and no clean bar, no network argument is added and the simulator's
    // own display stays.
    if (!wifi) {
        add({"--dataNetwork", "hide", "--wifiMode", "failed", "--wifiBars", "0"});
        byMobileData();
    } else if (wishes.cleanStatusBar) {
        add({"--dataNetwork", "wifi", "--wifiMode", "active", "--wifiBars", "3"});
        byMobileData();
    } else if (!mobile) {
        add({"--dataNetwork", "wifi", "--wifiMode", "active", "--wifiBars", "3"});
        add({"--cellularMode", "notSupported"});
    }
    // The battery arguments are added whatever the network case, and depend on the clean bar as
    // well as on the battery wish.
    const std::vector<std::string> battery = Simctl::statusBarArguments(wishes.states.battery, wishes.cleanStatusBar);
    arguments.insert(arguments.end(), battery.begin(), battery.end());
    return arguments;
}

SimulatorSettingsControl::SimulatorSettingsControl(SimctlRunner& simctl,
                                                   std::function<std::optional<std::string>()> connected,
                                                   std::function<SimulatorWishes()> wishes)
    : m_simctl(simctl), m_connected(std::move(connected)), m_wishes(std::move(wishes)) {}

// A failed query gives no value, which later means that there is no original to put back.
Task<std::optional<std::string>> SimulatorSettingsControl::readSetting(SimctlArguments arguments) {
    const auto answer = co_await m_simctl.run(std::move(arguments));
    co_return answer ? recordedSimulatorSetting(*answer) : std::nullopt;
}

Task<void> SimulatorSettingsControl::prepare(std::string udid) {
    SimctlArguments sizeQuery{"simctl", "ui", udid, "content_size"};
    const auto contentSize = co_await readSetting(std::move(sizeQuery));
    SimctlArguments contrastQuery{"simctl", "ui", udid, "increase_contrast"};
    const auto contrast = co_await readSetting(std::move(contrastQuery));
    // The originals must be read before the tweaks are applied, or the tweaked values would be
    // recorded as the simulator's own. The two flags start as false because nothing has been
    // overridden yet.
    m_originals = SimulatorOriginals{contentSize, contrast, false, false};
    co_await applyStatusBar();
    co_await applyTweaks();
}

Task<void> SimulatorSettingsControl::applyStatusBar() {
    const auto udid = m_connected();
    if (!udid)
        co_return;
    const std::vector<std::string> override = simulatorStatusBarOverride(m_wishes(), std::chrono::system_clock::now());
    // Clearing also removes an earlier override once the wishes no longer call for one.
    SimctlArguments arguments{"simctl", "status_bar", *udid, override.empty() ? "clear" : "override"};
    arguments.insert(arguments.end(), override.begin(), override.end());
    m_originals.overridesStatusBar = !override.empty();  // owed even when the override fails
    co_await m_simctl.run(std::move(arguments));
}

Task<void> SimulatorSettingsControl::applyTweaks() {
    const auto udid = m_connected();
    if (!udid)
        co_return;
    const PhoneTweaks tweaks = m_wishes().tweaks;
    // A wished size wins; without one the recorded original is set again, which undoes an earlier
    // wish. If neither is known, no command is sent.
    std::optional<std::string> size;
    if (const auto wished = simulatorContentSize(tweaks.textSize))
        size = std::string(*wished);
    else
        size = m_originals.contentSize;
    if (size) {
        SimctlArguments setSize = simctlContentSize(*udid, *size);
        co_await m_simctl.run(std::move(setSize));
    }
    // The recorded contrast is passed along so that the choice can take the original into account;
    // without a result the setting is left alone.
    if (const auto contrast = simulatorContrast(tweaks.increasesContrast, m_originals.contrast)) {
        SimctlArguments setContrast = simctlContrast(*udid, *contrast);
        co_await m_simctl.run(std::move(setContrast));
    }
}

Task<void> SimulatorSettingsControl::setLocation(SimulatorCity city) {
    const auto udid = m_connected();
    if (!udid)
        co_return;
    simulatorLocation = city;
    // Noted before the command runs, so restore resets the location even if the command fails.
    // Choosing none leaves nothing to undo.
    m_originals.setsLocation = city != SimulatorCity::none;
    SimctlArguments arguments = simctlLocation(*udid, city);
    co_await m_simctl.run(std::move(arguments));
}

// Takes the UDID from the caller instead of asking m_connected, so it does not depend on the
// simulator still being the connected one.
Task<void> SimulatorSettingsControl::restore(std::string udid) {
    // The record is emptied before the first wait, so a second call finds nothing owed and sends
    // no command twice.
    const SimulatorOriginals owed = std::exchange(m_originals, SimulatorOriginals{});
    if (owed.overridesStatusBar) {
        SimctlArguments clear{"simctl", "status_bar", udid, "clear"};
        co_await m_simctl.run(std::move(clear));
    }
    if (owed.contentSize) {
        SimctlArguments size = simctlContentSize(udid, *owed.contentSize);
        co_await m_simctl.run(std::move(size));
    }
    if (owed.contrast) {
        // Any recorded contrast other than "enabled" is put back as "disabled", so only these two
        // words reach the command.
        SimctlArguments contrast = simctlContrast(udid, *owed.contrast == "enabled" ? "enabled" : "disabled");
        co_await m_simctl.run(std::move(contrast));
    }
    if (owed.setsLocation) {
        SimctlArguments location = simctlLocation(udid, SimulatorCity::none);
        co_await m_simctl.run(std::move(location));
    }
    simulatorLocation = SimulatorCity::none;
}

}  // namespace mirovan
