/*
 * Carries out the stage model's presenting requests by creating, showing and tearing down windows,
 * and writes the resulting state back to the model. Requests made in the floating windows go to
 * the model first, and the window changes in the methods the model calls back. The presentation
 * window, stage full screen and floating each have an opening and a closing path that must undo
 * one another: monitors, pill, inspector state and the stage window's place are set up in one and
 * released or restored in the other. Closed windows are parked in separate members until they can
 * be destroyed.
 */
#include "presenting/PresentationController.h"

#include <QAction>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "device/viewer/DeviceViewerModel.h"
#include "model/look/AppearanceSettings.h"
#include "presenting/EscapeKeyMonitor.h"
#include "presenting/FloatingCameraController.h"
#include "presenting/FloatingControlPanel.h"
#include "presenting/FloatingSettingsPopover.h"
#include "presenting/FloatingSurface.h"
#include "presenting/PhoneTypingMonitor.h"
#include "presenting/PhoneWindow.h"
#include "presenting/PresentationCanvasView.h"
#include "presenting/PresentationWindow.h"
#include "presenting/PresenterPillController.h"
#include "presenting/ScrollZoomMonitor.h"
#include "presenting/StageInputMonitor.h"
#include "services/WallpaperProvider.h"
#include "stage/model/StageModel.h"
#include "stage/window/StageWebcamBubble.h"
#include "ui/ChildrenOfType.h"

