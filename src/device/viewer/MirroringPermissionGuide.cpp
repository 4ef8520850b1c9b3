/*
 * Holds one guidance in three members: the permission asked for, the completion owed to the caller
 * and the polling task. present() fills them, close() empties them, and poll() turns a granted
 * permission into a close followed by the completion.
 */
#include "device/viewer/MirroringPermissionGuide.h"

#include "platform/core/Sleep.h"

namespace mirovan {

MirroringPermissionGuide::MirroringPermissionGuide(MirroringPlatform& platform, MainExecutor& main)
    : m_platform(platform), m_main(main) {}

std::string MirroringPermissionGuide::settingsPane(MirroringPermission permission) {
    return std::string(settingsPanePrefix) +
           (permission == MirroringPermission::screenRecording ? "ScreenCapture" : "Accessibility");
}

void MirroringPermissionGuide::present(MirroringPermission permission, std::function<void()> completion) {
    close();
    m_permission = permission;
    m_completion = std::move(completion);
    m_platform.openSettingsPane(settingsPane(permission));
    m_platform.showPermissionPanel(permission);
    if (permission == MirroringPermission::accessibility)
        m_polling = spawn(m_main, pollEverySecond(this, m_main));
}

void MirroringPermissionGuide::close() {
    m_polling.reset();
    // present() also closes an idle guide, so the platform is asked to remove a panel only when a
    // guidance is set.
    if (m_permission)
        m_platform.closePermissionPanel();
    m_permission.reset();
    m_completion = nullptr;
}

void MirroringPermissionGuide::poll() {
    if (!m_permission || !isGranted(*m_permission))
        return;
    // Moved out first because close() clears m_completion. It runs last, on an emptied guide, so a
    // present() made inside it is not undone here.
    std::function<void()> completion = std::move(m_completion);
    close();
    m_platform.activateApplication();
    if (completion)
        completion();
}

bool MirroringPermissionGuide::isGranted(MirroringPermission permission) const {
    return permission == MirroringPermission::screenRecording ? m_platform.hasScreenCaptureAccess()
                                                              : m_platform.isTrustedForAccessibility();
}

Task<void> MirroringPermissionGuide::pollEverySecond(MirroringPermissionGuide* guide, MainExecutor& main) {
    // Ends when the guide drops its handle (a close, a new guidance, the guide gone).
    for (;;) {
        // The wait comes before the look, so even a permission already granted is noticed one
        // interval after present().
        co_await sleepFor(main, pollInterval);
        guide->poll();
    }
}

}  // namespace mirovan
