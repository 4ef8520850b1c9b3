/*
 * Binds the camera switch to the look in both directions: a click writes recordsWebcam through
 * change(), and refresh() writes the look's value back into the check box and shows or hides the
 * bubble's controls with it.
 */
#include "presenting/FloatingCameraSection.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "stage/window/StageCameraControls.h"

namespace mirovan {

FloatingCameraSection::FloatingCameraSection(AppearanceSettings& settings, std::vector<CameraDevice> cameras,
                                             QWidget* parent)
    : LookSectionPart(settings, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new InspectorSection("Camera", this);
    m_show = new QCheckBox(QStringLiteral("Show Camera"), section);
    connect(m_show, &QCheckBox::toggled, this,
            [this](bool on) { change([on](Appearance& look) { look.recordsWebcam = on; }); });
    section->addRow(m_show);
    m_controls = new StageCameraControls(settings, std::move(cameras), true, section);
    section->addRow(m_controls);
    layout->addWidget(section);
    followLook();
}

void FloatingCameraSection::refresh() {
    const bool on = look().recordsWebcam;
    // setChecked() emits toggled() when the value differs, which would send the look's own value
    // through change() again.
    const QSignalBlocker quiet(m_show);
    m_show->setChecked(on);
    m_controls->setVisible(on);
}

}  // namespace mirovan