namespace mirovan {

namespace {

// The stage window is hidden while the phone floats, and with it the keys of its menus:
// the floating windows take them on, so that Ctrl+Shift+D brings the stage back and the
// size and controls commands reach the floating phone.
void lendKeyCommands(QWidget& stageWindow, QWidget& to) {
    // The search covers all descendants. Adding an action to a second widget does not move its
    // ownership: the stage window's tree still owns it, and a window shortcut then also works
    // while the other window is active.
    for (QAction* action : stageWindow.findChildren<QAction*>())
        if (!action->shortcut().isEmpty() && action->shortcutContext() == Qt::WindowShortcut)
            to.addAction(action);
}

}  // namespace

// One set of input monitors for one window. The stage window and the presentation window each get
// their own set, so either can be released without touching the other.
struct PresentationController::WindowMonitors {
    PhoneTypingMonitor typing;
    StageInputMonitor camera;
    ScrollZoomMonitor scroll;
};

PresentationController::PresentationController(StageModel& stage) : m_stage(stage) {
    m_escapeMonitor = std::make_unique<EscapeKeyMonitor>([this] { return m_stage.handleEscape(); });
    m_stage.setPresenting(this);
}

PresentationController::~PresentationController() {
    // The model is told first, so that it no longer calls into a controller whose windows are
    // being taken down.
    m_stage.setPresenting(nullptr);
    m_floating.reset();
    m_endedFloating.reset();
    // The window's close handler calls back into this controller.
    delete m_presentationWindow.data();
    // A window that was closed but not yet deleted by Qt is deleted here, while the stage model it
    // draws from still exists. The QPointer is null if Qt was faster, and deleting null does
    // nothing.
    delete m_closedPresentationWindow.data();
    m_presenterPill.reset();
}

// Without a stage window there is no screen to ask, and a ratio of 2.0 is assumed.
double PresentationController::backingScale() const {
    return m_stageWindow ? m_stageWindow->devicePixelRatioF() : 2.0;
}

void PresentationController::sendPresentationStarted(const char* kind) {
    m_stage.sendEvent("presentation_started", {{"mode", std::string(kind)}});
}

// Closing only calls close(); the cleanup happens in presentationWindowClosed(), which the
// window's close handler calls, so Escape in the window and this toggle end the same way.
void PresentationController::togglePresentationWindow() {
    if (m_presentationWindow) {
        m_presentationWindow->close();
        return;
    }
    // The window is not opened over a full-screen stage or when nothing is on stage. Leaving a
    // window that is already open is handled above, so these conditions cannot block closing.
    if (m_stage.isFullScreen.get() || !m_stage.isOnStage())
        return;
    auto* window = new PresentationWindow(
        makePresentationContent(),
        [this]() -> std::optional<Size> {
            const auto scene = m_stage.recordingSource().scene();
            return scene ? std::optional(scene->stageSize) : std::nullopt;
        },
        [this] { presentationWindowClosed(); });
    m_presentationWindow = window;
    m_presentationMonitors = makeWindowMonitors(window);
    // The pill's close request checks the pointer again, since the window may have closed by the
    // time the button is used.
    m_presenterPill = std::make_unique<PresenterPillController>(m_stage, m_stage.appearance(), [this] {
        if (m_presentationWindow)
            m_presentationWindow->close();
    });
    m_stage.isPresentingInWindow = true;
    // windowHandle() is null until the widget has a native window; the stage's screen is then
    // unknown and a null screen is passed on.
    QWindow* stageHandle = m_stageWindow ? m_stageWindow->windowHandle() : nullptr;
    QScreen* stageScreen = stageHandle ? stageHandle->screen() : nullptr;
    window->present(stageScreen);
    m_presenterPill->show(stageScreen);
    sendPresentationStarted("window");
}

// Runs inside the window's closeEvent, so the window must not be deleted here. Moving it to
// m_closedPresentationWindow lets the toggle open a new window at once, while the destructor can
// still find the old one.
void PresentationController::presentationWindowClosed() {
    m_presentationMonitors.reset();
    m_closedPresentationWindow = m_presentationWindow;
    m_presentationWindow = nullptr;
    if (m_presenterPill) {
        m_presenterPill->close();
        m_presenterPill.reset();
    }
    m_stage.isPresentingInWindow = false;
    if (m_stageWindow && m_stageWindow->isVisible()) {
        m_stageWindow->raise();
        m_stageWindow->activateWindow();
    }
}

// Full screen and the presentation window exclude each other: an open presentation window is
// closed before the stage changes state.
void PresentationController::toggleStageFullScreen() {
    if (m_stage.isPresentingInWindow.get())
        togglePresentationWindow();
    if (!m_stageWindow)
        return;
    // The XOR flips the full-screen bit alone, so a maximized stage window is still marked
    // maximized when it leaves full screen.
    m_stageWindow->setWindowState(m_stageWindow->windowState() ^ Qt::WindowFullScreen);
}

void PresentationController::stageWindowWillEnterFullScreen() {
    m_stage.isFullScreen = true;
    sendPresentationStarted("fullscreen");
    // The inspector's state has to be read before it is hidden, or leaving full screen would
    // always restore it as hidden.
    m_inspectorBeforeFullScreen = m_stage.isInspectorPresented.get();
    m_stage.isInspectorPresented = false;
}

void PresentationController::stageWindowDidExitFullScreen() {
    m_stage.isFullScreen = false;
    m_stage.isInspectorPresented = m_inspectorBeforeFullScreen;
}

void PresentationController::stageWindowWillClose() {
    // Whether the program quits is the application's last-window rule; typing into a
    // window that is going away ends here.
    m_stage.isTypingOnPhone = false;
}

// Returns true when Escape ended something. Only the active window counts: a full-screen stage or
// floating phone in the background is left as it is.
bool PresentationController::endPresentingForEscape() {
    if (m_stage.isFullScreen.get() && m_stageWindow && m_stageWindow->isActiveWindow()) {
        toggleStageFullScreen();
        return true;
    }
    if (m_floating && m_floating->window().isActiveWindow()) {
        m_stage.stopFloating();
        return true;
    }
    return false;
}

void PresentationController::stopFloating() { m_stage.stopFloating(); }

void PresentationController::toggleFloatingControls() { m_stage.toggleFloatingControls(); }

void PresentationController::toggleAlwaysOnTop() { m_stage.toggleAlwaysOnTop(); }

bool PresentationController::floatingControlsShown() const { return m_stage.areFloatingControlsVisible.get(); }

// Changes reported while nothing floats are dropped; a new floating controller can ask for the
// current value through floatingControlsShown().
void PresentationController::floatingControlsShownChanged(bool shown) {
    if (m_floating)
        m_floating->setControlsVisible(shown);
}

void PresentationController::alwaysOnTopChanged(bool onTop) {
    if (m_floating)
        m_floating->setAlwaysOnTop(onTop);
}

void PresentationController::showFloatingPhone() {
    // The screen and position are read before the stage window is hidden, so that the phone opens
    // on the stage's screen and the place can be restored later.
    QScreen* screen = m_stageWindow ? m_stageWindow->screen() : nullptr;
    m_floating = std::make_unique<FloatingWindowController>(
        FloatingWindowController::Services{m_stage.device(), m_stage.appearance(), m_stage.frames(), m_stage.settings()},
        *this,
        currentFloatingSurface());
    if (m_stageWindow) {
        m_stageWindowPlace = m_stageWindow->pos();
        m_stageWindow->hide();
    }
    m_floating->show(screen);
    if (m_stageWindow) {
        lendKeyCommands(*m_stageWindow, m_floating->window());
        lendKeyCommands(*m_stageWindow, m_floating->controlPanel());
    }
    // The camera callbacks hold a reference to the model's capture devices, which therefore have
    // to outlive m_floatingCamera.
    CaptureDevices& devices = m_stage.captureDevices();
    m_floatingCamera = std::make_unique<FloatingCameraController>(
        FloatingCameraController::Services{
            {m_stage.appearance(), m_stage.executor(),
             [&devices](const std::string& id) { return devices.makeCamera(id); }, [&devices] { return devices.cameras(); }},
            m_stage.settings()},
        currentFloatingSurface());
    m_floatingCamera->start();
}

void PresentationController::closeFloatingPhone() {
    // The window may be handling the event that ended floating: it goes once that is done.
    if (m_floating) {
        // Hiding takes effect at once, while destruction waits for the queued call.
        m_floating->window().hide();
        m_floating->controlPanel().hide();
        m_endedFloating = std::move(m_floating);
        // The floating window is the context object of the call: if the window is destroyed
        // earlier, for instance by this controller's destructor, Qt drops the call and the lambda
        // never touches a dead controller.
        QMetaObject::invokeMethod(&m_endedFloating->window(), [this] { m_endedFloating.reset(); },
                                  Qt::QueuedConnection);
    }
    if (m_floatingCamera) {
        m_floatingCamera->close();
        m_floatingCamera.reset();
    }
    if (m_stageWindow) {
        // Asked for by the program, the place is kept: a window manager would otherwise
        // place the window anew, where the user had not put it.
        if (m_stageWindowPlace)
            m_stageWindow->move(*std::exchange(m_stageWindowPlace, std::nullopt));
        m_stageWindow->show();
        m_stageWindow->raise();
        m_stageWindow->activateWindow();
    }
}

// Bringing the stage window forward while the phone floats counts as wanting the stage back. In
// other modes activation changes nothing.
void PresentationController::stageWindowDidBecomeKey() {
    if (m_stage.mode.get() == PresentationMode::floating)
        m_stage.stopFloating();
}

std::unique_ptr<QWidget> PresentationController::makeFloatingSettings() {
    return std::make_unique<FloatingSettingsPopover>(m_stage, m_stage.appearance(), m_stage.frames(), m_stage.device(),
                                                     m_stage.settings());
}

// Attaching the same window again is a no-op, which avoids installing a second set of monitors.
// Null is ignored too and does not detach the current window.
void PresentationController::attachStageWindow(QWidget* window) {
    if (!window || window == m_stageWindow)
        return;
    m_stageWindow = window;
    // The delegate base is private, so the conversion has to be written here, inside the class;
    // make_unique could not perform it.
    m_stageObserver = std::make_unique<StageWindowObserver>(*window, static_cast<StageWindowObserverDelegate&>(*this));
    // The old monitors go before the new ones are built, so the two sets never exist together.
    m_stageMonitors.reset();
    m_stageMonitors = makeWindowMonitors(window);
    // Attaching also counts as a screen change, which loads the wallpaper for the window's first
    // screen.
    stageWindowDidChangeScreen();
}

void PresentationController::stageWindowDidChangeScreen() {
    // The wallpaper wanted is the one of the screen the stage stands on.
    WallpaperProvider& wallpaper = m_stage.wallpaper();
    wallpaper.setScreen(m_stageWindow ? m_stageWindow->screen() : nullptr);
    wallpaper.reload();
}

std::unique_ptr<PresentationController::WindowMonitors> PresentationController::makeWindowMonitors(QWidget* window) {
    // The callbacks capture the model rather than this controller, so the model must outlive every
    // set of monitors.
    StageModel& stage = m_stage;
    // Brace initialization builds the three monitors directly in their members; make_unique would
    // have to move them there.
    return std::unique_ptr<WindowMonitors>(new WindowMonitors{
        PhoneTypingMonitor(window, {[&stage] { return stage.isTypingActive(); },
                                    [&stage](const PhoneKeyInput& key) { stage.sendTypedKey(key); },
                                    [&stage](const std::string& text) { stage.pasteToPhone(text); }}),
        StageInputMonitor(window, {[&stage] { return stage.isTypingActive(); },
                                   [&stage] { stage.saveShot(); },
                                   [&stage] { stage.togglePhone(); },
                                   [&stage] { stage.zoomKey(true, true); },
                                   [&stage] { stage.zoomKey(true, false); },
                                   [&stage] { stage.stageCamera().zoomKeyUp(); }}),
        ScrollZoomMonitor(window, [&stage](double factor) { stage.scalePhone(factor); }),
    });
}

std::unique_ptr<QWidget> PresentationController::makePresentationContent() {
    // The audience sees the camera bubble of the stage window, which keeps the camera.
    return std::make_unique<PresentationCanvasView>(m_stage, [this]() -> StageWebcamBubble* {
        // Looked up on each call, so the bubble is found even if it is created after the
        // presentation window.
        return m_stageWindow ? childOfType<StageWebcamBubble>(m_stageWindow) : nullptr;
    });
}

}  // namespace mirovan
