#include "stage/window/StageWebcamBubble.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>
#include <utility>

#include "media/project/SegmentDecoder.h"
#include "media/scene/paint/WebcamBubblePainter.h"
#include "model/look/AppearanceSettings.h"
#include "stage/window/StageCameraPopover.h"

namespace mirovan {
namespace {

constexpr double kMoveThreshold = 3;
// A release is taken to travel on for a quarter second at the pointer's speed; the throw
// is four times that distance.
constexpr double kThrowSeconds = 4 * 0.25;

Point toPoint(QPointF p) { return {p.x(), p.y()}; }

const QColor kPlaceholder(0, 0, 0, 153);

QImage placeholder() {
    QImage dark(2, 2, QImage::Format_ARGB32_Premultiplied);
    dark.fill(kPlaceholder);
    return dark;
}

// The camera's first picture coming in over the dark placeholder.
QImage fadingIn(const QImage& picture, double opacity) {
    if (opacity >= 1)
        return picture;
    QImage mixed(picture.size(), QImage::Format_ARGB32_Premultiplied);
    mixed.fill(kPlaceholder);
    QPainter painter(&mixed);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, picture);
    return mixed;
}

}  // namespace

StageWebcamBubble::StageWebcamBubble(AppearanceSettings& settings, MakeCamera makeCamera, MainExecutor& main,
                                     QWidget* parent)
    : QWidget(parent), m_settings(settings), m_preview(std::move(makeCamera), main, [this] { pictureArrived(); }) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setToolTip(QStringLiteral("Drag to place your camera, pull the dot to resize, click for settings."));
    m_clock.start();
    m_lookWatch = m_settings.observe([this](const Appearance&) { lookChanged(); });
    lookChanged();
}

StageWebcamBubble::~StageWebcamBubble() = default;

void StageWebcamBubble::place(const QRectF& stage, double zoom) {
    if (stage == m_stage && zoom == m_zoom)
        return;
    m_stage = stage;
    m_zoom = zoom;
    relayout();
}

void StageWebcamBubble::pictureArrived() {
    update();
    // The first picture's fade ends drawn even if no other picture follows.
    if (m_preview.pictureOpacity() == 0)
        QTimer::singleShot(std::chrono::milliseconds(260), this, [this] { update(); });
}

void StageWebcamBubble::lookChanged() {
    runCamera();
    relayout();
}

void StageWebcamBubble::runCamera() {
    const Appearance& look = m_settings.value();
    // Before the window first shows, the camera starts so its picture is ready.
    const bool windowShows = !window()->testAttribute(Qt::WA_WState_ExplicitShowHide) || window()->isVisible();
    m_preview.run(look.recordsWebcam && look.webcam.isVisible && windowShows, look.webcamDeviceID);
}

void StageWebcamBubble::relayout() {
    const Appearance& look = m_settings.value();
    const Rect rect = WebcamBubbleGestures::drawnRect(look.webcam, m_zoom, stageSize());
    m_frame = QRectF(m_stage.x() + rect.minX() * m_stage.width(), m_stage.y() + rect.minY() * m_stage.height(),
                     rect.width() * m_stage.width(), rect.height() * m_stage.height());
    const bool shows = look.recordsWebcam && !m_frame.isEmpty();
    if (shows) {
        const int margin = dotArea / 2;
        setGeometry(m_frame.adjusted(-margin, -margin, margin, margin).toAlignedRect());
    }
    setVisible(shows);
    // The settings belong to the bubble: they go with it.
    if (!shows && m_settingsPopover)
        m_settingsPopover->close();
    update();
}

StageCameraPopover* StageWebcamBubble::settingsPopover() const {
    return m_settingsPopover.data();
}

void StageWebcamBubble::showSettings() {
    if (!isVisible())
        return;
    if (!m_settingsPopover) {
        m_settingsPopover = new StageCameraPopover(m_settings, cameras ? cameras() : std::vector<CameraDevice>{}, this);
        m_settingsPopover->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_settingsPopover->showBelow(this);
}

bool StageWebcamBubble::hasPicture() const {
    return m_preview.picture() != nullptr;
}

bool StageWebcamBubble::isActive() const {
    return m_isHovering || m_gesture == Gesture::moving || m_gesture == Gesture::resizing;
}

QPointF StageWebcamBubble::dotCentre() const {
    const QPointF middle((m_frame.center().x() - m_stage.x()) / std::max(1.0, m_stage.width()),
                         (m_frame.center().y() - m_stage.y()) / std::max(1.0, m_stage.height()));
    // The corner that faces the stage's centre.
    return {middle.x() < 0.5 ? m_frame.right() : m_frame.left(), middle.y() < 0.5 ? m_frame.bottom() : m_frame.top()};
}

void StageWebcamBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance& look = m_settings.value();
    const QPointF origin = m_stage.topLeft() - QPointF(pos());
    WebcamPose pose;
    pose.rect = WebcamBubbleGestures::drawnRect(look.webcam, m_zoom, stageSize());
    pose.roundness = WebcamShapes::roundness(look.webcam.shape);
    const double time = m_clock.elapsed() / 1000.0;
    painter.save();
    painter.translate(origin);
    const QImage picture =
        hasPicture() ? fadingIn(wrapFrameImage(m_preview.picture()), m_preview.pictureOpacity()) : placeholder();
    paintWebcamBubble(painter, picture, pose, look.webcam,
                      QSize(int(std::lround(m_stage.width())), int(std::lround(m_stage.height()))), time,
                      WebcamShadows::onScreen());
    painter.restore();

    if (!isActive())
        return;
    const QRectF frame = m_frame.translated(-QPointF(pos()));
    const QColor accent = palette().color(QPalette::Highlight);
    // The ring runs just outside the bubble's edge.
    const QRectF ring = frame.adjusted(-ringGap, -ringGap, ringGap, ringGap);
    const double radius = std::min(ring.width(), ring.height()) * pose.roundness;
    QPen dashed(accent, 1.5);
    dashed.setDashPattern({5 / 1.5, 4 / 1.5});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, radius, radius);
    const QPointF dot = dotCentre() - QPointF(pos());
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(accent);
    painter.drawEllipse(dot, 6, 6);
}

