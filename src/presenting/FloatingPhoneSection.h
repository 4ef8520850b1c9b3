#pragma once

#include <vector>

#include "model/look/FrameSelection.h"
#include "stage/inspector/LookSectionPart.h"

class QCheckBox;
class QComboBox;

namespace mirovan {

class DeviceFrameService;
class DeviceViewerModel;
class ValueSlider;

// The floating settings' "Phone" section: the frame (automatic, generic or a skin of the
// phone's shape), the shadow and the camera cutout.
class FloatingPhoneSection : public LookSectionPart {
public:
    FloatingPhoneSection(AppearanceSettings& settings, DeviceFrameService& frames, DeviceViewerModel& device,
                         QWidget* parent = nullptr);
    void refresh() override;

    // The frame picker's entries in order; a skin entry after a divider.
    const std::vector<FrameSelection>& frameChoices() const { return m_choices; }
    QComboBox* framePicker() const { return m_frame; }
    ValueSlider* shadow() const { return m_shadow; }
    QCheckBox* cameraCutout() const { return m_cutout; }

    // Width over height of the phone's screen as it stands; 6/13 before a picture.
    static double phoneAspect(const DeviceViewerModel& device);

private:
    void fillChoices();

    DeviceFrameService& m_frames;
    DeviceViewerModel& m_device;
    std::vector<FrameSelection> m_choices;
    QComboBox* m_frame;
    ValueSlider* m_shadow;
    QCheckBox* m_cutout;
};

}  // namespace mirovan
