/*
 * Builds the Android groups of the inspector and keeps them in step with the device model and the
 * look. A user's choice goes to the model or the settings, and their observers call refresh(),
 * which sets the controls from the stored values. The controls are therefore only a view of that
 * state, and a choice that isn't taken up can be undone by refreshing.
 */
#include "stage/inspector/AndroidSection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "device/viewer/DeviceViewerModel.h"
#include "ui/SegmentedPicker.h"
#include "model/phone/AndroidButton.h"
#include "stage/inspector/DeviceButtonTile.h"

namespace mirovan {
namespace {

struct ButtonFace {
    const char* title;
    const char* symbol;
};

// There is no default case, so a compiler can warn when a new button lacks a face. The empty face
// at the end covers values outside the enumeration.
ButtonFace faceOf(AndroidButton button) {
    switch (button) {
    case AndroidButton::power: return {"Lock", "lock"};
    case AndroidButton::home: return {"Home", "house"};
    case AndroidButton::back: return {"Back", "chevron.backward"};
    case AndroidButton::recents: return {"Recents", "square.on.square"};
    case AndroidButton::volumeDown: return {"Volume \u2212", "speaker.wave.1"};
    case AndroidButton::volumeUp: return {"Volume +", "speaker.wave.3"};
    }
    return {"", ""};
}

}  // namespace

AndroidSection::AndroidSection(DeviceViewerModel& device, AppearanceSettings& appearance, QWidget* parent)
    : InspectorPart(parent), m_device(device), m_settings{appearance, device} {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* android = new InspectorSection("Android", this);
    m_appearance = new SegmentedPicker("Appearance", {"Light", "Dark"}, android);
    m_appearance->setToolTip(QStringLiteral("Switches the phone between light and dark theme"));
    m_appearance->onChoose = [this](int index) { chooseAppearance(index); };
    android->addRow("Appearance", m_appearance);

    m_tileGrid = new QWidget(android);
    auto* grid = new QGridLayout(m_tileGrid);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setSpacing(6);
    for (std::size_t i = 0; i < kAndroidButtons.size(); ++i) {
        const AndroidButton button = kAndroidButtons[i];
        const ButtonFace face = faceOf(button);
        // The button is captured by value because the loop variable is gone by the time the tile
        // is used. The tile's down flag is passed on, so press and release are sent as separate
        // key events.
        auto* tile = new DeviceButtonTile(face.title, face.symbol, [this, button](bool down) {
            m_device.sendKey(androidKeyCode(button), down);
        }, m_tileGrid);
        // Fills rows of three: the button at index 4 goes to row 1, column 1.
        grid->addWidget(tile, static_cast<int>(i / 3), static_cast<int>(i % 3));
        m_tiles.push_back(tile);
    }
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    android->addRow(m_tileGrid);
    layout->addWidget(android);

    auto* screen = new InspectorSection("Screen & Animations", this);
    m_screen = new QComboBox(screen);
    // Each item carries its enum value as data, and both choosing and refreshing go through that
    // data. Items can be reordered without touching the handlers.
    m_screen->addItem(QStringLiteral("Native"), int(ScreenProfile::native));
    m_screen->addItem(QStringLiteral("Large Phone"), int(ScreenProfile::largePhone));
    m_screen->addItem(QStringLiteral("Foldable"), int(ScreenProfile::foldable));
    m_screen->addItem(QStringLiteral("Tablet"), int(ScreenProfile::tablet));
    m_screen->setToolTip(QStringLiteral("Makes Android lay out its interface for a bigger screen, up to a tablet"));
    // activated is sent only when the user picks an item, not when refresh() sets the index, so
    // showing a stored value doesn't write it back.
    connect(m_screen, &QComboBox::activated, this,
            [this](int index) { m_settings.setScreenProfile(ScreenProfile(m_screen->itemData(index).toInt())); });
    screen->addRow("Screen", m_screen);
    m_animations = new QComboBox(screen);
    m_animations->addItem(QStringLiteral("Off"), int(AnimationSpeed::off));
    m_animations->addItem(QStringLiteral("Normal"), int(AnimationSpeed::normal));
    m_animations->addItem(QStringLiteral("2\u00D7 Slower"), int(AnimationSpeed::slow2x));
    m_animations->addItem(QStringLiteral("5\u00D7 Slower"), int(AnimationSpeed::slow5x));
    m_animations->addItem(QStringLiteral("10\u00D7 Slower"), int(AnimationSpeed::slow10x));
    m_animations->setToolTip(QStringLiteral(
        "Turns system animations on the phone off, or slows them down to show them off in a recording"));
    connect(m_animations, &QComboBox::activated, this,
            [this](int index) { m_settings.setAnimationSpeed(AnimationSpeed(m_animations->itemData(index).toInt())); });
    screen->addRow("Animations", m_animations);
    layout->addWidget(screen);

    m_connections.push_back(appearance.observe([this](const Appearance&) { refresh(); }));
    m_connections.push_back(device.state.observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.androidAppearance.observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.isMirroringIPhone.observe([this](bool) { refresh(); }));
    // Sets the starting values explicitly, without relying on an observer being called on
    // registration.
    refresh();
}

void AndroidSection::chooseAppearance(int index) {
    // The indexes follow the order of the picker's labels, Light then Dark; refresh() maps them
    // back the same way, so all three must change together.
    const auto chosen = index == 1 ? DeviceAppearance::dark : DeviceAppearance::light;
    // Without a connection nothing is stored or sent, and refreshing puts the picker back to the
    // last known theme.
    if (!m_device.activeConnection()) {
        refresh();  // the picker keeps its value
        return;
    }
    // Stored before the command is started, so the controls show the choice without waiting for
    // the phone.
    m_device.androidAppearance = chosen;
    // Drops the handles of finished tasks, so the list doesn't grow with each switch; those still
    // running stay held.
    std::erase_if(m_tasks, [](const TaskHandle& task) { return task.isDone(); });
    m_tasks.push_back(spawn(m_device.mainExecutor(), m_device.setAndroidAppearance(chosen)));
}

void AndroidSection::refresh() {
    const auto& known = m_device.androidAppearance.get();
    // An unknown theme shows as Light, but the picker is then disabled, so it can't be taken for a
    // real setting.
    m_appearance->setChosen(known == DeviceAppearance::dark ? 1 : 0);
    m_appearance->setEnabled(known.has_value());
    // Disabling the container disables all the tiles in it at once.
    m_tileGrid->setEnabled(m_device.canSendKeys());
    // Keeps the index changes below from sending signals, until the end of this method.
    const QSignalBlocker b1(m_screen), b2(m_animations);
    // findData gives -1 for a value that isn't listed, which leaves the box with no selection.
    m_screen->setCurrentIndex(m_screen->findData(int(m_settings.screenProfile())));
    m_animations->setCurrentIndex(m_animations->findData(int(m_settings.animationSpeed())));
}

}  // namespace mirovan
