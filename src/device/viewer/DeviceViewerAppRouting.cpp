/*
 * Picks, at the moment of the call, which half carries out an app operation and hands back that
 * half's task without awaiting it. A package left out is passed on as it is to m_apps, while for
 * the simulator the foreground app takes its place here. Push messages and locations have no
 * Android branch.
 */
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"

// The app operations go to the simulator's half while a simulator is on the stage, and
// to the Android phone's otherwise (which does nothing without one: iPhone Mirroring and
// a cabled iPhone have no app control).

namespace mirovan {

namespace {

// The callers are plain functions that must return a task, so a missing target is answered with
// one that finishes at once.
Task<void> doNothing() { co_return; }

}  // namespace

Task<void> DeviceViewerModel::restoreAppLanguages() {
    if (m_apple->hasSimulator())
        return m_apple->apps().restoreAppLanguages();
    return m_apps.restoreAppLanguages();
}

Task<void> DeviceViewerModel::refreshForegroundApp() {
    if (m_apple->hasSimulator())
        return m_apple->apps().refreshForegroundApp();
    return m_apps.refreshForegroundApp();
}

Task<void> DeviceViewerModel::setAppLanguage(AppLanguage language, std::optional<std::string> package) {
    if (!m_apple->hasSimulator())
        return m_apps.setAppLanguage(std::move(language), std::move(package));
    // The target is fixed now, not when the task runs: a given package wins over the foreground
    // app, and with neither nothing is done.
    const auto target = package ? package : foregroundPackage().get();
    if (!target)
        return doNothing();
    return m_apple->apps().setAppLanguage(std::move(language), *target);
}

Task<void> DeviceViewerModel::restartApp(std::optional<std::string> package) {
    if (!m_apple->hasSimulator())
        return m_apps.restartApp(std::move(package));
    const auto target = package ? package : foregroundPackage().get();
    if (!target)
        return doNothing();
    // On a simulator a restart is asked for as a launch of the app.
    return m_apple->apps().launchApp(*target);
}

Task<void> DeviceViewerModel::resetPermissions(std::optional<std::string> package) {
    if (!m_apple->hasSimulator())
        return m_apps.resetPermissions(std::move(package));
    const auto target = package ? package : foregroundPackage().get();
    if (!target)
        return doNothing();
    return m_apple->apps().resetPermissions(*target);
}

Task<void> DeviceViewerModel::clearAppData(std::optional<std::string> package) {
    if (!m_apple->hasSimulator())
        return m_apps.clearAppData(std::move(package));
    const auto target = package ? package : foregroundPackage().get();
    if (!target)
        return doNothing();
    return m_apple->apps().clearAppData(*target);
}

Task<std::string> DeviceViewerModel::installApp(std::filesystem::path file) {
    if (m_apple->hasSimulator())
        return m_apple->apps().installApp(std::move(file));
    return m_apps.installApp(std::move(file));
}

std::shared_ptr<RunningProcess> DeviceViewerModel::appLogs(const std::optional<std::string>& package) const {
    // The simulator's log takes no package, so the argument counts only for an Android phone.
    if (m_apple->hasSimulator())
        return m_apple->apps().appLogs();
    return m_apps.appLogs(package);
}

Task<bool> DeviceViewerModel::sendPush(std::string title, std::string body) {
    return m_apple->apps().sendPush(std::move(title), std::move(body));
}

Task<void> DeviceViewerModel::setSimulatorLocation(SimulatorCity city) { return m_apple->settings().setLocation(city); }

}  // namespace mirovan
