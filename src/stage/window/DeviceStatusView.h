#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

#include "device/viewer/DeviceViewerModel.h"
#include "ui/ChooserButton.h"

namespace mirovan {

class DevicePickerPopover;
class ViewOnlyBadge;

// What the status button shows for a connection state.
struct DeviceStatusText {
    QColor dot;
    QString title;
    QString help;  // the tooltip

    static DeviceStatusText of(const DeviceViewerModel::State& state, const QPalette& palette);
};

// The toolbar's connection status: a coloured dot, a short title, the view-only badge
// while a cabled iPhone is shown, and the chooser chevron, with a one-sentence tooltip. A click opens the device picker below it; a
// second click, or one outside, closes it.
class DeviceStatusView : public ChooserButton {
public:
    explicit DeviceStatusView(DeviceViewerModel& device, QWidget* parent = nullptr);
    ~DeviceStatusView() override;

    bool isPresented() const;
    DevicePickerPopover* picker() const { return m_picker.get(); }
    // An iPhone on a cable: it is watched, never controlled.
    static bool showsViewOnlyBadge(const DeviceViewerModel& device);
    const ViewOnlyBadge& viewOnlyBadge() const { return *m_viewOnly; }

private:
    void togglePicker();
    void showState(const DeviceViewerModel::State& state);
    void showKind();

    DeviceViewerModel& m_device;
    std::unique_ptr<DevicePickerPopover> m_picker;
    ViewOnlyBadge* m_viewOnly;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
