#pragma once

#include <functional>
#include <memory>

#include "media/project/ProjectExporter.h"
#include "media/scene/StageRecorder.h"
#include "media/scene/StageRecordingSource.h"
#include "model/phone/StageCommand.h"
#include "presenting/EscapeKeyMonitor.h"
#include "presenting/PresentationMode.h"
#include "presenting/StagePhoneSizer.h"
#include "stage/window/StageCameraController.h"

class QWidget;

namespace mirovan {

class AppearanceSettings;
class DeviceFrameService;
class DeviceViewerModel;
class WallpaperProvider;

// Stand-in until presenting is built. It has the parts and wiring the root model sets
// up, stays in its starting state (stage mode, not presenting, phone present), and only
// notes the stage commands it is handed instead of running them.
class PresentationController {
public:
    PresentationController(std::unique_ptr<StageCameraController> stageCamera,
                           std::unique_ptr<StageRecorder> recorder,
                           std::unique_ptr<ProjectExporter> exporter, DeviceViewerModel& device,
                           AppearanceSettings& appearance, WallpaperProvider& wallpaper,
                           DeviceFrameService& frames);
    ~PresentationController();

    StageCameraController& stageCamera() { return *m_stageCamera; }
    StageRecorder& recorder() { return *m_recorder; }
    ProjectExporter& exporter() { return *m_exporter; }
    DeviceViewerModel& device() { return m_device; }
    AppearanceSettings& appearance() { return m_appearance; }
    WallpaperProvider& wallpaper() { return m_wallpaper; }
    DeviceFrameService& frames() { return m_frames; }

    PresentationMode mode() const { return PresentationMode::stage; }
    bool isPresentingInWindow() const { return false; }
    bool isFullScreen() const { return false; }
    bool isPhonePresent() const { return true; }
    bool isBusy() const;

    void perform(const StageCommand& command);
    bool handleEscape();
    void recordingActiveChanged(bool active);

    std::unique_ptr<StagePhoneSizer> stageSizer;
    std::unique_ptr<StageRecordingSource> recordingSource;
    std::unique_ptr<EscapeKeyMonitor> escapeMonitor;
    // Makes the content of the presentation window.
    std::function<QWidget*()> makePresentationContent;

private:
    std::unique_ptr<StageCameraController> m_stageCamera;
    std::unique_ptr<StageRecorder> m_recorder;
    std::unique_ptr<ProjectExporter> m_exporter;
    DeviceViewerModel& m_device;
    AppearanceSettings& m_appearance;
    WallpaperProvider& m_wallpaper;
    DeviceFrameService& m_frames;
};

}  // namespace mirovan
