#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/model/ExportPresets.h"
#include "media/project/ExportSettings.h"
#include "media/project/ExportSummary.h"
#include "media/project/ProjectExporter.h"
#include "media/recording/CaptureDevices.h"
#include "media/recording/PhoneFeed.h"
#include "media/recording/StageRecorder.h"
#include "media/recording/StageRecordingSource.h"
#include "media/scene/BackgroundPictureSource.h"
#include "media/scene/SharedFramePictures.h"
#include "model/look/Shot.h"
#include "model/phone/StageCommand.h"
#include "model/stage/LiveAutoZoom.h"
#include "model/stage/StageCameraController.h"
#include "stage/model/AlwaysNotified.h"
#include "stage/model/PresentationMode.h"
#include "stage/model/PresentationTarget.h"
#include "stage/model/StagePhoneSizer.h"
#include "stage/model/StagePresenting.h"

namespace mirovan {

class AmbientBackground;
class AppearanceSettings;
class DeviceFrameService;
class DeviceViewerModel;
class SettingsStore;
class WallpaperProvider;
struct PhoneKeyInput;

// The live stage's observable model: how it is presented, recording, shots, cues, the
// stage camera, typing on the phone and the export of the last recording. It is the one
// entry for what acts on the live stage from outside the stage window. The windows that
// present it observe it and answer its presenting operations as its StagePresenting.
// One per process, main thread only.
class StageModel {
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
        // Where the floating windows keep the inspector's tab and the camera's place;
        // neither is kept past the program without one.
        SettingsStore* settings = nullptr;
    };

    // Throws std::invalid_argument when a procedure of `services` is missing.
    explicit StageModel(Services services);
    ~StageModel();
    StageModel(const StageModel&) = delete;
    StageModel& operator=(const StageModel&) = delete;

    // The windows that present the stage; null detaches them.
    void setPresenting(StagePresenting* presenting) { m_presenting = presenting; }

    StageCameraController& stageCamera() { return *m_stageCamera; }
    StageRecorder& recorder() { return *m_recorder; }
    ProjectExporter& exporter() { return *m_exporter; }
    StagePhoneSizer& stageSizer() { return *m_stageSizer; }
    StageRecordingSource& recordingSource() { return *m_recordingSource; }
    DeviceViewerModel& device() { return m_services.device; }
    AppearanceSettings& appearance() { return m_services.appearance; }
    WallpaperProvider& wallpaper() { return m_services.wallpaper; }
    // The background pictures every stage picture and export of the program shows.
    BackgroundPictureSource& backgroundPictures() { return *m_backgroundPictures; }
    DeviceFrameService& frames() { return m_services.frames; }
    AmbientBackground& ambientBackground() { return m_services.ambient; }
    MainExecutor& executor() { return m_services.executor; }
    Executor& background() { return m_services.exporting.background; }
    CaptureDevices& captureDevices() { return m_services.captureDevices; }
    SettingsStore* settings() const { return m_services.settings; }
    void sendEvent(std::string_view event, const RecordingEventProperties& properties) const {
        m_services.sendEvent(event, properties);
    }
    // The live frame's pictures, which the stage and the presentation window share.
    const std::shared_ptr<SharedFramePictures>& framePictures() const { return m_framePictures; }

    // Bound two-way by the stage window.
    Observed<bool> isPointerOverOverlay{false};
    Observed<bool> isCameraSettingsRequested{false};
    Observed<bool> isInspectorPresented{true};
    // The presenting state; written by the presenting windows as they open and close.
    Observed<PresentationMode> mode{PresentationMode::stage};
    Observed<bool> isFullScreen{false};
    Observed<bool> isPresentingInWindow{false};
    Observed<bool> areFloatingControlsVisible{true};
    AlwaysNotified<bool> isPhonePresent{true};
    Observed<bool> isTypingOnPhone{false};
    // The number (1…9) of the shot last applied or saved.
    Observed<std::optional<int>> activeShot;
    // The phone's rectangle on the stage, normalised; written by the stage canvas.
    Rect stagePhoneFrame{{0.35, 0.07}, {0.3, 0.86}};

    std::optional<PresentationTarget> activeTarget() const;
    bool isAvailable(PresentationTarget target) const;
    bool isBusy() const;
    bool isOnStage() const { return mode.get() == PresentationMode::stage; }

    // Stops a recording that runs (keeping it), else starts one with the look's choices,
    // on the stage only.
    void toggleRecording();
    // The presenting operations, answered by the presenting windows.
    void presentInWindow();
    void toggleFullScreen();
    // Floats the phone over the desktop; only on the stage, with nothing else presented
    // and no recording (a starting one is stopped first).
    void floatPhone();
    void stopFloating();
    // Answers whether Escape was used: it ends typing on the phone, else full screen or floating.
    bool handleEscape();
    void togglePhone();
    void toggleFloatingControls();
    void setAlwaysOnTop(bool onTop);
    void toggleAlwaysOnTop();
    // Bigger, Smaller and Default Size act on the floating phone while it floats.
    PhoneSizing& phoneSizing();
    void toggleTyping();
    // Whether keys go to the phone; typing turns itself off once the phone cannot take them.
    bool isTypingActive();
    void sendTypedKey(const PhoneKeyInput& key);
    void pasteToPhone(const std::string& text);

    // Stage commands: cues in any mode, everything else on the stage only.
    void perform(const StageCommand& command);
    void playCue(int number);
    void goToShot(int number);
    void updateShot(int number);
    void saveShot();
    void useStandardShots();
    void moveShot(int from, int to);
    Shot currentShot() const;
    void zoomKey(bool pressed, bool lock);
    void toggleZoom();
    void scalePhone(double factor);
    void saveScreenshot();
    // The look's export choices, which the recording-done card describes.
    ExportSettings exportSettings() const;
    // Exports the last recording with the look's choices, or with a preset's, which the
    // look then keeps. Nothing without a last recording.
    void exportClip(std::optional<ExportPreset> preset = std::nullopt);
    // Presses, moves and releases on the phone picture (normalised to it), which zoom the
    // live camera while the look's live auto zoom is on in stage mode.
    void livePress(std::optional<Point> at);
    void liveMove(Point to);
    void liveRelease();
    void recordingActiveChanged(bool active);

private:
    void zoomTo(double zoom);
    double backingScale() const;
    bool canTypeOnPhone() const;

    Services m_services;
    StagePresenting* m_presenting = nullptr;
    // Made in this order; the later parts call back into this model, which outlives them.
    std::unique_ptr<StageCameraController> m_stageCamera;
    std::unique_ptr<StageRecorder> m_recorder;
    std::unique_ptr<ProjectExporter> m_exporter;
    std::unique_ptr<StagePhoneSizer> m_stageSizer;
    std::unique_ptr<BackgroundPictureSource> m_backgroundPictures;
    std::unique_ptr<StageRecordingSource> m_recordingSource;
    std::unique_ptr<LiveAutoZoom> m_liveAutoZoom;  // made on first use
    std::shared_ptr<SharedFramePictures> m_framePictures = std::make_shared<SharedFramePictures>();
};

}  // namespace mirovan
