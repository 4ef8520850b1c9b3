/*
 * Lays out the webcam popover: a group with the shared camera controls, a footer of help text and
 * a group with the button that hides the camera. The controls and hideCamera() write to the same
 * AppearanceSettings, so the popover needs no code to carry values between them.
 */
#include "stage/window/StageCameraPopover.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/look/AppearanceSettings.h"
#include "stage/window/StageCameraControls.h"

namespace mirovan {

StageCameraPopover::StageCameraPopover(AppearanceSettings& settings, std::vector<CameraDevice> cameras,
                                       QWidget* parent)
    : Popover(parent), m_settings(settings) {
    setFixedWidth(formWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);

    auto* controlsSection = new QGroupBox(this);
    auto* controlsLayout = new QVBoxLayout(controlsSection);
    // The true asks for size presets, so sizeSlider() of these controls is null.
    m_controls = new StageCameraControls(settings, std::move(cameras), true, controlsSection);
    controlsLayout->addWidget(m_controls);
    layout->addWidget(controlsSection);
    auto* footer = new QLabel(QStringLiteral("Drag the camera to move it, pull the dot for any size. New recordings "
                                             "start with this look."),
                              this);
    footer->setWordWrap(true);
    footer->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(footer);

    auto* hideSection = new QGroupBox(this);
    auto* hideLayout = new QVBoxLayout(hideSection);
    m_hideCamera = new QPushButton(QStringLiteral("Hide Camera"), hideSection);
    // A destructive action reads in red.
    QPalette red = m_hideCamera->palette();
    red.setColor(QPalette::ButtonText, QColor(215, 0, 21));
    m_hideCamera->setPalette(red);
    connect(m_hideCamera, &QPushButton::clicked, this, [this] { hideCamera(); });
    hideLayout->addWidget(m_hideCamera);
    layout->addWidget(hideSection);
}

// Clears a single flag through update(), so the settings' observers hear of it as they do of a
// change made by the controls.
void StageCameraPopover::hideCamera() {
    m_settings.update([](Appearance& look) { look.recordsWebcam = false; });
}

}  // namespace mirovan
