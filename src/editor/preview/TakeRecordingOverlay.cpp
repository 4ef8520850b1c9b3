/*
 * Paints the state of a camera take over the preview and turns pointer drags on its bubble into
 * moves and resizes of the take. Changes in the take's state, its bubble or the edits lead to
 * refresh, which sets visibility, redraw timer, mouse transparency and mask together. Geometry is
 * not stored: bubbleRect is worked out anew from the model for painting, hit testing and the mask,
 * so these agree. A gesture lives in m_pointer from press to release, and its results go to the
 * model, whose signals bring the new bubble back here.
 */
#include "editor/preview/TakeRecordingOverlay.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "editor/model/EditorModel.h"
#include "editor/timeline/ObserveModel.h"
#include "media/project/SegmentDecoder.h"
#include "media/scene/paint/WebcamBubbleShape.h"
#include "model/project/recording/Date.h"
#include "model/project/webcam/WebcamShape.h"
#include "ui/ResizeDot.h"

namespace mirovan {

namespace {

const QColor kRed(255, 59, 48);
const QString kBadgeText = QStringLiteral("\u25cf REC");

QFont badgeFont() {
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

}  // namespace

TakeRecordingOverlay::TakeRecordingOverlay(EditorModel& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setMouseTracking(true);
    m_observers.push_back(observeModel(editor.takes().takeState(), [this](const TakeState&) { refresh(); }));
    m_observers.push_back(observeModel(editor.takes().takeBubble(), [this](const auto&) { refresh(); }));
    m_observers.push_back(observeModel(editor.editsRevision(), [this](int) { refresh(); }));
    // The observers report later changes; this call sets up the state the widget starts in.
    refresh();
}

// The take's own bubble wins; while it has none, the webcam bubble of the project's edits stands
// in.
WebcamBubble TakeRecordingOverlay::bubble() const {
    return m_editor.takes().takeBubble().get().value_or(m_editor.edits().webcam);
}

bool TakeRecordingOverlay::isRecording() const {
    return m_editor.takes().takeState().get().phase == TakeState::Phase::recording;
}

QRectF TakeRecordingOverlay::bubbleRect() const {
    if (m_editor.takes().takeState().get().phase == TakeState::Phase::idle)
        return {};
    const WebcamBubble shown = bubble();
    if (!shown.isVisible)
        return {};
    // A canvas width of 1 makes the rectangle a set of fractions, scaled here to the widget: a
    // minX of 0.7 on a width of 400 gives 280.
    const Rect r = shown.rectIn(1, m_editor.webcamCues().bubbleCanvasAspect());
    return {r.minX() * width(), r.minY() * height(), r.width() * width(), r.height() * height()};
}

QRectF TakeRecordingOverlay::dotRect() const {
    const QRectF drawn = bubbleRect();
    // resizeStart counts as well as hovering, so the dot stays while a resize is under way even if
    // the pointer has strayed off the bubble.
    if (drawn.isEmpty() || !isRecording() || !(m_pointer.isHovering || m_pointer.resizeStart))
        return {};
    return BubbleGestures::dotRect(drawn, size());
}

QRectF TakeRecordingOverlay::badgeRect() const {
    const QFontMetricsF metrics(badgeFont());
    return {10, 10, metrics.horizontalAdvance(kBadgeText) + 16, metrics.height() + 8};
}

void TakeRecordingOverlay::refresh() {
    const bool active = m_editor.takes().takeState().get().phase != TakeState::Phase::idle;
    setVisible(active);
    // The camera's pictures arrive on its own thread; the bubble shows the newest one
    // at about the camera's rate. The `bubble` shape's outline moves with time, so it is
    // redrawn on every display frame, from the countdown on.
    const bool moves = active && bubble().isVisible && bubble().shape == WebcamShape::bubble;
    // The moving outline wins over the camera rate: a visible `bubble` shape gives 16 ms in
    // countdown and recording alike, another shape gives 33 ms while recording and 0 in the
    // countdown, which stops the timer.
    const int interval = moves ? 16 : isRecording() ? 33 : 0;
    if (interval == 0) {
        m_frames.stop();
    } else if (!m_frames.isActive() || interval != m_frameInterval) {
        // Started only when stopped or when the interval differs. refresh also runs on each bubble
        // change during a drag, and a restart there would keep putting off the next tick.
        m_frames.start(interval, this);
    }
    m_frameInterval = interval;
    if (!active)
        return;
    // Only a recording bubble (and its dot) takes the pointer; the rest passes through.
    // The mask also bounds the drawing, so it keeps the badge.
    const QRectF bubble = bubbleRect();
    // Set in the countdown too, so that clicks reach what lies below the overlay until recording
    // starts.
    setAttribute(Qt::WA_TransparentForMouseEvents, !isRecording() || bubble.isEmpty());
    if (isRecording() && !bubble.isEmpty()) {
        QRegion region(bubble.adjusted(-11, -11, 11, 11).toAlignedRect());
        region += badgeRect().toAlignedRect();
        setMask(region);
    } else {
        // The countdown circle is drawn in the middle of the widget, outside the recording mask,
        // so a mask left from an earlier take has to go.
        clearMask();
    }
    setToolTip(isRecording()
                   ? QStringLiteral("Drag or throw your camera while recording. The take remembers where it goes.")
                   : QString());
    update();
}

void TakeRecordingOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}

void TakeRecordingOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TakeState state = m_editor.takes().takeState().get();
    const QRectF drawn = bubbleRect();
    if (!drawn.isEmpty()) {
        const WebcamBubble shown = bubble();
        // The bubble's centre as fractions of the widget; max(1, ...) keeps a widget of zero width
        // or height from dividing by zero.
        const QPointF placement(drawn.center().x() / std::max(1, width()), drawn.center().y() / std::max(1, height()));
        const QPainterPath outline = WebcamBubbleShape{shown.shape,
                                                       WebcamShapes::roundness(shown.shape),
                                                       {placement.x(), placement.y()},
                                                       Date::now().secondsSinceReferenceDate}
                                         .path(drawn.adjusted(1, 1, -1, -1));
        // The live camera fills the bubble once its first picture is in; dark until then.
        const QImage picture = wrapFrameImage(m_editor.takes().takePicture());
        if (!picture.isNull()) {
            // Clip, mirroring and smoothing hold for the picture alone; restore() drops them
            // before the outline and the dot are drawn.
            painter.save();
            painter.setClipPath(outline);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            if (shown.mirrors) {
                // Mirrors about the bubble's vertical centre line, x becoming 2c - x: with the
                // centre at 100, a point at 90 lands at 110.
                painter.translate(drawn.center().x(), 0);
                painter.scale(-1, 1);
                painter.translate(-drawn.center().x(), 0);
            }
            // The larger ratio makes the picture cover the bubble. A 640 x 480 picture in a 120 x
            // 120 bubble scales by max(0.1875, 0.25) = 0.25 to 160 x 120, and the clip cuts 20 off
            // each side.
            const double scale = std::max(drawn.width() / picture.width(), drawn.height() / picture.height());
            const QSizeF size(picture.width() * scale, picture.height() * scale);
            painter.drawImage(QRectF(drawn.center() - QPointF(size.width() / 2, size.height() / 2), size), picture);
            painter.restore();
        }
        painter.setPen(QPen(kRed, 2));
        painter.setBrush(picture.isNull() ? QBrush(QColor(0, 0, 0, 90)) : QBrush(Qt::NoBrush));
        painter.drawPath(outline);
        if (const QRectF dot = dotRect(); !dot.isEmpty())
            ResizeDot::paint(painter, dot.center(), palette().color(QPalette::Highlight));
    }
    if (state.phase == TakeState::Phase::countingDown) {
        const QRectF circle(width() / 2.0 - 55, height() / 2.0 - 55, 110, 110);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(0.45 * 255)));
        painter.drawEllipse(circle);
        QFont font = painter.font();
        font.setPixelSize(64);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, QString::number(state.count));
    } else if (state.phase == TakeState::Phase::recording) {
        painter.setFont(badgeFont());
        const QRectF badge = badgeRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRed);
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, kBadgeText);
    }
}

