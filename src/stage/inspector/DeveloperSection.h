#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/InspectorForm.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

class QCheckBox;
class QPushButton;

namespace mirovan {

class DeviceViewerModel;

// "Developer": the phone's layout bounds (kept in the look's phone tweaks), installing an
// app file on the phone, and the log window.
class DeveloperSection : public InspectorPart {
public:
    // Asks the user for one file; calls back only with a chosen one.
    using ChooseFile = std::function<void(QWidget* parent, std::function<void(std::filesystem::path)> chosen)>;

    struct Services {
        DeviceViewerModel& device;
        AppearanceSettings& appearance;
        // Installs an app file on the phone on the stage; the message to show.
        std::function<Task<std::string>(std::filesystem::path)> installApp;
        std::function<void()> openLogs;
        ChooseFile chooseFile = chooseAppFile;
    };

    explicit DeveloperSection(Services services, QWidget* parent = nullptr);
    void refresh() override;

    // A window-modal file panel for ".apk" files.
    static void chooseAppFile(QWidget* parent, std::function<void(std::filesystem::path)> chosen);

    QCheckBox* layoutBounds() const { return m_layoutBounds; }
    QPushButton* install() const { return m_install; }
    QPushButton* openLogs() const { return m_openLogs; }
    QString footerText() const;

private:
    static Task<void> runInstall(std::function<Task<std::string>(std::filesystem::path)> installApp,
                                 std::filesystem::path file, std::function<void(std::string)> done);

    Services m_services;
    AndroidDeviceSettings<DeviceViewerModel> m_settings;
    InspectorSection* m_section;
    QCheckBox* m_layoutBounds;
    QPushButton* m_install;
    QPushButton* m_openLogs;
    bool m_isInstalling = false;
    std::optional<TaskHandle> m_installing;
    std::vector<Connection> m_connections;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

}  // namespace mirovan
