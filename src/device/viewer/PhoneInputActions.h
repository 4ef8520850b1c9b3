#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "device/viewer/AndroidAppControl.h"
#include "device/viewer/AndroidShellActions.h"
#include "model/phone/InputCapabilities.h"

namespace mirovan {

// An app that was opened: its package and the name it is shown by.
struct OpenedApp {
    std::string id;
    std::string name;
    friend bool operator==(const OpenedApp&, const OpenedApp&) = default;
};

// System keys and opening apps by a free-text query, on the Android phone on the stage.
// Nothing is reported: a key the phone has no code for, or an app nobody installed, does
// nothing. Used on the main thread.
class PhoneInputActions {
public:
    // `sendKeyCode` presses an Android key code (down and up) on the streaming phone.
    PhoneInputActions(AndroidShellActions& shell, AndroidAppControl& apps,
                      std::function<std::optional<AndroidTarget>()> activeConnection,
                      std::function<void(int32_t)> sendKeyCode);

    void pressKey(PhoneKey key) const;
    // Matches the query against the user's packages and launches the match.
    Task<std::optional<OpenedApp>> openApp(std::string query);

private:
    AndroidShellActions& m_shell;
    AndroidAppControl& m_apps;
    std::function<std::optional<AndroidTarget>()> m_activeConnection;
    std::function<void(int32_t)> m_sendKeyCode;
};

}  // namespace mirovan
