/*
 * Binds the clean status bar, its clock and the muting of notifications to the settings shared by
 * the look and the device. The controls write through m_settings, and refresh() reads the same
 * settings back, so the widgets hold no state of their own. The mute switch exists only when the
 * constructor is asked for it.
 */
#include "stage/inspector/StatusBarSection.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSignalBlocker>

#include "device/viewer/DeviceViewerModel.h"
#include "ui/SegmentedPicker.h"
#include "stage/inspector/SectionHost.h"

namespace mirovan {

StatusBarSection::StatusBarSection(AppearanceSettings& appearance, DeviceViewerModel& device, bool offersMute,
                                   QWidget* parent)
    : LookSectionPart(appearance, parent), m_settings{appearance, device} {
    auto* section = hostSection(this, "Status Bar");

    m_clean = new QCheckBox(QStringLiteral("Clean Status Bar"), section);
    m_clean->setToolTip(QStringLiteral(
        "A fixed time, full battery and signal. Mirovan restores the live status bar when you disconnect"));
    connect(m_clean, &QCheckBox::toggled, this, [this](bool on) { m_settings.setCleanStatusBar(on); });
    section->addRow(m_clean);

    m_timeRow = new QWidget(section);
    auto* timeLayout = new QFormLayout(m_timeRow);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    m_time = new SegmentedPicker("Time", {"12:00", "9:41"}, m_timeRow);
    // Index 1 is "9:41", the second label above, and any other index means noon. refresh() uses
    // the same mapping in reverse, so the labels and both places must change together.
    m_time->onChoose = [this](int index) {
        m_settings.setStatusBarClock(index == 1 ? StatusBarClock::nineFortyOne : StatusBarClock::noon);
    };
    timeLayout->addRow(QStringLiteral("Time"), m_time);
    section->addRow(m_timeRow);

    // Without this switch m_mute keeps its null default, which refresh() and callers of
    // muteWhileRecording() have to expect.
    if (offersMute) {
        m_mute = new QCheckBox(QStringLiteral("Mute While Recording"), section);
        m_mute->setToolTip(QStringLiteral("Hides notification pop-ups and mutes notification sounds while "
                                          "recording, then puts them back. App sound keeps playing"));
        connect(m_mute, &QCheckBox::toggled, this,
                [this](bool on) { m_settings.setSilencesNotificationsWhileRecording(on); });
        section->addRow(m_mute);
    }
    followLook();
}

void StatusBarSection::refresh() {
    // Keeps setChecked() from emitting toggled, which would write the setting again while it is
    // being read.
    const QSignalBlocker b1(m_clean);
    m_clean->setChecked(m_settings.cleanStatusBar());
    // The clock choice matters only for the clean status bar, so its row is hidden with it.
    m_timeRow->setVisible(m_settings.cleanStatusBar());
    m_time->setChosen(m_settings.statusBarClock() == StatusBarClock::nineFortyOne ? 1 : 0);
    if (m_mute) {
        const QSignalBlocker b2(m_mute);
        m_mute->setChecked(m_settings.silencesNotificationsWhileRecording());
    }
}

}  // namespace mirovan
