#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device/android/ProcessRunner.h"
#include "model/phone/AppLanguage.h"
#include "platform/core/Task.h"

namespace mirovan {

class AndroidAppControl;
class SimulatorAppControl;

// Sends each operation on an app to the simulator's half while a simulator is on the
// stage, and to the Android phone's otherwise (which does nothing without one: iPhone
// Mirroring and a cabled iPhone have no app control). Without a package named, the
// operation is for the app on screen.
class AppRouting {
public:
    struct View {
        AndroidAppControl& android;
        std::function<bool()> hasSimulator;
        std::function<SimulatorAppControl&()> simulator;
    };

    explicit AppRouting(View view) : m_view(std::move(view)) {}

    Task<void> restoreAppLanguages();
    Task<void> refreshForegroundApp();
    Task<void> setAppLanguage(AppLanguage language, std::optional<std::string> package);
    Task<void> restartApp(std::optional<std::string> package);
    Task<void> resetPermissions(std::optional<std::string> package);
    Task<void> clearAppData(std::optional<std::string> package);
    // The message to show.
    Task<std::string> installApp(std::filesystem::path file);
    std::shared_ptr<RunningProcess> appLogs(const std::optional<std::string>& package,
                                            RunningProcess::Handlers handlers) const;

private:
    // The simulator's app meant: `package`, else the one on screen.
    std::optional<std::string> simulatorTarget(std::optional<std::string> package) const;

    View m_view;
};

}  // namespace mirovan
