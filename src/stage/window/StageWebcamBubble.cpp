/*
 * Draws the webcam bubble over the stage and turns pointer gestures on it into changes of the
 * look. Gestures do not move the bubble directly: they write to the appearance settings, whose
 * observer calls lookChanged, which sets new spring targets and lays the widget out again.
 * relayout is where it comes together: it reads the springs at the current time, places the widget
 * with its ring, dot and notices, and keeps the tick timer running while something still moves.
 * Nothing has a pose until place() has given a stage with an area. The camera runs or stops in
 * runCamera, which is asked again whenever the look, the permission or the widget's visibility
 * changes.
 */
#include "stage/window/StageWebcamBubble.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "media/project/SegmentDecoder.h"
#include "media/scene/paint/GaussianBlur.h"
#include "media/scene/paint/WebcamChrome.h"
#include "model/look/AppearanceSettings.h"
#include "model/stage/TimingCurve.h"
#include "services/CameraAccess.h"
#include "stage/window/StageCameraPopover.h"
#include "stage/window/WebcamPreviewLayer.h"
#include "ui/PermissionGuide.h"
#include "ui/ResizeDot.h"
#include "ui/WebcamSelectionRing.h"

namespace mirovan {
namespace {

// A press that stays nearer than this to where it began counts as a click. A pointer 2 across and
// 2 down has gone 2.83 and is still a click; 2 across and 3 down is 3.61 and starts a move.
constexpr double kMoveThreshold = 3;
// A release is taken to travel on for a quarter second at the pointer's speed.
constexpr double kPredictionSeconds = 0.25;
// Multiplies the predicted travel before the resting place is chosen. At 200 points a second the
// prediction is 50 points, so the release is judged as if it went 200 points further.
constexpr double kThrowFactor = 4;
// The full resize blur as a share of the bubble's shorter side: 200 points give a radius of 10.
constexpr double kResizeBlur = 0.05;
constexpr int kTickMilliseconds = 16;

Point toPoint(QPointF p) { return {p.x(), p.y()}; }

// What stands in for the camera's picture: until its first picture, and while it cannot
// be opened.
const QColor kPlaceholder(0, 0, 0, 153);

// The camera's first picture coming in over the dark placeholder.
QImage fadingIn(const QImage& picture, double opacity) {
    // Once the fade is over the picture is passed on as it is, without painting a new image for
    // each frame.
    if (opacity >= 1)
        return picture;
    QImage mixed(picture.size(), QImage::Format_ARGB32_Premultiplied);
    mixed.fill(kPlaceholder);
    QPainter painter(&mixed);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, picture);
    return mixed;
}

// `picture` covering `size` pixels, centred, then blurred by `radius`: the blur reaches
// the bubble's edge as it shows.
QImage blurredCover(const QImage& picture, QSizeF size, double radius) {
    // At least one pixel each way, since a bubble springing in from nothing can round to zero and
    // a QImage of no size cannot be painted on.
    const QSize pixels(std::max(1, int(std::lround(size.width()))), std::max(1, int(std::lround(size.height()))));
    QImage covered(pixels, QImage::Format_ARGB32_Premultiplied);
    covered.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the blur works on the same image's pixels.
        QPainter painter(&covered);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The larger of the two ratios fills both sides, and what is left over is cut off evenly.
        // A picture of 1280 by 720 in 200 by 200 takes 0.278, is drawn about 356 wide and loses
        // about 78 on the left and on the right.
        const double f = std::max(pixels.width() / double(picture.width()), pixels.height() / double(picture.height()));
        const QSizeF drawn(picture.width() * f, picture.height() * f);
        painter.drawImage(
            QRectF(QPointF((pixels.width() - drawn.width()) / 2, (pixels.height() - drawn.height()) / 2), drawn),
            picture);
    }
    gaussianBlur(covered, radius);
    return covered;
}

}  // namespace

