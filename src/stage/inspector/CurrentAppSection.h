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

class AndroidAppControl;
class DeviceButtonTile;

// "Current App": the app on the phone's screen (read again every 2 s while shown), its
// language, and Restart, Permissions and Clear Data for it. Each action is bound to the
// app named when it was asked for: the Clear Data confirmation clears the app it named
// when it opened, even when another app came to the front meanwhile.
class CurrentAppSection : public InspectorPart {
public:
    CurrentAppSection(AndroidAppControl& apps, MainExecutor& main, QWidget* parent = nullptr);
    void refresh() override;

    QLabel* appName() const { return m_app; }
    QComboBox* language() const { return m_language; }
    const std::vector<DeviceButtonTile*>& tiles() const { return m_tiles; }
    // The open Clear Data confirmation, or null.
    QMessageBox* confirmation() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static Task<void> refreshWhileShown(AndroidAppControl& apps, MainExecutor& main);
    void confirmClear(const std::string& package);
    void run(Task<void> action);

    AndroidAppControl& m_apps;
    MainExecutor& m_main;
    QLabel* m_app;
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
