#include "device/viewer/AppRouting.h"

#include "device/viewer/AndroidAppControl.h"
#include "device/viewer/SimulatorAppControl.h"

namespace mirovan {

namespace {

Task<void> doNothing() { co_return; }

}  // namespace

std::optional<std::string> AppRouting::simulatorTarget(std::optional<std::string> package) const {
    return package ? package : m_view.android.foregroundPackage().get();
}

Task<void> AppRouting::restoreAppLanguages() {
    if (m_view.hasSimulator())
        return m_view.simulator().restoreAppLanguages();
    return m_view.android.restoreAppLanguages();
}

Task<void> AppRouting::refreshForegroundApp() {
    if (m_view.hasSimulator())
        return m_view.simulator().refreshForegroundApp();
    return m_view.android.refreshForegroundApp();
}

Task<void> AppRouting::setAppLanguage(AppLanguage language, std::optional<std::string> package) {
    if (!m_view.hasSimulator())
        return m_view.android.setAppLanguage(std::move(language), std::move(package));
    const auto target = simulatorTarget(std::move(package));
    if (!target)
        return doNothing();
    return m_view.simulator().setAppLanguage(std::move(language), *target);
}

Task<void> AppRouting::restartApp(std::optional<std::string> package) {
    if (!m_view.hasSimulator())
        return m_view.android.restartApp(std::move(package));
    const auto target = simulatorTarget(std::move(package));
    if (!target)
        return doNothing();
    return m_view.simulator().launchApp(*target);
}

Task<void> AppRouting::resetPermissions(std::optional<std::string> package) {
    if (!m_view.hasSimulator())
        return m_view.android.resetPermissions(std::move(package));
    const auto target = simulatorTarget(std::move(package));
    if (!target)
        return doNothing();
    return m_view.simulator().resetPermissions(*target);
}

Task<void> AppRouting::clearAppData(std::optional<std::string> package) {
    if (!m_view.hasSimulator())
        return m_view.android.clearAppData(std::move(package));
    const auto target = simulatorTarget(std::move(package));
    if (!target)
        return doNothing();
    return m_view.simulator().clearAppData(*target);
}

Task<std::string> AppRouting::installApp(std::filesystem::path file) {
    if (m_view.hasSimulator())
        return m_view.simulator().installApp(std::move(file));
    return m_view.android.installApp(std::move(file));
}

std::shared_ptr<RunningProcess> AppRouting::appLogs(const std::optional<std::string>& package,
                                                    RunningProcess::Handlers handlers) const {
    if (m_view.hasSimulator())
        return m_view.simulator().appLogs(std::move(handlers));
    return m_view.android.appLogs(package, std::move(handlers));
}

}  // namespace mirovan
