#pragma once

#include <QPointer>

#include <vector>

#include "stage/inspector/FramePickerPopover.h"
#include "stage/inspector/LookSectionPart.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace mirovan {

class DeviceFrameService;
class DeviceViewerModel;
class ValueSlider;

// "Phone": the frame the phone wears (opening the frame gallery), its size and shadow on
// the stage, the drawn camera cutout, and putting it back to its default size and place.
class PhoneSection : public LookSectionPart {
public:
    struct Services {
        AppearanceSettings& appearance;
        DeviceFrameService& frames;
        DeviceViewerModel& device;
        // The Default Size command of the presentation controller's sizer of the phone
        // where it is shown (the stage, or the floating window).
        std::function<void()> restoreDefaultSize;
    };

    explicit PhoneSection(Services services, QWidget* parent = nullptr);
    // The name of the frame in use, worked out by the inspector.
    void setFrameName(const std::string& name);
    void refresh() override;
    void openFramePicker();

    QToolButton* frameButton() const { return m_frameButton; }
    QLabel* frameText() const { return m_frameText; }
    ValueSlider* size() const { return m_size; }
    ValueSlider* shadow() const { return m_shadow; }
    QCheckBox* cameraCutout() const { return m_cutout; }
    QPushButton* reset() const { return m_reset; }
    // The open frame gallery, if any.
    FramePickerPopover* framePicker() const { return m_picker; }

private:
    Services m_services;
    QToolButton* m_frameButton;
    QLabel* m_frameText;
    ValueSlider* m_size;
    ValueSlider* m_shadow;
    QCheckBox* m_cutout;
    QPushButton* m_reset;
    QPointer<FramePickerPopover> m_picker;
    Connection m_iphone;
};

}  // namespace mirovan
