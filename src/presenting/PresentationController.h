#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "editor/export/ExportPresets.h"
#include "media/project/ExportSettings.h"
#include "media/project/ExportSummary.h"
#include "media/project/ProjectExporter.h"
#include "media/recording/CaptureDevices.h"
#include "media/recording/PhoneFeed.h"
#include "media/recording/StageRecorder.h"
#include "media/recording/StageRecordingSource.h"
#include "media/scene/SharedFramePictures.h"
#include "model/look/Shot.h"
#include "model/phone/StageCommand.h"
#include "model/stage/LiveAutoZoom.h"
#include "model/stage/StageCameraController.h"
#include "presenting/AlwaysNotified.h"
#include "presenting/EscapeKeyMonitor.h"
#include "presenting/FloatingCameraController.h"
#include "presenting/FloatingWindowController.h"
#include "presenting/PresentationMode.h"
#include "presenting/PresentationTarget.h"
#include "presenting/PresentationWindow.h"
#include "presenting/PresenterPill.h"
#include "presenting/StagePhoneSizer.h"
#include "presenting/StageWindowObserver.h"

class QWidget;

namespace mirovan {

class AmbientBackground;
class AppearanceSettings;
class DeviceFrameService;
class DeviceViewerModel;
class PhoneTypingMonitor;
class SettingsStore;
class ScrollZoomMonitor;
class StageInputMonitor;
class WallpaperProvider;
struct PhoneKeyInput;

// Decides how the stage is presented (the stage window, a presentation window to share,
// or the stage window in full screen) and is the one entry for what acts on the live
// stage from outside the stage window: recording toggles, stage commands, shots, cues,
// the zoom key, typing on the phone. One per process, main thread only.
class PresentationController : public FloatingWindowControllerDelegate, private StageWindowObserverDelegate {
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
    explicit PresentationController(Services services);
    ~PresentationController() override;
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
    MainExecutor& executor() { return m_services.executor; }
    Executor& background() { return m_services.exporting.background; }
    // The live frame's pictures, which the stage and the presentation window share.
    const std::shared_ptr<SharedFramePictures>& framePictures() const { return m_framePictures; }

    // Bound two-way by the stage window.
    Observed<bool> isPointerOverOverlay{false};
    Observed<bool> isCameraSettingsRequested{false};
    Observed<bool> isInspectorPresented{true};
    // The presenting state; each changes only through the operations below.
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

    // Stops a recording that runs (keeping it), else starts one with the look's choices,
    // on the stage only.
    void toggleRecording();
    // Opens the presentation window, or closes it when open.
    void presentInWindow();
    // Closes a presentation window first, then toggles the stage window's full screen.
    void toggleFullScreen();
    // Answers whether Escape was used: it ends typing on the phone, else full screen.
    bool handleEscape();
    void togglePhone();
    // Hides the stage window and floats the phone over the desktop; only on the stage,
    // with nothing else presented and no recording (a starting one is stopped first).
    void floatPhone();
    void stopFloating() override;
    void toggleFloatingControls() override;
    void setAlwaysOnTop(bool onTop);
    void toggleAlwaysOnTop() override;
    FloatingWindowController* floatingController() const { return m_floating.get(); }
    FloatingCameraController* floatingCamera() const { return m_floatingCamera.get(); }
    // Bigger, Smaller and Default Size act on the floating phone while it floats.
    PhoneSizing& phoneSizing();
    void toggleTyping();
    // Whether keys go to the phone; typing turns itself off once the phone cannot take them.
    bool isTypingActive();
    void sendTypedKey(const PhoneKeyInput& key);
    void pasteToPhone(const std::string& text);
    // The stage window, once it has one; monitors and the observer follow it.
    void attachStageWindow(QWidget* window);
    QWidget* stageWindow() const { return m_stageWindow.data(); }
    PresentationWindow* presentationWindow() const { return m_presentationWindow.data(); }
    PresenterPill* presenterPill() const { return m_presenterPill.data(); }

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

    // The content of the presentation window: the stage drawn for output.
    std::unique_ptr<QWidget> makePresentationContent();

private:
    struct WindowMonitors;

    // StageWindowObserverDelegate
    void stageWindowWillClose() override;
    void stageWindowWillEnterFullScreen() override;
    void stageWindowDidExitFullScreen() override;
    void stageWindowDidChangeScreen() override {}
    void stageWindowDidBecomeKey() override;

    // FloatingWindowControllerDelegate
    bool floatingControlsShown() const override { return areFloatingControlsVisible.get(); }
    std::optional<QPoint>& controlsPosition() override { return m_controlsPosition; }
    std::unique_ptr<QWidget> makeFloatingSettings() override;

    std::unique_ptr<WindowMonitors> makeWindowMonitors(QWidget* window);
    void presentationWindowClosed();
    void zoomTo(double zoom);
    double backingScale() const;
    bool canTypeOnPhone() const;
    bool isOnStage() const { return mode.get() == PresentationMode::stage; }
    void sendPresentationStarted(const char* kind);

    Services m_services;
    // Made in this order; the later parts call back into this controller, which outlives them.
    std::unique_ptr<StageCameraController> m_stageCamera;
    std::unique_ptr<StageRecorder> m_recorder;
    std::unique_ptr<ProjectExporter> m_exporter;
    std::unique_ptr<StagePhoneSizer> m_stageSizer;
    std::unique_ptr<StageRecordingSource> m_recordingSource;
    std::unique_ptr<EscapeKeyMonitor> m_escapeMonitor;
    std::unique_ptr<LiveAutoZoom> m_liveAutoZoom;  // made on first use

    QPointer<QWidget> m_stageWindow;
    std::unique_ptr<StageWindowObserver> m_stageObserver;
    std::unique_ptr<WindowMonitors> m_stageMonitors;
    QPointer<PresentationWindow> m_presentationWindow;
    // A closed window waits for Qt's deferred delete, and its stage still uses this controller's parts.
    QPointer<PresentationWindow> m_closedPresentationWindow;
    std::unique_ptr<WindowMonitors> m_presentationMonitors;
    QPointer<PresenterPill> m_presenterPill;
    bool m_inspectorBeforeFullScreen = true;
    std::unique_ptr<FloatingWindowController> m_floating;
    // Floating that ended, kept until the event that ended it is done with its window.
    std::unique_ptr<FloatingWindowController> m_endedFloating;
    std::unique_ptr<FloatingCameraController> m_floatingCamera;
    std::shared_ptr<SharedFramePictures> m_framePictures = std::make_shared<SharedFramePictures>();
    std::optional<QPoint> m_controlsPosition;
};

}  // namespace mirovan
