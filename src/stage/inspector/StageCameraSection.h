#pragma once

#include <functional>

#include "stage/inspector/LookSectionPart.h"

class QCheckBox;
class QPushButton;

namespace mirovan {

// "Camera": the face camera on the stage on or off, and a way to its own settings.
class StageCameraSection : public LookSectionPart {
public:
    StageCameraSection(AppearanceSettings& settings, std::function<void()> onOpenSettings, QWidget* parent = nullptr);
    void refresh() override;

    QCheckBox* showCamera() const { return m_showCamera; }
    QPushButton* cameraSettings() const { return m_cameraSettings; }
    QString footerText() const;

private:
    std::function<void()> m_onOpenSettings;
    InspectorSection* m_section;
    QCheckBox* m_showCamera;
    QPushButton* m_cameraSettings;
};

}  // namespace mirovan
