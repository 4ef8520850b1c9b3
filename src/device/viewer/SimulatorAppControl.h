#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/android/ProcessRunner.h"
#include "device/apple/Simctl.h"
#include "device/apple/SimulatorApp.h"
#include "model/phone/AppLanguage.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// The app operations on the simulator on the stage: its apps and the one in front, an
// app's language (applied at each launch), restarts, permissions, clearing data,
// installing, push notifications and the log. Failed commands are not reported except
// by installApp and sendPush. Main thread only; it must outlive its tasks.
class SimulatorAppControl {
public:
    struct Places {
        std::filesystem::path temporaryFolder;
        // The simulators' folder: "<UDID>/data" below it holds each one's app data.
        std::filesystem::path devicesFolder;
        std::filesystem::path xcrun = Simctl::defaultExecutable;
    };

    SimulatorAppControl(SimctlRunner& simctl, std::function<std::optional<std::string>()> connected,
                        Published<std::optional<std::string>>& foregroundPackage,
                        Published<std::optional<AppLanguage>>& appLanguage, Places places);

    // The simulator's user apps.
    Published<std::vector<SimulatorApp>> simulatorApps;

    Task<void> refreshApps();
    Task<void> refreshForegroundApp();
    void selectApp(const std::string& bundleID);
    std::optional<SimulatorApp> currentApp() const;
    // Restarts the app, in its chosen language.
    Task<void> launchApp(std::string bundleID);
    Task<void> setAppLanguage(AppLanguage language, std::string bundleID);
    Task<void> resetPermissions(std::string bundleID);
    // Empties the app's Documents, Library and tmp, only inside the simulator's own data
    // folder: an answer naming anything else (the root, a link, another place) is refused.
    Task<void> clearAppData(std::string bundleID);
    Task<std::string> installApp(std::filesystem::path file);
    std::shared_ptr<RunningProcess> appLogs(RunningProcess::Handlers handlers) const;
    Task<void> restoreAppLanguages();
    // True when simctl took the notification for the app in front.
    Task<bool> sendPush(std::string title, std::string body);
    // The simulator left the stage.
    void clear();

private:
    Published<std::optional<std::string>>& m_foregroundPackage;
    Published<std::optional<AppLanguage>>& m_appLanguage;
    SimctlRunner& m_simctl;
    std::function<std::optional<std::string>()> m_connected;
    Places m_places;
    std::map<std::string, AppLanguage> m_languages;
    std::optional<std::string> m_detected;
};

// The app container `answer` names when it lies strictly inside `dataFolder` with no link
// on the way; nothing otherwise.
std::optional<std::filesystem::path> confinedAppContainer(std::string_view answer,
                                                          const std::filesystem::path& dataFolder);

}  // namespace mirovan
