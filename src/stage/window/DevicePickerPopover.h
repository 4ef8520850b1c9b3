#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/core/Task.h"
#include "ui/Popover.h"

class QVBoxLayout;

namespace mirovan {

class DeviceOptionRow;
class DeviceViewerModel;

// The popover in which the user picks the phone the stage shows: every device adb
// lists (unusable ones dimmed, with the reason), or how to connect one when there is
// none, and "Reconnect". Opening it asks the device viewer to rescan; the rows follow
// the viewer's lists. Picking a row or "Reconnect" acts on the viewer, then closes the
// popover. The Apple device kinds do not exist here, so their sections are left out.
class DevicePickerPopover : public Popover {
public:
    explicit DevicePickerPopover(DeviceViewerModel& device, QWidget* parent = nullptr);

    const std::vector<DeviceOptionRow*>& rows() const { return m_rows; }
    bool showsEmptyState() const;

    static constexpr int popoverWidth = 300;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();

    DeviceViewerModel& m_device;
    QWidget* m_sections = nullptr;
    std::vector<DeviceOptionRow*> m_rows;
    std::optional<TaskHandle> m_refresh;
    std::vector<Connection> m_watches;
};

}  // namespace mirovan
