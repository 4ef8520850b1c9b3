#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>

#include "ui/InspectorForm.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"
#include "stage/inspector/DeveloperSection.h"
#include "stage/inspector/PushComposer.h"

class QComboBox;
class QPushButton;

namespace mirovan {

class DeviceViewerModel;

// The simulator's "Testing": a simulated city, a push notification to the app on screen,
// installing a simulator build and opening the log window.
class SimulatorTestingSection : public InspectorPart {
public:
    struct Services {
        DeviceViewerModel& device;
        std::function<void()> openLogs;
        DeveloperSection::ChooseFile chooseFile = chooseAppBundle;
    };

    explicit SimulatorTestingSection(Services services, QWidget* parent = nullptr);
    void refresh() override;

    // A window-modal panel for one folder, a simulator build ("Demo.app").
    static void chooseAppBundle(QWidget* parent, std::function<void(std::filesystem::path)> chosen);

    QComboBox* location() const { return m_location; }
    QPushButton* sendPush() const { return m_sendPush; }
    QPushButton* install() const { return m_install; }
    QPushButton* openLogs() const { return m_openLogs; }
    // The open push composer, or null.
    PushComposer* composer() const { return m_composer; }
    QString footerText() const;

private:
    void openComposer();
    void startInstall(std::filesystem::path bundle);

    Services m_services;
    InspectorSection* m_section;
    QComboBox* m_location;
    QPushButton* m_sendPush;
    QPushButton* m_install;
    QPushButton* m_openLogs;
    QPointer<PushComposer> m_composer;
    bool m_isInstalling = false;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    std::optional<TaskHandle> m_installing;
    std::vector<TaskHandle> m_tasks;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