void StageWebcamBubble::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF inParent = event->position() + QPointF(pos());
    const QPointF dot = dotCentre();
    m_pressGlobal = m_lastGlobal = event->globalPosition();
    m_lastTime = event->timestamp() / 1000.0;
    m_velocity = {};
    const WebcamBubble& bubble = m_settings.value().webcam;
    if (std::abs(inParent.x() - dot.x()) <= dotArea / 2.0 && std::abs(inParent.y() - dot.y()) <= dotArea / 2.0) {
        m_gesture = Gesture::resizing;
        m_resizeStart = {bubble.size, bubble.stretch, m_frame.width()};
        m_resizeMiddle = {(m_frame.center().x() - m_stage.x()) / std::max(1.0, m_stage.width()),
                          (m_frame.center().y() - m_stage.y()) / std::max(1.0, m_stage.height())};
        setCursor(Qt::CrossCursor);
        update();
        return;
    }
    if (!m_frame.contains(inParent)) {
        event->ignore();
        return;
    }
    m_gesture = Gesture::pressed;
}

void StageWebcamBubble::mouseMoveEvent(QMouseEvent* event) {
    // The release went elsewhere (a grab taken by another window, the pointer let go
    // while the window lost the focus): the gesture ended there, where the bubble rests.
    if (m_gesture != Gesture::none && !(event->buttons() & Qt::LeftButton)) {
        endGesture();
        return;
    }
    const QPointF global = event->globalPosition();
    const double now = event->timestamp() / 1000.0;
    if (now > m_lastTime)
        m_velocity = (global - m_lastGlobal) / (now - m_lastTime);
    m_lastGlobal = global;
    m_lastTime = now;
    const QPointF translation = global - m_pressGlobal;
    const WebcamBubble& bubble = m_settings.value().webcam;
    switch (m_gesture) {
    case Gesture::none: return;
    case Gesture::pressed: {
        if (std::hypot(translation.x(), translation.y()) < kMoveThreshold)
            return;
        const Rect rect = bubble.rectIn(1, WebcamBubbleGestures::stageAspect(stageSize()));
        m_dragStart = {rect.midX(), rect.midY()};
        m_gesture = Gesture::moving;
        [[fallthrough]];
    }
    case Gesture::moving:
        writeCenter(WebcamBubbleGestures::movedCenter(bubble, m_dragStart, toPoint(translation), stageSize()));
        return;
    case Gesture::resizing:
        writeSize(WebcamBubbleGestures::resized(bubble.shape, m_resizeStart, m_resizeMiddle, toPoint(translation),
                                                m_stage.height()));
        return;
    }
}

void StageWebcamBubble::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Gesture gesture = std::exchange(m_gesture, Gesture::none);
    unsetCursor();
    // A pointer that rested before letting go throws nothing.
    if (event->timestamp() / 1000.0 - m_lastTime > 0.1)
        m_velocity = {};
    if (gesture == Gesture::pressed) {
        showSettings();
    } else if (gesture == Gesture::moving) {
        const WebcamBubble& bubble = m_settings.value().webcam;
        const Point target =
            WebcamBubbleGestures::releasedCenter(bubble, toPoint(m_velocity * kThrowSeconds), stageSize());
        if (target != bubble.center)
            writeCenter(target);
    }
    update();
}

void StageWebcamBubble::endGesture() {
    if (m_gesture == Gesture::none)
        return;
    m_gesture = Gesture::none;
    unsetCursor();
    update();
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
    update();
    if (onHover)
        onHover(hovering);
}

void StageWebcamBubble::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void StageWebcamBubble::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

void StageWebcamBubble::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    runCamera();
}

void StageWebcamBubble::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endGesture();
    setHovering(false);
    runCamera();
}

void StageWebcamBubble::writeCenter(Point center) {
    m_settings.update([center](Appearance& look) { look.webcam.center = center; });
}

void StageWebcamBubble::writeSize(WebcamBubbleGestures::Resized size) {
    m_settings.update([size](Appearance& look) { look.webcam.size = size.size; });
    m_settings.update([size](Appearance& look) { look.webcam.stretch = size.stretch; });
}

}  // namespace mirovan
