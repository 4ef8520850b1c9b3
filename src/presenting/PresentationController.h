#pragma once

#include <functional>
#include <memory>

#include "media/project/ExportSummary.h"
#include "media/project/ProjectExporter.h"
#include "media/recording/CaptureDevices.h"
#include "media/recording/PhoneFeed.h"
#include "media/recording/StageRecorder.h"
#include "media/recording/StageRecordingSource.h"
#include "model/phone/StageCommand.h"
#include "presenting/EscapeKeyMonitor.h"
#include "presenting/PresentationMode.h"
#include "presenting/StagePhoneSizer.h"
#include "model/stage/LiveAutoZoom.h"
#include "model/stage/StageCameraController.h"

class QWidget;

namespace mirovan {

class AmbientBackground;
class AppearanceSettings;
class DeviceFrameService;
class DeviceViewerModel;
class WallpaperProvider;

// Stand-in until presenting is built. It makes and owns its parts, wired to itself and
// to the services it is handed, stays in its starting state (stage mode, not
// presenting, phone present), and only notes the stage commands it is handed instead of
// running them.
class PresentationController {
public:
    struct Services {
        DeviceViewerModel& device;
        AppearanceSettings& appearance;
        WallpaperProvider& wallpaper;
        DeviceFrameService& frames;
        AmbientBackground& ambient;
        // The main thread, and the display links that step the stage camera.
        MainExecutor& executor;
        DisplayLinkFactory displayLink;
        // What the stage recorder needs beyond the stage.
        PhoneFeed& phoneFeed;
        CaptureDevices& captureDevices;
        std::function<void(std::string_view event, const RecordingEventProperties& properties)> sendEvent;
        // Called on the main thread after each successful export of the stage's exporter.
        std::function<void(const ExportSummary&)> onExportFinished;
        ProjectExporter::Services exporting;
    };

    // Throws std::invalid_argument when a procedure of `services` is missing.
    explicit PresentationController(Services services);
    ~PresentationController();
    PresentationController(const PresentationController&) = delete;
    PresentationController& operator=(const PresentationController&) = delete;

    StageCameraController& stageCamera() { return *m_stageCamera; }
    StageRecorder& recorder() { return *m_recorder; }
    ProjectExporter& exporter() { return *m_exporter; }
    StagePhoneSizer& stageSizer() { return *m_stageSizer; }
    StageRecordingSource& recordingSource() { return *m_recordingSource; }
    EscapeKeyMonitor& escapeMonitor() { return *m_escapeMonitor; }
    DeviceViewerModel& device() { return m_services.device; }
    AppearanceSettings& appearance() { return m_services.appearance; }
    WallpaperProvider& wallpaper() { return m_services.wallpaper; }
    DeviceFrameService& frames() { return m_services.frames; }
    AmbientBackground& ambientBackground() { return m_services.ambient; }

    PresentationMode mode() const { return PresentationMode::stage; }
    bool isPresentingInWindow() const { return false; }
    bool isFullScreen() const { return false; }
    bool isPhonePresent() const { return true; }
    bool isBusy() const;

    void perform(const StageCommand& command);
    // Presses, moves and releases on the phone picture (normalised to it), which zoom the
    // live camera while the look's live auto zoom is on in stage mode.
    void livePress(std::optional<Point> at);
    void liveMove(Point to);
    void liveRelease();
    bool handleEscape();
    void recordingActiveChanged(bool active);
    // Stops a recording that runs (keeping it), else starts one with the look's choices.
    void toggleRecording();

    // The content of the presentation window.
    std::unique_ptr<QWidget> makePresentationContent();

private:
    Services m_services;
    // Made in this order; the later parts call back into this controller, which outlives them.
    std::unique_ptr<StageCameraController> m_stageCamera;
    std::unique_ptr<StageRecorder> m_recorder;
    std::unique_ptr<ProjectExporter> m_exporter;
    std::unique_ptr<StagePhoneSizer> m_stageSizer;
    std::unique_ptr<StageRecordingSource> m_recordingSource;
    std::unique_ptr<EscapeKeyMonitor> m_escapeMonitor;
    std::unique_ptr<LiveAutoZoom> m_liveAutoZoom;  // made on first use
};

}  // namespace mirovan
