#pragma once

#include <QList>
#include <QPointer>
#include <QUndoStack>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/recording/CaptureDevices.h"
#include "media/recording/RecordingSettings.h"
#include "media/recording/StageRecorder.h"
#include "model/look/Appearance.h"
#include "model/phone/AndroidDevice.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"
#include "stage/window/AppearanceHistory.h"

class QAbstractButton;
class QAction;
class QGridLayout;
class QMenu;

namespace mirovan {

class AppearanceSettings;
class InspectorView;
class StageWebcamBubble;
class CanvasAspectMenu;
class ConnectedCaption;
class ScreenStatusView;
class DeviceStatusView;
class DeviceViewerModel;
class FrameRateLabel;
class FullScreenChrome;
class StageModel;
class RecordingCountdown;
class RecordingDoneCard;
class SceneOpener;
class SceneRequests;
class SettingsStore;
class StageCanvas;
class StageToast;
class VideoImportFlow;
class ViewOnlyNotice;

// The stage window's content: the toolbar (connection status with the device picker,
// the optional frame rate, the canvas aspect, projects and screenshot) over the live
// stage, with the notices laid over it (view-only notice, drop hint and target, install
// and import notices, "Can't Import" and the recording alerts). Files dropped on the stage are
// installed on the phone or imported. Look changes are undoable with Ctrl+Z as "Stage
// Change" steps. Main thread only.
class StageView : public QWidget {
public:
    struct Services {
        StageModel& stage;
        DeviceViewerModel& device;
        AppearanceSettings& appearance;
        SettingsStore& settings;
        Observed<bool>& showsFrameRate;
        MainExecutor& executor;
        Executor& background;
        SceneRequests& requests;
        SceneOpener& scenes;
        VideoImportFlow& videoImport;
        // Starts a camera for the webcam bubble ("" for the default one); none without a camera.
        std::function<std::unique_ptr<CameraCapture>(const std::string& cameraID)> makeCamera;
        // Installs an app file on the phone on the stage; the message to show.
        std::function<Task<std::string>(std::filesystem::path)> installApp;
        // Whether the Wi-Fi tip may show now for the phone on the stage; asking counts as
        // showing it when the answer is yes. The root model keeps when it last showed, so
        // that a stage window opened again does not repeat it.
        std::function<bool(const AndroidDevice& phone)> shouldShowWifiHint;
        // Optional: the toolbar's button for agent access, made on the toolbar.
        std::function<QWidget*(QWidget* toolbar)> makeAgentsButton = {};
        // The cameras the webcam settings offer besides the default one.
        std::function<std::vector<CameraDevice>()> cameras = {};
        // Shows or hides the speaker notes (the context menu's "Speaker Notes").
        std::function<void()> toggleSpeakerNotes = {};
        // Told the stage window once it is shown, for the windows that present the stage.
        std::function<void(QWidget* window)> stageWindowShown = {};
    };

    static constexpr std::string_view welcomeSeenKey = "welcome.seen";
    static constexpr Seconds installStatusDuration{4.0};
    static constexpr Seconds wifiTipDuration{4.0};
    // How long a warning of the running recording stays over the stage.
    static constexpr Seconds recordingWarningDuration{8.0};
    static constexpr Seconds screenshotNoticeDuration{3.0};

    // Throws std::invalid_argument without `installApp` or `makeCamera`.
    explicit StageView(Services services, QWidget* parent = nullptr);
    ~StageView() override;

    StageCanvas& canvas() { return *m_canvas; }
    DeviceStatusView& deviceStatus() { return *m_deviceStatus; }
    CanvasAspectMenu& aspectMenu() { return *m_aspectMenu; }
    FrameRateLabel* frameRate() const { return m_frameRate; }
    QUndoStack& undoStack() { return m_undo; }
    // The look's undo and redo, with their keys, for the Edit menu.
    QAction& undoAction() const { return *m_undoAction; }
    QAction& redoAction() const { return *m_redoAction; }
    const AppearanceHistory& history() const { return m_history; }
    StageToast& dropHint() { return *m_dropHint; }
    StageToast& installStatus() { return *m_installStatus; }
    StageToast& importProgress() { return *m_importProgress; }
    StageToast& wifiTip() { return *m_wifiTip; }
    StageToast& recordingWarning() { return *m_recordingWarning; }
    StageToast& screenshotSaved() { return *m_screenshotSaved; }
    RecordingCountdown& countdown() { return *m_countdown; }
    ScreenStatusView& screenStatus() { return *m_screenStatus; }
    ConnectedCaption& connectedCaption() { return *m_connectedCaption; }
    QWidget& dropTarget() { return *m_dropTarget; }
    RecordingDoneCard* doneCard() const { return m_doneCard; }
    StageWebcamBubble& webcamBubble() { return *m_webcamBubble; }
    ViewOnlyNotice& viewOnlyNotice() { return *m_viewOnlyNotice; }
    InspectorView& inspector() { return *m_inspector; }
    // The stage's right-click menu while it is open.
    QMenu* contextMenu() const { return m_contextMenu; }

