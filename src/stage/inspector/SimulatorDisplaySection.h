#pragma once

#include "stage/inspector/LookSectionPart.h"

class QCheckBox;
class QComboBox;

namespace mirovan {

class DeviceViewerModel;

// The simulator's "Display": its text size and increased contrast, kept in the look's
// phone tweaks (so the next simulator gets them too) and put back at disconnection.
class SimulatorDisplaySection : public LookSectionPart {
public:
    SimulatorDisplaySection(AppearanceSettings& appearance, DeviceViewerModel& device, QWidget* parent = nullptr);
    void refresh() override;

    QComboBox* textSize() const { return m_textSize; }
    QCheckBox* increaseContrast() const { return m_contrast; }

private:
    AndroidDeviceSettings<DeviceViewerModel> m_settings;
    QComboBox* m_textSize;
    QCheckBox* m_contrast;
};

}  // namespace mirovan