// Anything but a clear denial counts as allowed at first; if the camera then does not open,
// onCannotOpen takes that back and the "Allow Camera" button appears.
StageWebcamBubble::StageWebcamBubble(AppearanceSettings& settings, Observed<bool>& settingsRequest,
                                     MakeCamera makeCamera, MainExecutor& main, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_settingsRequest(settingsRequest),
      m_main(main),
      m_isAuthorized(cameraAccess() != CameraAccess::denied),
      m_preview(std::move(makeCamera), main, [this] { pictureArrived(); }) {
    // Without tracking, Qt sends moves only while a button is down, and mouseMoveEvent could not
    // follow the hover.
    setMouseTracking(true);
    setToolTip(QStringLiteral("Drag to place your camera, pull the dot to resize, click for settings."));
    m_clock.start();
    m_ticks.setInterval(kTickMilliseconds);
    connect(&m_ticks, &QTimer::timeout, this, [this] { tick(); });

    m_allowCamera = new QPushButton(QStringLiteral("Allow Camera"), this);
    m_allowCamera->setObjectName(QStringLiteral("allowCamera"));
    m_allowCamera->hide();
    connect(m_allowCamera, &QPushButton::clicked, this, [this] { requestCameraAccess(); });
    m_noCamera = new QLabel(QStringLiteral("No camera found"), this);
    m_noCamera->setAlignment(Qt::AlignCenter);
    m_noCamera->setWordWrap(true);
    m_noCamera->setStyleSheet(QStringLiteral("color: white;"));
    // Presses on the notice go through to the bubble, so it can still be dragged and clicked
    // there.
    m_noCamera->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noCamera->hide();
    m_ring = new WebcamSelectionRing(this);
    m_dot = new ResizeDot(this);
    // The dot is a child widget with its own hover. Going from the bubble to the dot makes the
    // bubble's leaveEvent run, so the two states are kept apart and joined in isActive.
    m_dot->onHover = [this](bool hovering) {
        m_isHandleHovered = hovering;
        relayout();
        if (onHover)
            onHover(hovering || m_isHovering);
    };
    m_dot->onDragChanged = [this](QPointF translation) { resizeChanged(translation); };
    m_dot->onDragEnded = [this] { resizeEnded(); };

    m_preview.onCannotOpen = [this] { setAuthorized(false); };
    m_preview.onNoCamera = [this] {
        m_isCameraMissing = true;
        relayout();
    };
    m_lookWatch = m_settings.observe([this](const Appearance&) { lookChanged(); });
    m_requestWatch = m_settingsRequest.observe([this](bool requested) { openSettingsOnRequest(requested); });
    lookChanged();
}

StageWebcamBubble::~StageWebcamBubble() {
    // The delayed call holds a bare pointer to this bubble, so it must not run once the bubble is
    // gone.
    m_settingsOpening.cancel();
    // The dot may still leave while the children go; nothing is told any more.
    m_dot->onHover = nullptr;
    m_dot->onDragChanged = nullptr;
    m_dot->onDragEnded = nullptr;
}

// Seconds on the executor's clock, which times the springs and the resize blur. The shape's own
// motion runs on m_clock instead, so the two times must not be mixed.
double StageWebcamBubble::now() const { return std::chrono::duration<double>(m_main.now().time_since_epoch()).count(); }

// `stage` is in the parent's coordinates, as frame() feeds setGeometry. Calls with nothing new
// return early, so repeated layouts do not restart the spring.
void StageWebcamBubble::place(const QRectF& stage, double zoom) {
    if (stage == m_stage && zoom == m_zoom)
        return;
    m_stage = stage;
    m_zoom = zoom;
    retarget(poseSpring);
    relayout();
}

WebcamPose StageWebcamBubble::pose() const { return m_pose.at(now()); }

// The pose is in fractions of the stage. On a stage at (100, 50) of 800 by 450, a rect at (0.75,
// 0.5) of 0.2 by 0.4 gives a frame at (700, 275) of 160 by 180.
QRectF StageWebcamBubble::frame() const {
    const Rect rect = pose().rect;
    return {m_stage.x() + rect.minX() * m_stage.width(), m_stage.y() + rect.minY() * m_stage.height(),
            rect.width() * m_stage.width(), rect.height() * m_stage.height()};
}

// A picture normally needs just a repaint; the layout runs again when the "No camera found" notice
// has to go.
void StageWebcamBubble::pictureArrived() {
    if (std::exchange(m_isCameraMissing, false))
        relayout();
    update();
}

void StageWebcamBubble::lookChanged() {
    runCamera();
    // The first look is where the bubble starts; later changes spring it in or out.
    m_presence.response = transitionSpring.response;
    m_presence.damping = transitionSpring.damping;
    m_presence.retarget(m_settings.value().recordsWebcam ? 1 : 0, now(), m_hasPresence);
    m_hasPresence = true;
    // moveEnded leaves its snap spring in m_pendingTiming before it writes the centre. It is used
    // for this one change and cleared, so that later changes spring as usual.
    retarget(m_pendingTiming.value_or(poseSpring));
    m_pendingTiming.reset();
    relayout();
}

// Without a stage there is nothing to measure against, and m_hasPose stays false. The first call
// with a real stage therefore puts the bubble in place at once instead of flying it in.
void StageWebcamBubble::retarget(SpringTiming timing) {
    if (m_stage.isEmpty())
        return;
    const WebcamBubble& bubble = m_settings.value().webcam;
    WebcamPose target;
    target.rect = WebcamBubbleGestures::drawnRect(bubble, m_zoom, stageSize());
    target.roundness = bubble.isVisible ? WebcamShapes::roundness(bubble.shape) : 0;
    target.opacity = bubble.isVisible ? 1 : 0;
    // While the pointer moves or resizes the bubble, it follows exactly.
    if (!m_hasPose || m_dragStart || m_resizeStart)
        m_pose.jump(target);
    else
        m_pose.animate(target, timing, now());
    m_hasPose = true;
}

void StageWebcamBubble::runCamera() {
    const Appearance& look = m_settings.value();
    // Before the window first shows, the camera starts so its picture is ready.
    const bool windowShows = !window()->testAttribute(Qt::WA_WState_ExplicitShowHide) || window()->isVisible();
    // This also runs for the look changes that a drag writes, so a running camera gets the same
    // device and mirroring again many times over.
    if (look.recordsWebcam && look.webcam.isVisible && windowShows && m_isAuthorized)
        WebcamPreviewLayer{look.webcamDeviceID, look.webcam.mirrors}.update(m_preview);
    else
        m_preview.stop();
}

// Allowing the camera tries it at once through runCamera. A failure comes back here as false by
// way of onCannotOpen.
void StageWebcamBubble::setAuthorized(bool authorized) {
    if (authorized == m_isAuthorized)
        return;
    m_isAuthorized = authorized;
    runCamera();
    relayout();
}

void StageWebcamBubble::requestCameraAccess() {
    if (cameraAccess() == CameraAccess::denied) {
        // The account may not open the camera: the guide says how to allow it and looks
        // once a second until it may. No settings page grants it here, so none is opened.
        QPointer<StageWebcamBubble> bubble = this;
        // The guide may answer long after the click, when the bubble has been destroyed; the
        // QPointer is null by then and the answer is dropped.
        PermissionGuide::shared().guide(SystemPermission::camera, [bubble] {
            if (bubble)
                bubble->setAuthorized(true);
        });
        return;
    }
    // Nothing to ask the system for: trying the camera again is the answer. If it still
    // does not open, the placeholder comes back.
    setAuthorized(true);
}

// The ring and the hit test both take their outline from here, at the same m_clock time that
// paintOnStage uses, so they follow a shape that changes with time.
WebcamBubbleShape StageWebcamBubble::bubbleShape(const WebcamPose& pose) const {
    return {m_settings.value().webcam.shape,
            pose.roundness,
            {pose.rect.midX(), pose.rect.midY()},
            m_clock.elapsed() / 1000.0};
}

// Safe to call at any time: it works everything out anew from the look, the springs and the
// pointer state. State must be changed before calling it, since it decides here whether the timer
// goes on.
void StageWebcamBubble::relayout() {
    const Appearance& look = m_settings.value();
    const WebcamPose drawn = pose();
    const QRectF bubbleFrame = frame();
    const double t = now();
    // A bubble coming back starts from nothing: it shows while its spring runs. Turned off
    // in the look, it stays until it has gone out.
    const bool present = look.recordsWebcam || m_presence.isMoving(t);
    const bool shows = present && ((!bubbleFrame.isEmpty() && drawn.opacity > 0) || m_pose.isMoving(t));
    if (shows) {
        // The widget reaches half a dot beyond the bubble on all sides, because the dot is centred
        // on a corner and would otherwise be clipped.
        const int margin = dotArea / 2;
        setGeometry(bubbleFrame.adjusted(-margin, -margin, margin, margin).toAlignedRect());
        // pos() has to be read after setGeometry, as the ring, the dot and the notices are placed
        // in the widget's new coordinates.
        const QRectF local = bubbleFrame.translated(-QPointF(pos()));
        m_ring->setGeometry(rect());
        m_ring->setShape(bubbleShape(drawn), local);
        m_ring->setRingVisible(isActive());
        m_dot->placeAt(dotCentre() - QPointF(pos()));
        m_dot->setDotVisible(isActive() || m_isHandleHovered);
        m_dot->raise();
        m_allowCamera->setVisible(!m_isAuthorized);
        // Centred in the bubble, at most as large as it.
        const auto centre = [&local](QWidget& notice) {
            const QSize size = notice.sizeHint().boundedTo(local.size().toSize());
            notice.setGeometry(
                QRect(QPoint(0, 0), size)
                    .translated((local.center() - QPointF(size.width() / 2.0, size.height() / 2.0)).toPoint()));
        };
        if (!m_isAuthorized)
            centre(*m_allowCamera);
        m_noCamera->setVisible(m_isAuthorized && m_isCameraMissing);
        // isVisibleTo rather than isVisible: the bubble itself may still be hidden here, as
        // setVisible comes further down, and the notice would then miss its place.
        if (m_noCamera->isVisibleTo(this))
            centre(*m_noCamera);
    }
    // Hiding runs hideEvent, which can come back here through endGesture or setHovering. Both
    // clear their state before they call relayout, so the nesting ends.
    setVisible(shows);
    // The settings belong to the bubble: they go with it.
    if (!(shows && look.webcam.isVisible) && m_settingsPopover)
        m_settingsPopover->close();
    const bool blurFading = m_blurChangedAt && t - *m_blurChangedAt < resizeFadeDuration.count();
    // WebcamShape::bubble changes with time even at rest, so with that shape the timer runs for as
    // long as the bubble shows. Other shapes let it stop once the springs and fades are done.
    const bool moves = m_pose.isMoving(t) || m_presence.isMoving(t) || blurFading ||
                       look.webcam.shape == WebcamShape::bubble || (hasPicture() && m_preview.displayOpacity() < 1);
    if (!(moves && shows))
        m_ticks.stop();
    else if (!m_ticks.isActive())
        m_ticks.start();
    update();
}

void StageWebcamBubble::tick() { relayout(); }

StageCameraPopover* StageWebcamBubble::settingsPopover() const {
    return m_settingsPopover.data();
}

bool StageWebcamBubble::showsSettings() const { return m_settingsPopover && m_settingsPopover->isVisible(); }

// A popover that is still open is shown again with the cameras it was made with. It is deleted on
// closing, so the next opening asks for the list anew.
void StageWebcamBubble::setShowsSettings(bool shows) {
    if (!shows) {
        if (m_settingsPopover)
            m_settingsPopover->close();
        return;
    }
    if (!isVisible() || !m_settings.value().webcam.isVisible)
        return;
    if (!m_settingsPopover) {
        m_settingsPopover = new StageCameraPopover(m_settings, cameras ? cameras() : std::vector<CameraDevice>{}, this);
        m_settingsPopover->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_settingsPopover->showBelow(this);
}

void StageWebcamBubble::openSettingsOnRequest(bool requested) {
    if (!requested)
        return;
    // The request is put back to false so that it can be made again. If that notifies this
    // observer, the call ends at the check above.
    m_settingsRequest = false;
    // A second request within the delay replaces the first, and the settings open once, counted
    // from the later one.
    m_settingsOpening.cancel();
    m_settingsOpening = m_main.postAfter(settingsRequestDelay, [this] { setShowsSettings(true); });
}

bool StageWebcamBubble::hasPicture() const {
    return m_preview.picture() != nullptr;
}

bool StageWebcamBubble::isActive() const { return m_isHovering || m_isHandleHovered || m_dragStart || m_resizeStart; }

// In the parent's coordinates. A bubble centred at (0.8, 0.3) has its dot at the bottom left;
// exactly 0.5 takes the left or the top. The dot changes corners as a drag crosses the stage's
// middle.
QPointF StageWebcamBubble::dotCentre() const {
    const QRectF bubbleFrame = frame();
    const Rect rect = pose().rect;
    // The corner that faces the stage's centre.
    return {rect.midX() < 0.5 ? bubbleFrame.right() : bubbleFrame.left(),
            rect.midY() < 0.5 ? bubbleFrame.bottom() : bubbleFrame.top()};
}

// Zero until the first resize. For a bubble of 200 by 120 the full radius is 6, so an eased
// progress of 0.25 gives 1.5 coming in and 4.5 going out.
double StageWebcamBubble::resizeBlurRadius() const {
    if (!m_blurChangedAt)
        return 0;
    const QRectF bubbleFrame = frame();
    const double full = kResizeBlur * std::min(bubbleFrame.width(), bubbleFrame.height());
    const double eased = TimingCurve::easeOut().progress((now() - *m_blurChangedAt) / resizeFadeDuration.count());
    return full * (m_blurComingIn ? eased : 1 - eased);
}

// At rest this gives the target itself, not a spring value near it, so that paintOnStage can
// compare with exactly 1 and skip the scaling.
double StageWebcamBubble::transitionProgress() const {
    return m_presence.isMoving(now()) ? m_presence.at(now()) : m_presence.to;
}

// Tested against the drawn outline, so the corners outside a round shape and the margin kept for
// the dot do not count.
bool StageWebcamBubble::isInBubble(QPointF local) const {
    // A bubble going out takes no more hits.
    if (m_presence.to == 0)
        return false;
    const QRectF bubbleFrame = frame().translated(-QPointF(pos()));
    return bubbleShape(pose()).path(bubbleFrame).contains(local);
}

void StageWebcamBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Moves the origin to the stage's top left corner. With the stage at (100, 50) and the widget
    // at (690, 265) the shift is (-590, -215), and a bubble 600 across and 225 down the stage
    // lands at (10, 10).
    painter.translate(m_stage.topLeft() - QPointF(pos()));
    paintOnStage(painter, m_stage.size());
}

// `stage` may differ from the size on screen: the pose is scaled by fractions, and the resize blur
// by the widths, so a radius of 6 on 800 points becomes 12 on 1600. Expects the painter's origin
// at the stage's top left.
void StageWebcamBubble::paintOnStage(QPainter& painter, QSizeF stage) const {
    if (m_stage.isEmpty() || stage.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance& look = m_settings.value();
    const WebcamPose drawn = pose();
    const QRectF bubbleFrame(drawn.rect.minX() * stage.width(), drawn.rect.minY() * stage.height(),
                             drawn.rect.width() * stage.width(), drawn.rect.height() * stage.height());
    WebcamBubble bubble = look.webcam;
    bubble.mirrors = m_preview.mirrors;
    const WebcamChrome chrome{bubble, std::min(bubbleFrame.width(), bubbleFrame.height())};
    const QSize stagePoints(int(std::lround(stage.width())), int(std::lround(stage.height())));
    const double time = m_clock.elapsed() / 1000.0;
    const double progress = transitionProgress();
    if (progress != 1) {
        const double scale = transitionScale + (1 - transitionScale) * progress;
        const QPointF middle = bubbleFrame.center();
        // A spring can overshoot its target, so the opacity is clamped while the scale may swing
        // past. It multiplies the painter's own opacity to keep what the caller set.
        painter.setOpacity(painter.opacity() * std::clamp(progress, 0.0, 1.0));
        painter.translate(middle);
        painter.scale(scale, scale);
        painter.translate(-middle);
    }
    if (!m_isAuthorized || !hasPicture()) {
        chrome.paint(painter, kPlaceholder, drawn, stagePoints, time);
        painter.restore();
        return;
    }
    QImage content = fadingIn(wrapFrameImage(m_preview.picture()), m_preview.displayOpacity());
    // The resize blur is measured on this stage; another stage takes it to its own size.
    if (const double blur = resizeBlurRadius() * stage.width() / m_stage.width(); blur > 0.05)
        content = blurredCover(content, bubbleFrame.size(), blur);
    chrome.paint(painter, content, drawn, stagePoints, time);
    painter.restore();
}

void StageWebcamBubble::mousePressEvent(QMouseEvent* event) {
    // An ignored press goes on to the parent, so what lies outside the outline still reaches the
    // stage.
    if (event->button() != Qt::LeftButton || !isInBubble(event->position())) {
        event->ignore();
        return;
    }
    // Global positions, because the widget moves under the pointer during a drag and local ones
    // would shift with it.
    m_pressGlobal = m_lastGlobal = event->globalPosition();
    m_lastTime = event->timestamp() / 1000.0;
    m_velocity = {};
    m_gesture = Gesture::pressed;
}

void StageWebcamBubble::mouseMoveEvent(QMouseEvent* event) {
    // The release went elsewhere (a grab taken by another window, the pointer let go
    // while the window lost the focus): the gesture ended there, where the bubble rests.
    if (m_gesture != Gesture::none && !(event->buttons() & Qt::LeftButton)) {
        endGesture();
        return;
    }
    if (m_gesture == Gesture::none) {
        setHovering(isInBubble(event->position()));
        return;
    }
    const QPointF global = event->globalPosition();
    const double time = event->timestamp() / 1000.0;
    // Two events with the same timestamp would divide by zero; the last speed is kept then.
    if (time > m_lastTime)
        m_velocity = (global - m_lastGlobal) / (time - m_lastTime);
    m_lastGlobal = global;
    m_lastTime = time;
    const QPointF translation = global - m_pressGlobal;
    // The translation counts from the press, so once past the threshold the bubble also catches up
    // on the distance already gone.
    if (m_gesture == Gesture::pressed) {
        if (std::hypot(translation.x(), translation.y()) < kMoveThreshold)
            return;
        m_gesture = Gesture::moving;
    }
    moveChanged(translation);
}

void StageWebcamBubble::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Gesture gesture = std::exchange(m_gesture, Gesture::none);
    // A pointer that rested before letting go throws nothing.
    if (event->timestamp() / 1000.0 - m_lastTime > 0.1)
        m_velocity = {};
    if (gesture == Gesture::pressed)
        setShowsSettings(true);
    else if (gesture == Gesture::moving)
        moveEnded(m_velocity * kPredictionSeconds);
    // Hover is not followed during a gesture, and the pointer may have ended outside the bubble,
    // so it is settled here.
    setHovering(isInBubble(event->position()));
}

void StageWebcamBubble::moveChanged(QPointF translation) {
    const WebcamBubble& bubble = m_settings.value().webcam;
    // The centre is kept from the first step, and later steps add the whole translation to it, so
    // errors do not add up. While m_dragStart is set, retarget follows without a spring.
    if (!m_dragStart) {
        const Rect rect = bubble.rectIn(1, WebcamBubbleGestures::stageAspect(stageSize()));
        m_dragStart = Point{rect.midX(), rect.midY()};
    }
    writeCenter(WebcamBubbleGestures::movedCenter(bubble, *m_dragStart, toPoint(translation), stageSize()));
}

void StageWebcamBubble::moveEnded(QPointF predictedTravel) {
    // Cleared before the centre is written, or retarget would jump to the resting place instead of
    // springing there.
    m_dragStart.reset();
    const WebcamBubble& bubble = m_settings.value().webcam;
    const Point target =
        WebcamBubbleGestures::releasedCenter(bubble, toPoint(predictedTravel * kThrowFactor), stageSize());
    // With the centre unchanged nothing is written, so the snap spring is not left behind for some
    // later change. The relayout below still puts away the ring and the dot.
    if (target != bubble.center) {
        m_pendingTiming = snapSpring;
        writeCenter(target);
    }
    relayout();
}

void StageWebcamBubble::resizeChanged(QPointF translation) {
    const WebcamBubble& bubble = m_settings.value().webcam;
    // Size, stretch, drawn width and middle are taken once, at the first step; the dot's
    // translation is measured against them throughout the resize.
    if (!m_resizeStart) {
        m_resizeStart = WebcamBubbleGestures::ResizeStart{bubble.size, bubble.stretch, frame().width()};
        const Rect rect = pose().rect;
        m_resizeMiddle = {rect.midX(), rect.midY()};
        m_blurChangedAt = now();
        m_blurComingIn = true;
    }
    // Both values are worked out before the first update, so the look it writes does not affect
    // the second.
    const WebcamBubbleGestures::Resized resized = WebcamBubbleGestures::resized(
        bubble.shape, *m_resizeStart, m_resizeMiddle, toPoint(translation), m_stage.height());
    m_settings.update([resized](Appearance& look) { look.webcam.size = resized.size; });
    m_settings.update([resized](Appearance& look) { look.webcam.stretch = resized.stretch; });
}

void StageWebcamBubble::resizeEnded() {
    // The dot may report an end without a drag step before it; there is no blur to take back then.
    if (!m_resizeStart)
        return;
    m_resizeStart.reset();
    m_blurChangedAt = now();
    m_blurComingIn = false;
    // Starts the timer again if it had stopped, which the blur needs to fade out.
    relayout();
}

// Unlike a release this neither throws the bubble nor opens the settings: it stays at the last
// centre written. A resize is left alone, as the dot reports its own end.
void StageWebcamBubble::endGesture() {
    m_gesture = Gesture::none;
    if (!m_dragStart)
        return;
    m_dragStart.reset();
    relayout();
}

bool StageWebcamBubble::event(QEvent* event) {
    // A release that never comes: the window lost the pointer's grab or its focus.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        endGesture();
    return QWidget::event(event);
}

void StageWebcamBubble::setHovering(bool hovering) {
    if (hovering == m_isHovering)
        return;
    m_isHovering = hovering;
    relayout();
    if (onHover)
        onHover(hovering);
}

void StageWebcamBubble::leaveEvent(QEvent* event) {
    // Onto the dot is still over the bubble's corner; the dot tells its own hover.
    setHovering(false);
    QWidget::leaveEvent(event);
}

void StageWebcamBubble::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    runCamera();
}

void StageWebcamBubble::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // No release reaches a hidden widget, so the gesture and the hover end here.
    endGesture();
    setHovering(false);
    // Hiding the bubble alone does not stop the camera: runCamera goes by the look, the permission
    // and whether the window shows.
    runCamera();
}

// The pose is not touched here; it follows through the settings' observer, the same way as a
// change made elsewhere.
void StageWebcamBubble::writeCenter(Point center) {
    m_settings.update([center](Appearance& look) { look.webcam.center = center; });
}

}  // namespace mirovan
