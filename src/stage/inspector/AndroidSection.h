#pragma once

#include <vector>

#include "ui/InspectorForm.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

class QComboBox;

namespace mirovan {

class DeviceButtonTile;
class DeviceViewerModel;
class SegmentedPicker;

// The device tab's own Android groups: the phone's light or dark theme, its six
// hardware buttons, and the screen profile and animation speed kept in the look.
// Built once and set in place from the device viewer and the look.
class AndroidSection : public InspectorPart {
public:
    AndroidSection(DeviceViewerModel& device, AppearanceSettings& appearance, QWidget* parent = nullptr);
    void refresh() override;

    SegmentedPicker* appearancePicker() const { return m_appearance; }
    const std::vector<DeviceButtonTile*>& tiles() const { return m_tiles; }
    QComboBox* screen() const { return m_screen; }
    QComboBox* animations() const { return m_animations; }

private:
    void chooseAppearance(int index);

    DeviceViewerModel& m_device;
    AndroidDeviceSettings<DeviceViewerModel> m_settings;
    SegmentedPicker* m_appearance;
    std::vector<DeviceButtonTile*> m_tiles;
    QWidget* m_tileGrid;
    QComboBox* m_screen;
    QComboBox* m_animations;
    std::vector<Connection> m_connections;
    std::vector<TaskHandle> m_tasks;
};

}  // namespace mirovan
