#pragma once

#include <vector>

#include "media/recording/CaptureDevices.h"
#include "ui/Popover.h"

class QPushButton;

namespace mirovan {

class AppearanceSettings;
class StageCameraControls;

// The webcam bubble's settings: the camera controls with a footer on how to move and
// size the bubble, and "Hide Camera". 300 points wide. Main thread only.
class StageCameraPopover : public Popover {
public:
    StageCameraPopover(AppearanceSettings& settings, std::vector<CameraDevice> cameras, QWidget* parent = nullptr);

    StageCameraControls& controls() const { return *m_controls; }
    QPushButton& hideCameraButton() const { return *m_hideCamera; }

    // Stops recording the camera; every other webcam setting stays, so showing the camera
    // again brings the bubble back as it was.
    void hideCamera();

    static constexpr int formWidth = 300;

private:
    AppearanceSettings& m_settings;
    StageCameraControls* m_controls;
    QPushButton* m_hideCamera;
};

}  // namespace mirovan
