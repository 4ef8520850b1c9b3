#pragma once

#include "stage/inspector/LookSectionPart.h"

class QComboBox;

namespace mirovan {

class DeviceViewerModel;

// "Display": text size, navigation, rotation and accent colour of the phone, kept in the
// look's phone tweaks and handed to the phone on the stage (put back when it leaves).
class PhoneDisplaySection : public LookSectionPart {
public:
    PhoneDisplaySection(AppearanceSettings& appearance, DeviceViewerModel& device, QWidget* parent = nullptr);
    void refresh() override;

    QComboBox* textSize() const { return m_textSize; }
    QComboBox* navigation() const { return m_navigation; }
    QComboBox* rotation() const { return m_rotation; }
    QComboBox* accent() const { return m_accent; }

private:
    QComboBox* picker(const char* title, const std::vector<std::pair<const char*, int>>& choices,
                      std::function<void(PhoneTweaks&, int)> write);

    AndroidDeviceSettings<DeviceViewerModel> m_settings;
    InspectorSection* m_section;
    QComboBox* m_textSize;
    QComboBox* m_navigation;
    QComboBox* m_rotation;
    QComboBox* m_accent;
};

}  // namespace mirovan
