#pragma once

#include <vector>

#include "media/recording/CaptureDevices.h"
#include "stage/inspector/LookSectionPart.h"

class QCheckBox;

namespace mirovan {

class StageCameraControls;

// The floating settings' "Camera" section: "Show Camera", and while it is on the webcam
// bubble's own controls with the size as presets.
class FloatingCameraSection : public LookSectionPart {
public:
    FloatingCameraSection(AppearanceSettings& settings, std::vector<CameraDevice> cameras, QWidget* parent = nullptr);
    void refresh() override;

    QCheckBox& showCamera() const { return *m_show; }
    StageCameraControls& controls() const { return *m_controls; }

private:
    QCheckBox* m_show;
    StageCameraControls* m_controls;
};

}  // namespace mirovan
