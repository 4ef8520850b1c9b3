#pragma once

#include <functional>
#include <vector>

#include "ui/InspectorForm.h"
#include "platform/core/Signal.h"

class QCheckBox;
class QLabel;

namespace mirovan {

class DeviceViewerModel;

// "Keyboard": the switch that sends this computer's keys to the phone, and a hint of what
// happens in each mode. Typing itself belongs to the presentation controller; the section
// reads its flag and asks it to toggle, so the menu command, Escape and this switch
// always agree.
class PhoneKeyboardSection : public InspectorPart {
public:
    struct Typing {
        Observed<bool>& isTypingOnPhone;
        // Refuses to turn typing on unless the phone can take keys.
        std::function<void()> toggle;
    };

    PhoneKeyboardSection(Typing typing, DeviceViewerModel& device, QWidget* parent = nullptr);
    void refresh() override;

    QCheckBox* typeOnPhone() const { return m_switch; }
    // The hint for the mode on show; both are laid out so the height stays.
    QLabel* visibleHint() const;

private:
    Typing m_typing;
    DeviceViewerModel& m_device;
    QCheckBox* m_switch;
    QLabel* m_offHint;
    QLabel* m_onHint;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
