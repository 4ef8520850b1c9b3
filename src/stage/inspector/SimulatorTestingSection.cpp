/*
 * Offers test actions for the simulator: a simulated city, a push notification, installing an app
 * bundle and opening the logs. The slow ones run as tasks on the device viewer's main executor,
 * with their handles kept in the section. Installing takes the longest path: the chosen folder
 * goes to startInstall(), which locks the button, spawns installThen() and shows the resulting
 * message in the footer. Callbacks that may come after the section is gone check m_lifetime first.
 */
#include "stage/inspector/SimulatorTestingSection.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "stage/inspector/FilePanel.h"
#include "stage/inspector/PushComposer.h"
#include "stage/inspector/SectionHost.h"
#include "ui/OnScreen.h"

namespace mirovan {
namespace {

// The path and callback are taken by value so that they live in the coroutine while it is
// suspended. The device is only a reference and must outlive the install.
Task<void> installThen(DeviceViewerModel& device, std::filesystem::path bundle, std::function<void(std::string)> done) {
    std::string message = co_await device.installApp(std::move(bundle));
    done(std::move(message));
}

}  // namespace

SimulatorTestingSection::SimulatorTestingSection(Services services, QWidget* parent)
    : InspectorPart(parent), m_services(std::move(services)) {
    DeviceViewerModel& device = m_services.device;
    m_section = hostSection(this, "Testing");

    m_location = new QComboBox(m_section);
    for (const SimulatorCity city : kSimulatorCities)
        m_location->addItem(QString::fromUtf8(label(city).data(), qsizetype(label(city).size())), int(city));
    m_location->setToolTip(QStringLiteral("Apps see the simulator in this city"));
    connect(m_location, &QComboBox::activated, this, [this](int index) {
        const auto city = SimulatorCity(m_location->itemData(index).toInt());
        // Drops the handles of finished location changes before adding the next one.
        std::erase_if(m_tasks, [](const TaskHandle& task) { return task.isDone(); });
        m_tasks.push_back(spawn(m_services.device.mainExecutor(), m_services.device.setSimulatorLocation(city)));
        refresh();  // shows the city once the device viewer has taken it
    });
    m_section->addRow("Location", m_location);

    m_sendPush = new QPushButton(QStringLiteral("Send…"), m_section);
    m_sendPush->setToolTip(QStringLiteral("Shows a push notification from the chosen app"));
    connect(m_sendPush, &QPushButton::clicked, this, &SimulatorTestingSection::openComposer);
    m_section->addRow("Notification", m_sendPush);

    m_install = new QPushButton(m_section);
    m_install->setToolTip(QStringLiteral("Installs a simulator build. You can also drop an .app onto the phone"));
    connect(m_install, &QPushButton::clicked, this, [this] {
        // The panel may answer after this section is destroyed. m_lifetime has no other owner, so
        // the weak pointer expires with the section and the choice is then ignored.
        m_services.chooseFile(window(), [this, alive = std::weak_ptr<int>(m_lifetime)](std::filesystem::path bundle) {
            if (!alive.expired())
                startInstall(std::move(bundle));
        });
    });
    m_section->addRow("App", m_install);

    m_openLogs = new QPushButton(QStringLiteral("Open"), m_section);
    connect(m_openLogs, &QPushButton::clicked, this, [this] {
        if (m_services.openLogs)
            m_services.openLogs();
    });
    m_section->addRow("Logs", m_openLogs);

    // The app on screen decides whether a push can be sent, so the button must follow it.
    m_connections.push_back(device.foregroundPackage().observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.apple().settings().simulatorLocation.observe([this](const auto&) { refresh(); }));
    refresh();
}

void SimulatorTestingSection::chooseAppBundle(QWidget* parent, std::function<void(std::filesystem::path)> chosen) {
    auto* panel = new QFileDialog(parent);
    // An .app bundle is a folder, which a panel for plain files would open instead of choosing.
    panel->setFileMode(QFileDialog::Directory);
    openFilePanel(panel, QStringLiteral("Simulator apps (*.app)"), std::move(chosen));
}

void SimulatorTestingSection::openComposer() {
    DeviceViewerModel& device = m_services.device;
    // The app may be unknown here, and the composer then shows the plain name "App".
    const auto app = device.apple().apps().currentApp();
    // Captures the device rather than the section, so sending doesn't depend on this object.
    auto send = [&device](std::string title, std::string message) {
        return device.sendPush(std::move(title), std::move(message));
    };
    m_composer = new PushComposer(app ? app->name : std::string("App"), send, device.mainExecutor(), this);
    // Sized before it is placed, since fitting it on the screen depends on its final size. The
    // starting point is the lower left corner of the Send button.
    m_composer->adjustSize();
    moveOnScreen(*m_composer, m_sendPush->mapToGlobal(QPoint(0, m_sendPush->height())));
    m_composer->show();
    m_composer->title()->setFocus();
}

void SimulatorTestingSection::startInstall(std::filesystem::path bundle) {
    // One install at a time: m_isInstalling is set before the task starts and cleared in its
    // callback, so a second bundle chosen meanwhile is ignored.
    if (m_isInstalling)
        return;
    m_isInstalling = true;
    refresh();
    // Runs when the install has ended, whatever the message says, so the button becomes usable
    // again after a failure that is reported as a message.
    auto done = [this, alive = std::weak_ptr<int>(m_lifetime)](std::string message) {
        if (alive.expired())
            return;
        m_isInstalling = false;
        m_section->setFooter(message);
        refresh();
    };
    m_installing = spawn(m_services.device.mainExecutor(), installThen(m_services.device, std::move(bundle), done));
}

QString SimulatorTestingSection::footerText() const {
    // isVisibleTo() asks whether the footer itself is hidden within its section, so the text is
    // also returned while the whole section is off screen.
    return m_section->footer()->isVisibleTo(m_section) ? m_section->footer()->text() : QString();
}

void SimulatorTestingSection::refresh() {
    DeviceViewerModel& device = m_services.device;
    // The city is matched by its stored enum value; the list's order plays no part.
    m_location->setCurrentIndex(m_location->findData(int(device.apple().settings().simulatorLocation.get())));
    m_sendPush->setEnabled(device.foregroundPackage().get().has_value());
    m_install->setText(m_isInstalling ? QStringLiteral("Installing…") : QStringLiteral("Install…"));
    m_install->setEnabled(!m_isInstalling);
}

}  // namespace mirovan
