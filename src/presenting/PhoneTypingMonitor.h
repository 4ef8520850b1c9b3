#pragma once

#include <functional>
#include <string>

#include "device/android/PhoneKeyInput.h"
#include "presenting/ApplicationEventMonitor.h"

namespace mirovan {

// While typing on the phone is on, the keys of one window go to the phone instead of
// the window. Ctrl stands for the command key here: Ctrl+V pastes the clipboard's text on
// the phone, other Ctrl keys stay with the window so that its shortcuts keep working.
class PhoneTypingMonitor : public WindowEventMonitor {
public:
    struct Actions {
        std::function<bool()> isActive;
        std::function<void(const PhoneKeyInput&)> sendKey;
        std::function<void(const std::string&)> paste;
    };

    PhoneTypingMonitor(QWidget* window, Actions actions) : WindowEventMonitor(window), m_actions(std::move(actions)) {}

protected:
    bool handle(QWindow& window, QEvent& event) override;

private:
    Actions m_actions;
};

}  // namespace mirovan
