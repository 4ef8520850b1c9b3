/*
 * Edits two fields of the phone tweaks, text size and contrast, through m_settings. A choice by
 * the user reads the current tweaks, changes one field and writes them back, while refresh() goes
 * the other way and sets the controls from the stored tweaks with their signals blocked.
 */
#include "stage/inspector/SimulatorDisplaySection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "device/viewer/DeviceViewerModel.h"
#include "stage/inspector/SectionHost.h"

namespace mirovan {

SimulatorDisplaySection::SimulatorDisplaySection(AppearanceSettings& appearance, DeviceViewerModel& device,
                                                 QWidget* parent)
    : LookSectionPart(appearance, parent), m_settings{appearance, device} {
    auto* section = hostSection(this, "Display");
    section->setToolTip(QStringLiteral("Mirovan puts these back when the simulator disconnects"));

    m_textSize = new QComboBox(section);
    m_textSize->addItem(QStringLiteral("Phone Default"), int(PhoneTextSize::system));
    m_textSize->addItem(QStringLiteral("Small"), int(PhoneTextSize::small));
    m_textSize->addItem(QStringLiteral("Large"), int(PhoneTextSize::large));
    m_textSize->addItem(QStringLiteral("Larger"), int(PhoneTextSize::larger));
    m_textSize->addItem(QStringLiteral("Largest"), int(PhoneTextSize::largest));
    // activated comes only from the user's choice, not from the setCurrentIndex() in refresh().
    connect(m_textSize, &QComboBox::activated, this, [this](int index) {
        // The tweaks are written as a whole, so starting from the current ones preserves the
        // fields this control doesn't edit.
        PhoneTweaks tweaks = m_settings.phoneTweaks();
        tweaks.textSize = PhoneTextSize(m_textSize->itemData(index).toInt());
        m_settings.setPhoneTweaks(tweaks);
    });
    section->addRow("Text Size", m_textSize);

    m_contrast = new QCheckBox(QStringLiteral("Increase Contrast"), section);
    connect(m_contrast, &QCheckBox::toggled, this, [this](bool on) {
        PhoneTweaks tweaks = m_settings.phoneTweaks();
        tweaks.increasesContrast = on;
        m_settings.setPhoneTweaks(tweaks);
    });
    section->addRow(m_contrast);
    followLook();
}

void SimulatorDisplaySection::refresh() {
    const PhoneTweaks tweaks = m_settings.phoneTweaks();
    // Without the blocker, setChecked() would emit toggled and write the value just read back into
    // the settings.
    const QSignalBlocker b1(m_textSize), b2(m_contrast);
    // Finds the entry by its stored enum value, so the order of the list can change freely.
    m_textSize->setCurrentIndex(m_textSize->findData(int(tweaks.textSize)));
    m_contrast->setChecked(tweaks.increasesContrast);
}

}  // namespace mirovan
