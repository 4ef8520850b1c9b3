/*
 * Switches the look's recordsWebcam flag, with the camera permission standing between the switch
 * and the flag. Turning it off edits the look at once; turning it on first puts the switch back
 * and changes the look only once access is granted. refresh() then derives the switch, the
 * settings button and the footer from that one flag.
 */
#include "stage/inspector/StageCameraSection.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include "stage/inspector/SectionHost.h"
#include "ui/PermissionGuide.h"

namespace mirovan {

StageCameraSection::StageCameraSection(AppearanceSettings& settings, std::function<void()> onOpenSettings,
                                       QWidget* parent)
    : LookSectionPart(settings, parent), m_onOpenSettings(std::move(onOpenSettings)) {
    m_section = hostSection(this, "Camera");
    m_showCamera = new QCheckBox(QStringLiteral("Show Camera"), m_section);
    connect(m_showCamera, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            change([](Appearance& a) { a.recordsWebcam = false; });
            return;
        }
        // Without the camera the switch stays off until the guide sees access granted.
        refresh();
        // The grant may come long after the click, when the section could already be gone. The
        // QPointer is null by then and the look stays untouched.
        PermissionGuide::shared().whenGranted(SystemPermission::camera, [this, alive = QPointer<QObject>(this)] {
            if (alive)
                change([](Appearance& a) { a.recordsWebcam = true; });
        });
    });
    m_section->addRow(m_showCamera);
    m_cameraSettings = new QPushButton(QStringLiteral("Camera Settings…"), m_section);
    connect(m_cameraSettings, &QPushButton::clicked, this, [this] {
        if (m_onOpenSettings)
            m_onOpenSettings();
    });
    m_section->addRow(m_cameraSettings);
    followLook();
}

QString StageCameraSection::footerText() const { return m_section->footer()->text(); }

void StageCameraSection::refresh() {
    const bool on = look().recordsWebcam;
    // Setting the switch from code must not count as a click: an unblocked toggled would ask for
    // the permission again or write the look once more.
    const QSignalBlocker blocker(m_showCamera);
    m_showCamera->setChecked(on);
    // The camera's own settings are offered only while the camera is on.
    m_cameraSettings->setVisible(on);
    m_section->setFooter(on ? "Drag your camera on the stage to place it, click it to change the shape, style and "
                              "size. It shows when you present and is recorded with this look."
                            : "Puts your face camera on the stage, for presenting and recording.");
}

}  // namespace mirovan
