/*
 * Keeps the camera panel's visibility, size and place in step with the look. start places the
 * panel and then observes the look; when one of the followed values changes, it posts follow,
 * which refits the panel and shows or hides it. close stops this and saves the place. The panel's
 * size is always derived again from the webcam look through fit, so a saved frame mainly decides
 * where the panel sits.
 */
#include "presenting/FloatingCameraController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

#include "model/look/AppearanceSettings.h"
#include "presenting/FloatingCameraGeometry.h"
#include "presenting/SavedPanelFrame.h"

namespace mirovan {

namespace {

// Used when there is no screen at all.
const Rect kNoScreenFrame{{0, 0}, {1440, 900}};

// Rounds halves away from zero, so 10.5 becomes 11 and -10.5 becomes -11; coordinates can be
// negative on screens left of or above the primary one.
QRect toQRect(const Rect& rect) {
    return QRect(int(std::lround(rect.minX())), int(std::lround(rect.minY())), int(std::lround(rect.width())),
                 int(std::lround(rect.height())));
}

Rect toRect(const QRect& rect) {
    return {{double(rect.x()), double(rect.y())}, {double(rect.width()), double(rect.height())}};
}

}  // namespace

CameraPanel::CameraPanel()
    // Above other windows from the start: a flag changed once the X window exists makes Qt
    // replace that window at the first show, and the replacement lacks the input region.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Mirovan Camera"));
    setAttribute(Qt::WA_ShowWithoutActivating);
}

FloatingCameraController::FloatingCameraController(Services services, FloatingSurface surface)
    : m_services(std::move(services)), m_panel(std::make_unique<CameraPanel>()) {
    prepareFloatingWindow(*m_panel, surface);
    auto* layout = new QVBoxLayout(m_panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The panel owns the view as its parent, so m_view is a plain pointer that lives as long as
    // m_panel.
    m_view = new FloatingCameraView(m_services.view, surface, m_panel.get());
    layout->addWidget(m_view);
}

FloatingCameraController::~FloatingCameraController() {
    if (!m_isClosed)
        close();
}

FloatingCameraController::Followed FloatingCameraController::followed() const {
    const Appearance& look = m_services.view.appearance.value();
    return {look.recordsWebcam, look.webcam.size, look.webcam.shape, look.webcam.stretch};
}

Rect FloatingCameraController::frame() const { return toRect(m_panel->geometry()); }

void FloatingCameraController::setFrame(const Rect& frame) { m_panel->setGeometry(toQRect(frame)); }

void FloatingCameraController::fit(bool keepsCentre) {
    setFrame(floating::fittedCameraPanel(frame(), floating::cameraPanelSize(m_services.view.appearance.value().webcam),
                                         keepsCentre));
}

std::optional<Rect> FloatingCameraController::savedFrame() const {
    return floating::restoredPanelFrame(m_services.settings, kFrameKey);
}

void FloatingCameraController::start() {
    // Gives the panel its size first, since the first place is worked out from that size.
    fit(false);
    if (const auto saved = savedFrame()) {
        setFrame(*saved);
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const Rect visible = screen ? toRect(screen->availableGeometry()) : kNoScreenFrame;
        setFrame({floating::cameraPanelOrigin(visible, frame().size), frame().size});
    }
    // A saved frame may carry the size of an earlier look, so the size is set again here.
    fit(true);
    if (m_isClosed)
        return;
    // From here on the panel's place is worth keeping: close saves it only when this is set, so a
    // panel that never started cannot overwrite the saved one.
    m_isFollowing = true;
    follow();
    // Look changes are taken up in a task of their own, after whatever changed the look.
    std::weak_ptr<int> alive = m_alive;
    MainExecutor& main = m_services.view.main;
    m_lookWatch = m_services.view.appearance.observe([this, alive, &main](const Appearance&) {
        // Skips changes to parts of the look that do not affect the panel.
        if (followed() == m_followed)
            return;
        // The task can outlive the controller, so the weak pointer is tested before any member is
        // touched. Several tasks may be queued; each reads the look as it is when it runs.
        main.post([this, alive] {
            if (!alive.expired() && !m_isClosed)
                follow();
        });
    });
}

void FloatingCameraController::follow() {
    m_followed = followed();
    fit(true);
    if (m_followed.recordsWebcam) {
        m_panel->show();
        m_panel->raise();
    } else {
        m_panel->hide();
    }
}

void FloatingCameraController::close() {
    // Set first, so that a follow already posted does not show the panel again.
    m_isClosed = true;
    m_lookWatch = {};
    if (m_isFollowing)
        floating::savePanelFrame(m_services.settings, kFrameKey, frame());
    // Hidden rather than destroyed, so panel() and view() stay usable until the controller goes.
    m_panel->hide();
}

}  // namespace mirovan
