#pragma once

#include <vector>

#include "ui/InspectorForm.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

class QPushButton;

namespace mirovan {

class DeviceButtonTile;
class DeviceViewerModel;
class SegmentedPicker;

// The device tab's own "iOS Simulator" group: the simulator's light or dark theme, its
// six hardware buttons and shutting it down. Everything goes through the device viewer's
// simulator session; without one a choice or a press does nothing.
class SimulatorSection : public InspectorPart {
public:
    explicit SimulatorSection(DeviceViewerModel& device, QWidget* parent = nullptr);
    void refresh() override;

    SegmentedPicker* appearancePicker() const { return m_appearance; }
    const std::vector<DeviceButtonTile*>& tiles() const { return m_tiles; }
    QPushButton* shutDown() const { return m_shutDown; }

private:
    void chooseAppearance(int index);

    DeviceViewerModel& m_device;
    SegmentedPicker* m_appearance;
    std::vector<DeviceButtonTile*> m_tiles;
    QPushButton* m_shutDown;
    std::vector<Connection> m_connections;
    std::vector<TaskHandle> m_tasks;
};

}  // namespace mirovan
