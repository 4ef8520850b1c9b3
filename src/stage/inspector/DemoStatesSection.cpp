#include "stage/inspector/DemoStatesSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "device/viewer/DeviceViewerModel.h"
#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"
#include "stage/inspector/SectionHost.h"

namespace mirovan {
namespace {

constexpr int kSymbolSide = 14;
constexpr const char* kAndroidBatteryTip = "Apps see this charge. The clean status bar keeps showing a full battery";
constexpr const char* kSimulatorBatteryTip = "Shown in the status bar";

bool isWirelessSerial(const std::string& serial) {
    return serial.find("_adb-tls-connect") != std::string::npos || serial.find(':') != std::string::npos;
}

const char* symbolOf(PhoneBattery battery) {
    switch (battery) {
    case PhoneBattery::real:
        return "battery.75percent";
    case PhoneBattery::full:
        return "battery.100percent";
    case PhoneBattery::low:
        return "battery.25percent";
    case PhoneBattery::critical:
        return "battery.0percent";
    case PhoneBattery::charging:
        break;
    }
    return "battery.100percent.bolt";
}

}  // namespace

DemoStatesSection::DemoStatesSection(DeviceViewerModel& device, QWidget* parent)
    : InspectorPart(parent), m_device(device) {
    auto* section = hostSection(this, "Demo States");
    m_section = section;

    m_battery = new QComboBox(section);
    const std::pair<const char*, PhoneBattery> batteries[] = {
        {"Real", PhoneBattery::real},       {"Full", PhoneBattery::full},
        {"Low, 15%", PhoneBattery::low},    {"Almost Empty", PhoneBattery::critical},
        {"Charging", PhoneBattery::charging},
    };
    for (const auto& [title, battery] : batteries)
        m_battery->addItem(symbolIcon(symbolOf(battery)), QString::fromUtf8(title), int(battery));
    connect(m_battery, &QComboBox::activated, this, [this](int index) {
        const auto battery = PhoneBattery(m_battery->itemData(index).toInt());
        change([battery](PhoneStates& states) { states.battery = battery; });
    });
    auto* batteryRow = new QWidget(section);
    auto* batteryLayout = new QHBoxLayout(batteryRow);
    batteryLayout->setContentsMargins(0, 0, 0, 0);
    m_batterySymbol = new QLabel(batteryRow);
    batteryLayout->addWidget(m_batterySymbol);
    batteryLayout->addWidget(plainLabel(std::string("Battery"), batteryRow));
    batteryLayout->addStretch(1);
    batteryLayout->addWidget(m_battery);
    section->addRow(batteryRow);

    m_batterySaver = new QCheckBox(QStringLiteral("Battery Saver"), section);
    m_batterySaver->setIcon(symbolIcon("leaf"));
    connect(m_batterySaver, &QCheckBox::toggled, this,
            [this](bool on) { change([on](PhoneStates& states) { states.batterySaver = on; }); });
    section->addRow(m_batterySaver);
    m_mobileData = new QCheckBox(QStringLiteral("Mobile Data"), section);
    m_mobileData->setIcon(symbolIcon("antenna.radiowaves.left.and.right"));
    connect(m_mobileData, &QCheckBox::toggled, this,
            [this](bool on) { change([on](PhoneStates& states) { states.mobileData = on; }); });
    section->addRow(m_mobileData);

    auto* wifiRow = new QWidget(section);
    auto* wifiLayout = new QHBoxLayout(wifiRow);
    wifiLayout->setContentsMargins(0, 0, 0, 0);
    m_wifi = new QCheckBox(QStringLiteral("Wi-Fi"), wifiRow);
    m_wifi->setIcon(symbolIcon("wifi"));
    m_wifi->setToolTip(QStringLiteral("Turn off together with Mobile Data to show the app offline"));
    connect(m_wifi, &QCheckBox::toggled, this,
            [this](bool on) { change([on](PhoneStates& states) { states.wifi = on; }); });
    wifiLayout->addWidget(m_wifi);
    m_needsUSB = secondaryLabel("Needs USB", wifiRow);
    m_needsUSB->setToolTip(QStringLiteral("Mirovan talks to the phone over Wi-Fi, so it can't turn Wi-Fi off. "
                                          "Connect a cable to show Wi-Fi off"));
    m_wifiTitle = plainLabel(std::string("Wi-Fi"), wifiRow);
    wifiLayout->addWidget(m_wifiTitle);
    wifiLayout->addStretch(1);
    wifiLayout->addWidget(m_needsUSB);
    section->addRow(wifiRow);

    m_connections.push_back(device.phoneStates().observe([this](const PhoneStates&) { refresh(); }));
    m_connections.push_back(device.state.observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.connectedSerial.observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.isShowingIPhone.observe([this](const auto&) { refresh(); }));
    refresh();
}

void DemoStatesSection::change(const std::function<void(PhoneStates&)>& edit) {
    PhoneStates states = m_device.phoneStates().get();
    edit(states);
    std::erase_if(m_changes, [](const TaskHandle& task) { return task.isDone(); });
    m_changes.push_back(spawn(m_device.mainExecutor(), m_device.setBatteryState(states)));
    refresh();  // until the device viewer publishes, the controls show what it holds
}

void DemoStatesSection::refresh() {
    const PhoneStates& states = m_device.phoneStates().get();
    const QSignalBlocker b1(m_battery), b2(m_batterySaver), b3(m_mobileData), b4(m_wifi);
    m_battery->setCurrentIndex(m_battery->findData(int(states.battery)));
    m_batterySaver->setChecked(states.batterySaver);
    m_mobileData->setChecked(states.mobileData);
    m_wifi->setChecked(states.wifi);
    m_batterySymbol->setPixmap(symbolPixmap(symbolOf(states.battery), kSymbolSide,
                                            palette().color(QPalette::WindowText), devicePixelRatioF()));
    const bool simulator = m_device.hasSimulatorSession();
    m_battery->setToolTip(QString::fromUtf8(simulator ? kSimulatorBatteryTip : kAndroidBatteryTip));
    m_batterySaver->setVisible(!simulator);
    m_mobileData->setText(simulator ? QStringLiteral("Cellular") : QStringLiteral("Mobile Data"));
    m_section->setFooter(simulator ? "On the simulator these change only the status bar." : "");
    const auto& connection = m_device.activeConnection();
    const bool wireless = !simulator && connection && isWirelessSerial(connection->device.serial);
    m_wifi->setVisible(!wireless);
    m_needsUSB->setVisible(wireless);
    m_wifiTitle->setVisible(wireless);
    setEnabled(simulator || connection.has_value());
}

}  // namespace mirovan
