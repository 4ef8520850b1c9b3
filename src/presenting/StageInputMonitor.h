#pragma once

#include <functional>

#include "presenting/ApplicationEventMonitor.h"

namespace mirovan {

// The stage's single-key shortcuts in one window: S saves a shot, H shows or hides the
// phone, Z zooms while held (Shift+Z also locks the camera). Keys go on to the window
// while typing on the phone, with Ctrl, Alt or Super held, or while a text field has the
// focus. Each press acts once; auto-repeats are swallowed.
class StageInputMonitor : public WindowEventMonitor {
public:
    struct Actions {
        std::function<bool()> isTyping;
        std::function<void()> saveShot;
        std::function<void()> togglePhone;
        std::function<void()> zoomLockPress;
        std::function<void()> zoomPress;
        std::function<void()> zoomRelease;
    };

    StageInputMonitor(QWidget* window, Actions actions) : WindowEventMonitor(window), m_actions(std::move(actions)) {}

protected:
    bool handle(QWindow& window, QEvent& event) override;

private:
    Actions m_actions;
};

}  // namespace mirovan
