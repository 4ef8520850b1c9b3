/*
 * Keeps the floating phone's window and its control panel in step with the phone, the look and the
 * user's resizing. Size changes come down to one length, m_screenLength: it is clamped to the
 * screen, turned into a window size with the resolved frame's metrics and aspect, and handed to
 * setFrame, which places the window and sets its region. Phone signals first resolve the frame
 * again and then take the same path. Requests to stop, to stay on top or to toggle the controls go
 * to the delegate.
 */
#include "presenting/FloatingWindowController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

#include "device/viewer/DeviceViewerModel.h"
#include "media/scene/DeviceFrameService.h"
#include "model/look/AppearanceSettings.h"
#include "presenting/FloatingControlPanel.h"
#include "presenting/FloatingPhoneGeometry.h"
#include "presenting/FloatingPhoneView.h"
#include "presenting/PhoneWindow.h"
#include "presenting/SavedPanelFrame.h"
#include "ui/OnScreen.h"

namespace mirovan {

namespace {

constexpr int kAnimationMilliseconds = 180;
// Counted from the latest move, since onMoved restarts the timer.
constexpr int kControlsSaveDelayMilliseconds = 400;
// Used when there is no screen at all.
const Rect kNoScreenFrame{{0, 0}, {1440, 900}};

Rect toRect(const QRect& rect) {
    return {{double(rect.x()), double(rect.y())}, {double(rect.width()), double(rect.height())}};
}

QRect toQRect(const Rect& rect) {
    return QRect(int(std::lround(rect.minX())), int(std::lround(rect.minY())), int(std::lround(rect.width())),
                 int(std::lround(rect.height())));
}

Rect visibleFrame(QScreen* screen) { return screen ? toRect(screen->availableGeometry()) : kNoScreenFrame; }

}  // namespace

FloatingWindowController::FloatingWindowController(Services services, FloatingWindowControllerDelegate& delegate,
                                                   FloatingSurface surface)
    : m_services(services), m_delegate(delegate), m_surface(surface), m_window(std::make_unique<PhoneWindow>()) {
    // Resolved first, because metrics() and aspect() read this stored copy and the interaction
    // made below can ask for them.
    m_resolved = currentFrame();
    prepareFloatingWindow(*m_window, m_surface);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    AppearanceSettings& appearance = m_services.appearance;
    // The view is given functions instead of values, so what it reads is current at the moment of
    // the call. It does not depend on m_resolved, which serves the size sums here.
    m_view = new FloatingPhoneView(
        m_services.device, [this] { return currentFrame(); }, [&appearance] { return appearance.value(); },
        m_window.get());
    layout->addWidget(m_view);
    m_interaction = std::make_unique<FloatingInteraction>(*m_window, *m_view, *this);
    m_window->onCloseRequest = [this] { m_delegate.stopFloating(); };
    // Set before the X window exists: a change after that makes Qt replace the window at
    // the first show, and the replacement lacks the input region (clicks would no longer
    // pass through the margin).
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, appearance.value().alwaysOnTop);

    // A new picture size or another phone gives another frame; the window keeps its centre.
    const auto follow = [this] {
        // The frame must be resolved before relayout, which takes its metrics and aspect from
        // m_resolved; the other way round the window would get the size of the previous phone or
        // picture.
        refreshFrame();
        relayout(true);
        m_view->refresh();
    };
    m_connections.push_back(m_services.device.videoSize.observe([follow](const Size&) { follow(); }));
    m_connections.push_back(
        m_services.device.deviceModel.observe([follow](const std::optional<std::string>&) { follow(); }));
    m_connections.push_back(appearance.observe([this](const Appearance&) { m_view->refresh(); }));
}

// Interaction and signals are cut off first, so nothing calls back into a half-destroyed
// controller. The panel's place is written here directly because a save still waiting on the timer
// would be lost with it: a panel dropped 100 ms before the end has 300 ms left to wait.
FloatingWindowController::~FloatingWindowController() {
    m_interaction->detach();
    m_connections.clear();
    if (m_animation)
        m_animation->stop();
    if (m_controlPanel)
        saveControlsFrame();
}

void FloatingWindowController::saveControlsFrame() {
    floating::savePanelFrame(m_services.settings, kControlsFrameKey, toRect(m_controlPanel->geometry()));
}

// Asks the frame service afresh, always as a phone that is not an iPhone and without a display
// cutout.
ResolvedFrame FloatingWindowController::currentFrame() const {
    const DeviceViewerModel& device = m_services.device;
    const FrameViewerState viewer{.isShowingIPhone = false,
                                  .videoSize = device.videoSize.get(),
                                  .deviceModel = device.deviceModel.get(),
                                  .displayCutout = std::nullopt};
    return m_services.frames.resolvedFrame(viewer, m_services.appearance.value());
}

double FloatingWindowController::aspect() const {
    return floating::phoneAspect(m_services.device.videoSize.get(), m_resolved);
}

