#pragma once

#include <optional>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/core/Task.h"
#include "ui/Popover.h"

namespace mirovan {

class DeviceOptionRow;
class DeviceViewerModel;
class IPhoneOptionRow;

// The popover in which the user picks the phone the stage shows: every device adb lists
// (unusable ones dimmed, with the reason), a cabled iPhone, the simulators and iPhone
// Mirroring, or how to connect a phone when there is none, and "Reconnect". Opening it
// asks the device viewer to rescan; the rows follow the viewer's lists. Picking a row or
// "Reconnect" acts on the viewer, then closes the popover; a simulator's power button
// leaves it open. iPhone Mirroring is always offered.
class DevicePickerPopover : public Popover {
public:
    explicit DevicePickerPopover(DeviceViewerModel& device, QWidget* parent = nullptr);

    const std::vector<DeviceOptionRow*>& rows() const { return m_rows; }
    // Null when no iPhone is on a cable.
    IPhoneOptionRow* iPhoneRow() const { return m_iPhoneRow; }
    const std::vector<IPhoneOptionRow*>& simulatorRows() const { return m_simulatorRows; }
    IPhoneOptionRow* mirroringRow() const { return m_mirroringRow; }
    bool showsEmptyState() const;

    static constexpr int popoverWidth = 300;
    // The Mirroring row's detail where this computer cannot show iPhone Mirroring.
    static constexpr const char* mirroringUnavailableDetail = "Needs a Mac with macOS 15+";

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    // Replaces the sections with an empty panel; the old one goes at once from the
    // popover's tree, and is deleted once the event that changed it has been handled.
    QWidget* freshSections();

    DeviceViewerModel& m_device;
    QWidget* m_sections = nullptr;
    std::vector<DeviceOptionRow*> m_rows;
    IPhoneOptionRow* m_iPhoneRow = nullptr;
    std::vector<IPhoneOptionRow*> m_simulatorRows;
    IPhoneOptionRow* m_mirroringRow = nullptr;
    std::optional<TaskHandle> m_refresh;
    std::vector<Connection> m_watches;
};

}  // namespace mirovan
