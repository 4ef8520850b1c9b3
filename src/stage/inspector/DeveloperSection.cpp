#include "stage/inspector/DeveloperSection.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "device/viewer/DeviceViewerModel.h"
#include "stage/inspector/FilePanel.h"
#include "stage/inspector/SectionHost.h"

namespace mirovan {

DeveloperSection::DeveloperSection(Services services, QWidget* parent)
    : InspectorPart(parent), m_services(std::move(services)), m_settings{m_services.appearance, m_services.device} {
    m_section = hostSection(this, "Developer");

    m_layoutBounds = new QCheckBox(QStringLiteral("Layout Bounds"), m_section);
    m_layoutBounds->setToolTip(QStringLiteral("Draws the edges and margins of every view, like the developer option"));
    connect(m_layoutBounds, &QCheckBox::toggled, this, [this](bool on) {
        PhoneTweaks tweaks = m_settings.phoneTweaks();
        tweaks.showsLayoutBounds = on;
        m_settings.setPhoneTweaks(tweaks);
    });
    m_section->addRow(m_layoutBounds);

    m_install = new QPushButton(m_section);
    m_install->setToolTip(QStringLiteral("You can also drop an .apk onto the phone"));
    connect(m_install, &QPushButton::clicked, this, [this] {
        m_services.chooseFile(window(), [this, alive = std::weak_ptr<int>(m_lifetime)](std::filesystem::path file) {
            if (alive.expired() || m_isInstalling)
                return;
            m_isInstalling = true;
            refresh();
            auto done = [this, alive](std::string message) {
                if (alive.expired())
                    return;
                m_isInstalling = false;
                m_section->setFooter(message);
                refresh();
            };
            m_installing = spawn(m_services.device.mainExecutor(), runInstall(m_services.installApp, std::move(file), done));
        });
    });
    m_section->addRow("APK", m_install);

    m_openLogs = new QPushButton(QStringLiteral("Open"), m_section);
    connect(m_openLogs, &QPushButton::clicked, this, [this] {
        if (m_services.openLogs)
            m_services.openLogs();
    });
    m_section->addRow("Logcat", m_openLogs);

    m_connections.push_back(m_services.appearance.observe([this](const Appearance&) { refresh(); }));
    m_connections.push_back(m_services.device.state.observe([this](const auto&) { refresh(); }));
    m_connections.push_back(m_services.device.connectedSerial.observe([this](const auto&) { refresh(); }));
    refresh();
}

Task<void> DeveloperSection::runInstall(std::function<Task<std::string>(std::filesystem::path)> installApp,
                                        std::filesystem::path file, std::function<void(std::string)> done) {
    std::string message = co_await installApp(std::move(file));
    done(std::move(message));
}

void DeveloperSection::chooseAppFile(QWidget* parent, std::function<void(std::filesystem::path)> chosen) {
    auto* panel = new QFileDialog(parent);
    panel->setFileMode(QFileDialog::ExistingFile);
    openFilePanel(panel, QStringLiteral("Android apps (*.apk)"), std::move(chosen));
}

QString DeveloperSection::footerText() const { return m_section->footer()->isVisibleTo(m_section) ? m_section->footer()->text() : QString(); }

void DeveloperSection::refresh() {
    const QSignalBlocker blocker(m_layoutBounds);
    m_layoutBounds->setChecked(m_settings.phoneTweaks().showsLayoutBounds);
    m_install->setText(m_isInstalling ? QStringLiteral("Installing…") : QStringLiteral("Install…"));
    m_install->setEnabled(!m_isInstalling && m_services.device.activeConnection().has_value());
}

}  // namespace mirovan
