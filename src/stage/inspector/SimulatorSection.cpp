/*
 * Controls a running iOS simulator through the device viewer's current session: its theme, its
 * hardware buttons and its shutdown. The session is looked up at the moment of a press or choice
 * and never stored here, so the section can outlive sessions. The theme flows through the observed
 * simulatorAppearance value, which chooseAppearance() sets and whose observer calls refresh() to
 * update the picker.
 */
#include "stage/inspector/SimulatorSection.h"

#include <QGridLayout>
#include <QPushButton>

#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "ui/SegmentedPicker.h"
#include "model/phone/SimulatorCommands.h"
#include "stage/inspector/DeviceButtonTile.h"
#include "stage/inspector/SectionHost.h"

namespace mirovan {

SimulatorSection::SimulatorSection(DeviceViewerModel& device, QWidget* parent)
    : InspectorPart(parent), m_device(device) {
    auto* section = hostSection(this, "iOS Simulator");

    m_appearance = new SegmentedPicker("Appearance", {"Light", "Dark"}, section);
    m_appearance->onChoose = [this](int index) { chooseAppearance(index); };
    section->addRow("Appearance", m_appearance);

    auto* tileGrid = new QWidget(section);
    auto* grid = new QGridLayout(tileGrid);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setSpacing(6);
    for (std::size_t i = 0; i < kSimulatorButtons.size(); ++i) {
        const SimulatorButton button = kSimulatorButtons[i];
        // The tile reports press and release separately through the bool, and both are passed on,
        // so holding a tile holds the simulator's button.
        auto* tile = new DeviceButtonTile(std::string(title(button)), std::string(symbol(button)),
                                          [this, button](bool down) {
                                              // Press and release each look the session up again;
                                              // if it ended in between, the release is dropped.
                                              if (SimulatorSession* session = m_device.apple().simulatorSession())
                                                  session->digitizer().sendButton(button, down);
                                          },
                                          tileGrid);
        // Fills rows of three from the left: button 4, counted from 0, lands in row 1, column 1.
        grid->addWidget(tile, static_cast<int>(i / 3), static_cast<int>(i % 3));
        m_tiles.push_back(tile);
    }
    // Equal stretch keeps the three columns sharing the width evenly.
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    section->addRow(tileGrid);

    m_shutDown = new QPushButton(QStringLiteral("Shut Down"), section);
    m_shutDown->setToolTip(QStringLiteral(
        "Turns the simulator off. Mirovan also turns it off on disconnect if Mirovan started it"));
    // No confirmation: the simulator boots again from the device picker.
    connect(m_shutDown, &QPushButton::clicked, this, [this] { m_device.apple().stopSimulator(); });
    section->addRow("Simulator", m_shutDown);

    m_connections.push_back(device.apple().simulatorAppearance.observe([this](const auto&) { refresh(); }));
    refresh();
}

void SimulatorSection::chooseAppearance(int index) {
    AppleDevices& apple = m_device.apple();
    SimulatorSession* session = apple.simulatorSession();
    if (!session) {
        refresh();  // the picker keeps its value
        return;
    }
    const auto chosen = index == 1 ? DeviceAppearance::dark : DeviceAppearance::light;
    // The choice is recorded before the command to the simulator is started, so the shared value
    // doesn't wait for the simulator.
    apple.simulatorAppearance = chosen;
    // Finished handles are dropped at each new choice, so the list doesn't grow with every switch
    // of the theme.
    std::erase_if(m_tasks, [](const TaskHandle& task) { return task.isDone(); });
    m_tasks.push_back(spawn(m_device.mainExecutor(), apple.setSimulatorAppearance(session->simulator(), chosen)));
}

void SimulatorSection::refresh() {
    const auto& known = m_device.apple().simulatorAppearance.get();
    // An unknown theme falls to Light, index 0, but the disabled picker then shows that this isn't
    // a reading.
    m_appearance->setChosen(known == DeviceAppearance::dark ? 1 : 0);
    m_appearance->setEnabled(known.has_value());
}

}  // namespace mirovan
