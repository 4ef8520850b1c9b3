#pragma once

#include <string_view>

namespace mirovan {

class SettingsStore;

// The user's switch for crash reports. Mirovan ships no crash reporter and no endpoint,
// so start() never has anything to start: only the stored switch is real here.
class CrashReporter {
public:
    static constexpr std::string_view kEnabledKey = "crashReports.enabled";

    explicit CrashReporter(SettingsStore& settings);

    bool isEnabled() const { return m_enabled; }
    bool isRunning() const { return false; }

    // Would start the reporter when switched on and an endpoint is configured; with
    // neither reporter nor endpoint on this platform it leaves reporting off.
    void start();
    void setEnabled(bool enabled);

private:
    SettingsStore& m_settings;
    bool m_enabled;
};

}  // namespace mirovan