    // Opens the webcam bubble's settings, as the presentation's camera settings request
    // does: a quarter second later, when the bubble shows.
    void openCameraSettings();

    // The outcome of an install, shown for 4 s from when the notice first appears.
    void showInstallStatus(const std::string& message);

protected:
    // The stage window attaches itself to the presentation controller once it is shown.
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeToolbar();
    void lookChanged(const Appearance& look);
    // The phone's sound follows the look's choice to record it.
    void syncPhoneSound(bool recordsPhoneSound);
    // A drop of files on the stage: an app is installed on the phone, anything else
    // imported (the first file only). False when nothing of it can be used.
    bool handleDrop(const QList<QUrl>& urls);
    void offerPhoneSetup();
    void showWifiToastIfNeeded();
    void updateOverlays();
    // Puts the overlays over the stage in their fixed order, later ones drawn above.
    void stackOverlays();
    void updateDropHint();
    // The drop hint would lie over the phone's screen and what it says ("Set Up Phone",
    // "Try Again"), as in a close-up; it then stays away.
    bool dropHintCoversScreen() const;
    void setDropTargeted(bool targeted);
    void placeWebcamBubble();
    // The connection's status over the phone's screen, or its name for a moment once it
    // streams.
    void updateScreenStatus();
    void placeScreenStatus();
    // The inspector column, and the stage's least width beside it or alone.
    void showInspector();
    void showDoneCard(const std::optional<RecordedClip>& clip);
    void dismissDoneCard();
    void showRecordingWarning(const std::optional<RecordingFailure>& warning);
    void showRecordingFailure(const std::optional<RecordingFailure>& failure);

    Services m_services;
    QUndoStack m_undo;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    AppearanceHistory m_history;
    Appearance m_shownLook;
    bool m_hasOfferedSetup = false;
    bool m_isVideoDropTargeted = false;

    StageCanvas* m_canvas = nullptr;
    DeviceStatusView* m_deviceStatus = nullptr;
    FrameRateLabel* m_frameRate = nullptr;
    CanvasAspectMenu* m_aspectMenu = nullptr;
    QAbstractButton* m_screenshotButton = nullptr;
    StageToast* m_dropHint = nullptr;
    QWidget* m_dropTarget = nullptr;
    StageToast* m_installStatus = nullptr;
    StageToast* m_importProgress = nullptr;
    StageToast* m_wifiTip = nullptr;
    StageToast* m_recordingWarning = nullptr;
    StageToast* m_screenshotSaved = nullptr;
    RecordingCountdown* m_countdown = nullptr;
    ScreenStatusView* m_screenStatus = nullptr;
    ConnectedCaption* m_connectedCaption = nullptr;
    bool m_wasStreaming = false;
    DelayedCall m_captionEnd;
    DelayedCall m_wifiTipEnd;
    DelayedCall m_recordingWarningEnd;
    DelayedCall m_screenshotSavedEnd;
    QPointer<QMenu> m_contextMenu;
    QGridLayout* m_stageLayout = nullptr;
    QWidget* m_doneCardHolder = nullptr;
    RecordingDoneCard* m_doneCard = nullptr;
    StageWebcamBubble* m_webcamBubble = nullptr;
    ViewOnlyNotice* m_viewOnlyNotice = nullptr;
    InspectorView* m_inspector = nullptr;
    QWidget* m_toolbar = nullptr;
    // Made once the view is in its window, whose menu bar it puts away too.
    std::unique_ptr<FullScreenChrome> m_fullScreenChrome;
    QWidget* m_stageArea = nullptr;  // the stage and what lies on it, beside the inspector
    DelayedCall m_installStatusEnd;
    std::vector<TaskHandle> m_installs;
    std::vector<Connection> m_watches;
};

}  // namespace mirovan
