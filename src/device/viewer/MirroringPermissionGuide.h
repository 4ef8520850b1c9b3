#pragma once

#include <functional>
#include <optional>

#include "device/apple/MirroringPlatform.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

// Guides the user to a permission iPhone Mirroring lacks: opens its pane of the system
// settings and shows the guide panel. For Accessibility, which takes effect while Mirovan
// runs, it looks once a second; once granted, the panel closes, Mirovan comes forward and
// the completion runs. Screen Recording needs Mirovan reopened, so nothing looks for it.
// One guidance at a time: a new one ends the last, dropping its completion. Main thread.
class MirroringPermissionGuide {
public:
    static constexpr Seconds pollInterval{1.0};
    static constexpr const char* settingsPanePrefix =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_";

    MirroringPermissionGuide(MirroringPlatform& platform, MainExecutor& main);

    void present(MirroringPermission permission, std::function<void()> completion);
    // Removes the panel and stops looking; the completion does not run.
    void close();
    // One look: when granted, closes the guide, activates Mirovan and runs the completion.
    void poll();

    std::optional<MirroringPermission> permission() const { return m_permission; }
    bool isPolling() const { return m_polling.has_value(); }

    // The settings pane where the permission is granted.
    static std::string settingsPane(MirroringPermission permission);

private:
    static Task<void> pollEverySecond(MirroringPermissionGuide* guide, MainExecutor& main);
    bool isGranted(MirroringPermission permission) const;

    MirroringPlatform& m_platform;
    MainExecutor& m_main;
    std::optional<MirroringPermission> m_permission;
    std::function<void()> m_completion;
    std::optional<TaskHandle> m_polling;  // cancelled with the guide
};

}  // namespace mirovan
