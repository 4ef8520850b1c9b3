#pragma once

#include <vector>

#include "ui/InspectorForm.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace mirovan {

class DeviceViewerModel;
struct PhoneStates;

// "Demo States": a battery level or charging, battery saver, mobile data and Wi-Fi off,
// shown as the device viewer last applied them; each change hands the whole record to
// the device viewer. Wi-Fi cannot be turned off on a phone reached over Wi-Fi. On a
// simulator the states change only its status bar, which has no battery saver.
class DemoStatesSection : public InspectorPart {
public:
    explicit DemoStatesSection(DeviceViewerModel& device, QWidget* parent = nullptr);
    void refresh() override;

    QComboBox* battery() const { return m_battery; }
    QCheckBox* batterySaver() const { return m_batterySaver; }
    QCheckBox* mobileData() const { return m_mobileData; }
    QCheckBox* wifi() const { return m_wifi; }
    QLabel* wifiNeedsUSB() const { return m_needsUSB; }
    InspectorSection* section() const { return m_section; }
    QLabel* batteryGlyph() const { return m_batterySymbol; }

private:
    void change(const std::function<void(PhoneStates&)>& edit);

    DeviceViewerModel& m_device;
    InspectorSection* m_section;
    QLabel* m_batterySymbol;  // beside "Battery": the current choice's symbol
    QComboBox* m_battery;
    QCheckBox* m_batterySaver;
    QCheckBox* m_mobileData;
    QCheckBox* m_wifi;
    QLabel* m_wifiTitle;  // beside "Needs USB", where the switch cannot be offered
    QLabel* m_needsUSB;
    std::vector<TaskHandle> m_changes;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
