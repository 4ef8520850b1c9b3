#pragma once

#include <QPoint>
#include <QPointer>

#include <memory>
#include <optional>

#include "presenting/FloatingWindowController.h"
#include "presenting/PresentationWindow.h"
#include "presenting/PresenterPillController.h"
#include "presenting/StageWindowObserver.h"
#include "stage/model/StagePresenting.h"

class QWidget;

namespace mirovan {

class EscapeKeyMonitor;
class FloatingCameraController;
class StageModel;

// The windows that present the live stage: the stage window's full screen, the
// presentation window to share with its presenter pill, and the floating phone with its
// camera. It answers the stage model's presenting operations and keeps the model's
// presenting state in step with what the windows do. One per process, main thread only.
class PresentationController : public StagePresenting,
                               public FloatingWindowControllerDelegate,
                               private StageWindowObserverDelegate {
public:
    explicit PresentationController(StageModel& stage);
    ~PresentationController() override;
    PresentationController(const PresentationController&) = delete;
    PresentationController& operator=(const PresentationController&) = delete;

    StageModel& stage() { return m_stage; }
    EscapeKeyMonitor& escapeMonitor() { return *m_escapeMonitor; }

    // The stage window, once it has one; monitors and the observer follow it.
    void attachStageWindow(QWidget* window);
    QWidget* stageWindow() const { return m_stageWindow.data(); }
    PresentationWindow* presentationWindow() const { return m_presentationWindow.data(); }
    PresenterPillController* presenterPill() const { return m_presenterPill.get(); }
    FloatingWindowController* floatingController() const { return m_floating.get(); }
    FloatingCameraController* floatingCamera() const { return m_floatingCamera.get(); }

    // The content of the presentation window: the stage drawn for output.
    std::unique_ptr<QWidget> makePresentationContent();

    // StagePresenting
    void togglePresentationWindow() override;
    void toggleStageFullScreen() override;
    void showFloatingPhone() override;
    void closeFloatingPhone() override;
    bool endPresentingForEscape() override;
    void floatingControlsShownChanged(bool shown) override;
    void alwaysOnTopChanged(bool onTop) override;
    PhoneSizing* floatingPhoneSizing() override { return m_floating.get(); }
    double backingScale() const override;

    // FloatingWindowControllerDelegate
    void stopFloating() override;
    void toggleFloatingControls() override;
    void toggleAlwaysOnTop() override;

private:
    struct WindowMonitors;

    // StageWindowObserverDelegate
    void stageWindowWillClose() override;
    void stageWindowWillEnterFullScreen() override;
    void stageWindowDidExitFullScreen() override;
    void stageWindowDidChangeScreen() override;
    void stageWindowDidBecomeKey() override;

    // FloatingWindowControllerDelegate
    bool floatingControlsShown() const override;
    std::unique_ptr<QWidget> makeFloatingSettings() override;

    std::unique_ptr<WindowMonitors> makeWindowMonitors(QWidget* window);
    void presentationWindowClosed();
    void sendPresentationStarted(const char* kind);

    StageModel& m_stage;
    std::unique_ptr<EscapeKeyMonitor> m_escapeMonitor;
    QPointer<QWidget> m_stageWindow;
    // Where the stage window was when floating hid it.
    std::optional<QPoint> m_stageWindowPlace;
    std::unique_ptr<StageWindowObserver> m_stageObserver;
    std::unique_ptr<WindowMonitors> m_stageMonitors;
    QPointer<PresentationWindow> m_presentationWindow;
    // A closed window waits for Qt's deferred delete, and its stage still uses the stage model's parts.
    QPointer<PresentationWindow> m_closedPresentationWindow;
    std::unique_ptr<WindowMonitors> m_presentationMonitors;
    std::unique_ptr<PresenterPillController> m_presenterPill;
    bool m_inspectorBeforeFullScreen = true;
    std::unique_ptr<FloatingWindowController> m_floating;
    // Floating that ended, kept until the event that ended it is done with its window.
    std::unique_ptr<FloatingWindowController> m_endedFloating;
    std::unique_ptr<FloatingCameraController> m_floatingCamera;
};

}  // namespace mirovan