void TakeRecordingOverlay::timerEvent(QTimerEvent* event) {
    // Repaints just the bubble with a small margin, since the badge and the digits do not change
    // between ticks.
    if (event->timerId() == m_frames.timerId())
        update(bubbleRect().adjusted(-2, -2, 2, 2).toAlignedRect());
    QWidget::timerEvent(event);
}

void TakeRecordingOverlay::mousePressEvent(QMouseEvent* event) {
    // An ignored press goes on to the parent widget, which Qt would otherwise not offer it to.
    if (!isRecording() ||
        !m_pointer.begin(event->position(), event->button() == Qt::LeftButton, bubbleRect(), dotRect()))
        event->ignore();
}

void TakeRecordingOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pointer.press) {
        if (m_pointer.hover(event->position(), bubbleRect(), dotRect()))
            update();
        return;
    }
    // The take's bubble can be gone in mid-gesture, so it is looked up on each move instead of
    // being kept from the press.
    const auto& live = m_editor.takes().takeBubble().get();
    if (!live)
        return;
    // Measured from the press, not from the last event. The start values are therefore frozen once
    // and each move is computed from them afresh, so rounding does not add up.
    const QPointF moved = event->position() - *m_pointer.press;
    m_pointer.velocity.add({event->position().x(), event->position().y()});
    if (m_pointer.pressOnDot) {
        if (!m_pointer.resizeStart) {
            // A resize begins after 1 point, a drag below after 3, so a slightly shaky click
            // changes nothing: a move of (2, 2) is about 2.8 long and starts no drag.
            if (std::hypot(moved.x(), moved.y()) < 1)
                return;
            m_pointer.resizeStart = WebcamBubbleGestures::ResizeStart{live->size, live->stretch, bubbleRect().width()};
        }
        const QRectF drawn = bubbleRect();
        const Point middle{drawn.center().x() / std::max(1, width()), drawn.center().y() / std::max(1, height())};
        const auto next = WebcamBubbleGestures::resized(live->shape, *m_pointer.resizeStart, middle,
                                                        {moved.x(), moved.y()}, height());
        m_editor.takes().resizeTakeBubble(next.size, next.stretch, false);
        return;
    }
    if (!m_pointer.dragStart) {
        if (std::hypot(moved.x(), moved.y()) < 3)
            return;
        // The drag starts from the centre of the rectangle rectIn returns, the same one bubbleRect
        // draws, and not from the stored center.
        const Rect kept = live->rectIn(1, m_editor.webcamCues().bubbleCanvasAspect());
        m_pointer.dragStart = Point{kept.midX(), kept.midY()};
    }
    m_editor.takes().moveTakeBubble(
        WebcamBubbleGestures::movedCenter(*live, *m_pointer.dragStart, {moved.x(), moved.y()}, canvas()), false);
}

void TakeRecordingOverlay::mouseReleaseEvent(QMouseEvent*) {
    // Read before end() closes the gesture. The velocity is read after it, so end() has to leave
    // the velocity samples in place.
    const bool moved = m_pointer.dragStart.has_value();
    m_pointer.end();
    const auto& live = m_editor.takes().takeBubble().get();
    if (!moved || !live)
        return;
    const Point landing = BubbleGestures::thrownBubbleCenter(*live, m_pointer.velocity.velocity(), canvas());
    // A throw that lands on the present centre adds no further move. Moves during the drag pass
    // false, this closing one passes true; a resize needs no closing call.
    if (!(landing == live->center))
        m_editor.takes().moveTakeBubble(landing, true);
}

}  // namespace mirovan
