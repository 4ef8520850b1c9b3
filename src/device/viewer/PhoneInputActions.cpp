/*
 * Turns a key into an Android key code and a free-text query into a launched app. Keys leave
 * through the callback given at construction. Apps go through a package listing from the shell, a
 * match against it, and a launch command run by the app control. No state is kept between calls.
 */
#include "device/viewer/PhoneInputActions.h"

#include "model/phone/AndroidAppCommands.h"
#include "model/phone/AppMatching.h"

namespace mirovan {

PhoneInputActions::PhoneInputActions(AndroidShellActions& shell, AndroidAppControl& apps,
                                     std::function<std::optional<AndroidTarget>()> activeConnection,
                                     std::function<void(int32_t)> sendKeyCode)
    : m_shell(shell),
      m_apps(apps),
      m_activeConnection(std::move(activeConnection)),
      m_sendKeyCode(std::move(sendKeyCode)) {}

void PhoneInputActions::pressKey(PhoneKey key) const {
    if (const auto code = androidKeyCode(key))
        m_sendKeyCode(*code);
}

Task<std::optional<OpenedApp>> PhoneInputActions::openApp(std::string query) {
    const auto phone = m_activeConnection();
    if (!phone)
        co_return std::nullopt;
    const auto packages = co_await m_shell.listUserPackages(phone);
    std::vector<AppCandidate> candidates;
    // The package name fills both fields because the listing gives nothing else to match on, and
    // OpenedApp below repeats it as id and name for the same reason.
    for (const auto& package : packages)
        candidates.push_back({package, package});
    const auto match = matchApps(query, candidates);
    if (!match)
        co_return std::nullopt;
    co_await m_apps.runShellCommands(launchAppCommand(*match));
    co_return OpenedApp{*match, *match};
}

}  // namespace mirovan
