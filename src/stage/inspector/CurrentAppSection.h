#pragma once

#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include "ui/InspectorForm.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

class QComboBox;
class QLabel;
class QMessageBox;

namespace mirovan {

class DeviceButtonTile;
class DeviceViewerModel;

// "Current App": the app on the phone's screen (read again every 2 s while shown), its
// language, and Restart, Permissions and Clear Data for it. On a simulator the app is
// also picked from its installed apps, and a new language relaunches it. Each action is
// bound to the app named when it was asked for: the Clear Data confirmation clears the
// app it named when it opened, even when another app came to the front meanwhile.
class CurrentAppSection : public InspectorPart {
public:
    explicit CurrentAppSection(DeviceViewerModel& device, QWidget* parent = nullptr);
    void refresh() override;

    QLabel* appName() const { return m_app; }
    // The simulator's app picker (hidden for an Android phone).
    QComboBox* appPicker() const { return m_appPicker; }
    QComboBox* language() const { return m_language; }
    const std::vector<DeviceButtonTile*>& tiles() const { return m_tiles; }
    // The open Clear Data confirmation, or null.
    QMessageBox* confirmation() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static Task<void> refreshWhileShown(DeviceViewerModel& device);
    void confirmClear(const std::string& package);
    void run(Task<void> action);
    bool onSimulator() const;

    DeviceViewerModel& m_device;
    MainExecutor& m_main;
    QLabel* m_app;
    QComboBox* m_appPicker;
    QComboBox* m_language;
    QWidget* m_tileGrid;
    std::vector<DeviceButtonTile*> m_tiles;
    // Guarded pointer: the box deletes itself on close or goes with this section.
    QPointer<QMessageBox> m_confirmation;
    std::optional<TaskHandle> m_refreshing;
    std::vector<TaskHandle> m_actions;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
