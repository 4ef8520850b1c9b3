#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device/android/ProcessRunner.h"
#include "device/viewer/AndroidTarget.h"
#include "device/viewer/PhoneDemoPreparation.h"
#include "model/phone/AppLanguage.h"
#include "model/phone/ShellCommand.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// Control of one app on the connected Android phone: which app is on screen and its
// language, changing that language (saved and undone like every override), restarting
// the app, resetting its permissions, clearing its data, installing an app file and
// streaming its log. A package from outside that is no Android package name is refused;
// every word from outside reaches the phone quoted. Failed commands are not reported,
// except by installApp. Used on the main thread; its tasks use the object after their
// waits, so it must outlive them, as the device viewer does.
class AndroidAppControl {
public:
    // `activeConnection` names the streaming phone, or nothing.
    AndroidAppControl(Executor& workers, PhoneDemoPreparation& demo,
                      std::function<std::optional<AndroidTarget>()> activeConnection);

    // The app the operations act on, and its language (nothing while no app is known).
    Published<std::optional<std::string>>& foregroundPackage() { return m_foregroundPackage; }
    Published<std::optional<AppLanguage>>& appLanguage() { return m_appLanguage; }

    Task<void> refreshForegroundApp();
    // The app is `package`, else the one on screen; the system language has an empty tag.
    Task<void> setAppLanguage(AppLanguage language, std::optional<std::string> package);
    Task<void> restartApp(std::optional<std::string> package);
    // The app is `package`, else the one on screen.
    Task<void> resetPermissions(std::optional<std::string> package = std::nullopt);
    Task<void> clearAppData(std::optional<std::string> package = std::nullopt);
    // The message to show.
    Task<std::string> installApp(std::filesystem::path file);
    // A started "logcat" of the phone, of one app's process when `package` is given;
    // nothing without a phone, for a package that is no package name, or when it cannot
    // start.
    std::shared_ptr<RunningProcess> appLogs(const std::optional<std::string>& package,
                                            RunningProcess::Handlers handlers) const;
    Task<void> restoreAppLanguages();
    // The battery and battery saver; the published phone states are left to the caller.
    Task<void> restoreBattery();
    // In order, as one shell line: a failing command does not stop the next.
    Task<void> runShellCommands(ShellCommandList commands);
    // No app known, when the phone leaves the stage.
    void clear();

private:
    std::optional<std::string> targetPackage(const std::optional<std::string>& package) const;

    Executor& m_workers;
    PhoneDemoPreparation& m_demo;
    std::function<std::optional<AndroidTarget>()> m_activeConnection;
    Published<std::optional<std::string>> m_foregroundPackage;
    Published<std::optional<AppLanguage>> m_appLanguage;
};

// Installs an app file on `phone` with adb on `workers`: the message to show (a request
// to connect a phone when there is none).
Task<std::string> installAppFile(Executor& workers, std::optional<AndroidTarget> phone, std::filesystem::path file);

}  // namespace mirovan