void FloatingWindowController::refreshFrame() { m_resolved = currentFrame(); }

QScreen* FloatingWindowController::windowScreen() const {
    if (QScreen* screen = m_window->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// The room for a resize, on the screen the window is on now. show() works out the same sum for its
// target screen, where the window may not be yet.
Size FloatingWindowController::availableArea() const {
    const Rect visible = visibleFrame(windowScreen());
    return {visible.width() - floating::kScreenRoom, visible.height() - floating::kScreenRoom};
}

void FloatingWindowController::show(QScreen* screen) {
    refreshFrame();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const Rect visible = visibleFrame(screen);
    // A length kept in the look wins; without one the default follows from this screen's height.
    // Either is clamped below, so a length kept from a larger screen still goes through this
    // screen's limits.
    const double requested =
        m_services.appearance.value().floatingScreenLength.value_or(floating::defaultLength(visible.height()));
    m_screenLength = floating::clampedLength(
        requested, {visible.width() - floating::kScreenRoom, visible.height() - floating::kScreenRoom}, metrics(),
        aspect());
    const Size size = floating::windowSize(metrics(), m_screenLength, aspect());
    // Not animated, and without effect on the region: applyRegion skips a window that is not
    // visible. That is why it is called again once the window is shown.
    setFrame(floating::centred({visible.midX(), visible.midY()}, size), false);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    applyRegion();

    FloatingControlPanel& panel = controlPanel();
    // The panel may not have been laid out yet, so its hint stands in for its size. From a saved
    // frame just the corner is taken, not the width and height.
    const QSize hint = panel.sizeHint();
    QPoint origin;
    if (const auto saved = floating::restoredPanelFrame(m_services.settings, kControlsFrameKey)) {
        origin = QPoint(int(std::lround(saved->minX())), int(std::lround(saved->minY())));
    } else {
        const Point beside =
            floating::controlPanelOrigin(m_frame, {double(hint.width()), double(hint.height())}, visible);
        origin = QPoint(int(std::lround(beside.x)), int(std::lround(beside.y)));
    }
    // Whole on the screen: a bar left half past an edge, or put beside a phone that fills
    // the screen, would lose its last buttons.
    panel.move(keptInside(QRect(origin, hint), screen->availableGeometry()).topLeft());
    setControlsVisible(m_delegate.floatingControlsShown());
}

// Built at the first request and then kept. show() and setControlsVisible() both come through
// here, so neither depends on the other having run.
FloatingControlPanel& FloatingWindowController::controlPanel() {
    if (!m_controlPanel) {
        FloatingControlActions actions{
            [this] { m_delegate.stopFloating(); },
            [this] { setScreenLength(m_screenLength / floating::kSizeStep, true); },
            [this] { setScreenLength(m_screenLength * floating::kSizeStep, true); },
            [this] { m_delegate.toggleAlwaysOnTop(); },
        };
        m_controlPanel = std::make_unique<FloatingControlPanel>(m_services.appearance, std::move(actions),
                                                                [this] { return m_delegate.makeFloatingSettings(); });
        // Made before onMoved is set, as that handler starts it. Starting a running single-shot
        // timer begins the wait again, so a drag with moves less than 400 ms apart ends in one
        // save.
        m_controlsSave = std::make_unique<QTimer>();
        m_controlsSave->setSingleShot(true);
        m_controlsSave->setInterval(kControlsSaveDelayMilliseconds);
        QObject::connect(m_controlsSave.get(), &QTimer::timeout, [this] { saveControlsFrame(); });
        m_controlPanel->onMoved = [this] { m_controlsSave->start(); };
    }
    return *m_controlPanel;
}

void FloatingWindowController::setControlsVisible(bool visible) {
    FloatingControlPanel& panel = controlPanel();
    if (visible) {
        panel.show();
        panel.raise();
    } else {
        panel.hide();
    }
}

// Does nothing while the window has no native handle; until then the flag set in the constructor
// holds. The choice is not stored here.
void FloatingWindowController::setAlwaysOnTop(bool onTop) {
    // The window's own flag: the widget call would hide the window.
    if (QWindow* handle = m_window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

void FloatingWindowController::setFrame(const Rect& frame, bool animated) {
    // Set before anything else: frame() reports it during an animation and applyRegion cuts the
    // region to its size.
    m_frame = frame;
    const QRect target = toQRect(frame);
    // A resize still running would go on overwriting the geometry set below.
    if (m_animation)
        m_animation->stop();
    if (animated && m_window->isVisible()) {
        if (!m_animation) {
            m_animation = new QPropertyAnimation(m_window.get(), "geometry", m_window.get());
            m_animation->setDuration(kAnimationMilliseconds);
            m_animation->setEasingCurve(QEasingCurve::InOutQuad);
        }
        // Starts from where the window is on screen, so a second step taken halfway through the
        // first goes on from there without a jump.
        m_animation->setStartValue(m_window->geometry());
        m_animation->setEndValue(target);
        m_animation->start();
    } else {
        m_window->setGeometry(target);
    }
    applyRegion();
}

void FloatingWindowController::applyRegion() {
    if (!m_window->isVisible())
        return;
    // The outline of the final size, where the view will draw it.
    setFloatingRegion(*m_window, m_surface, m_regions.region({QSizeF(m_frame.width(), m_frame.height())}));
}

// Fits the length to the screen and the current frame, changing m_screenLength itself, and keeps
// the centre. While an animation runs, that is the centre of its target, so quick steps in a row
// do not shift the window.
void FloatingWindowController::relayout(bool animated) {
    m_screenLength = floating::clampedLength(m_screenLength, availableArea(), metrics(), aspect());
    const Size size = floating::windowSize(metrics(), m_screenLength, aspect());
    const Rect current = frame();
    setFrame(floating::centred({current.midX(), current.midY()}, size), animated);
}

void FloatingWindowController::storeLength() {
    const double length = m_screenLength;
    m_services.appearance.update([length](Appearance& look) { look.floatingScreenLength = length; });
}

void FloatingWindowController::setScreenLength(double length, bool animated) {
    // relayout clamps this value before storeLength reads it, so the look keeps the length in use
    // and not the one asked for: if 2000 is clamped to 900, 900 is stored.
    m_screenLength = length;
    relayout(animated);
    storeLength();
}

void FloatingWindowController::makeBigger() { setScreenLength(m_screenLength * floating::kSizeStep, true); }

void FloatingWindowController::makeSmaller() { setScreenLength(m_screenLength / floating::kSizeStep, true); }

// Clears the kept length instead of storing the number, so that the next show() works out the
// default for its own screen.
void FloatingWindowController::restoreDefaultSize() {
    m_screenLength = floating::defaultLength(visibleFrame(windowScreen()).height());
    relayout(true);
    m_services.appearance.update([](Appearance& look) { look.floatingScreenLength = std::nullopt; });
}

Rect FloatingWindowController::frame() const {
    // The user moves the window too; only a resize on its way counts before it lands.
    if (m_animation && m_animation->state() == QAbstractAnimation::Running)
        return m_frame;
    return m_window->isVisible() ? toRect(m_window->geometry()) : m_frame;
}

// Keeps the state at the press; the steps of the drag are worked out from it.
void FloatingWindowController::beginResize(PhoneCorner corner) {
    m_resizeStart = ResizeStart{frame(), m_screenLength, corner};
}

// The offsets count from the start of the drag, not from the last step, because they are applied
// to the starting length and frame. Steps of 10 and then 25 mean 25 in all, and rounding or
// clamping in one step does not carry into the next. Without a beginResize the call is ignored.
void FloatingWindowController::resize(double dx, double dy) {
    if (!m_resizeStart)
        return;
    const double requested = floating::draggedLength(m_resizeStart->corner, m_resizeStart->length, aspect(), dx, dy);
    m_screenLength = floating::clampedLength(requested, availableArea(), metrics(), aspect());
    const Size size = floating::windowSize(metrics(), m_screenLength, aspect());
    setFrame(floating::keepingOppositeCorner(m_resizeStart->frame, m_resizeStart->corner, size), false);
}

// The look is written once here and not during the drag.
void FloatingWindowController::endResize() {
    m_resizeStart.reset();
    storeLength();
}

std::unique_ptr<QMenu> FloatingWindowController::contextMenu() {
    auto menu = std::make_unique<QMenu>();
    // Choices run once the menu has closed: ending floating deletes the window whose
    // event is still being handled.
    const auto later = [](std::function<void()> action) {
        // Queued on the application object, so the call still runs if the menu or the controller
        // is gone by then.
        return [action = std::move(action)] { QMetaObject::invokeMethod(qApp, action, Qt::QueuedConnection); };
    };
    // The actions capture this pointer and not the controller, which may be deleted before a
    // queued action runs. The delegate has to outlive them.
    FloatingWindowControllerDelegate* delegate = &m_delegate;
    QObject::connect(menu->addAction(QStringLiteral("Stop Presenting")), &QAction::triggered,
                     later([delegate] { delegate->stopFloating(); }));
    QAction* onTop = menu->addAction(QStringLiteral("Always on Top"));
    onTop->setCheckable(true);
    onTop->setChecked(m_services.appearance.value().alwaysOnTop);
    QObject::connect(onTop, &QAction::triggered, later([delegate] { delegate->toggleAlwaysOnTop(); }));
    // Read as the menu is built; the label does not follow later changes, so a fresh menu is
    // needed for each opening.
    const bool controlsShown = m_delegate.floatingControlsShown();
    QObject::connect(menu->addAction(controlsShown ? QStringLiteral("Hide Controls") : QStringLiteral("Show Controls")),
                     &QAction::triggered, later([delegate] { delegate->toggleFloatingControls(); }));
    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("Quit Mirovan")), &QAction::triggered,
                     later([] { QApplication::quit(); }));
    return menu;
}

}  // namespace mirovan
