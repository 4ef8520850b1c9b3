/*
 * Lets the user select, move and resize the webcam bubble shown at the playhead. Edits, playhead,
 * playback, selection and still preview changes lead to refresh, which hides the widget when
 * bubbleRect gives none and otherwise masks it to the bubble and dot. Pointer events run through
 * m_pointer: a press opens a gesture, moves past a small threshold make it a drag or a resize, and
 * the release decides between throw and click. Model changes go through webcamCues() and edit().
 */
#include "editor/preview/WebcamOverlay.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "editor/model/EditorModel.h"
#include "editor/timeline/ObserveModel.h"
#include "ui/ResizeDot.h"
#include "ui/WebcamSelectionRing.h"

namespace mirovan {

WebcamOverlay::WebcamOverlay(EditorModel& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setMouseTracking(true);
    setToolTip(QStringLiteral("Drag to move the camera. Pull the dot to resize."));
    m_observers.push_back(observeModel(editor.editsRevision(), [this](int) { refresh(); }));
    m_observers.push_back(observeModel(editor.playhead(), [this](double) { refresh(); }));
    m_observers.push_back(observeModel(editor.playback().isPlaying(), [this](bool) { refresh(); }));
    m_observers.push_back(observeModel(editor.selection(), [this](const auto&) { refresh(); }));
    m_observers.push_back(editor.stillPreview().previewChanged().connect([this] { refresh(); }));
}

std::optional<QRectF> WebcamOverlay::bubbleRect() const {
    if (m_editor.playback().isPlaying().get())
        return std::nullopt;
    // An opacity of exactly 0.5 and a width of exactly 0.95 already count as not editable. The
    // pose is in fractions of the canvas: a width of 0.3 on an 800 wide widget gives 240.
    const auto pose = m_editor.webcamCues().webcamPoseAtPlayhead();
    // A fading bubble and a camera filling the canvas are not edited here.
    if (!pose || !(pose->opacity > 0.5) || pose->rect.width() >= 0.95)
        return std::nullopt;
    return QRectF(pose->rect.minX() * width(), pose->rect.minY() * height(), pose->rect.width() * width(),
                  pose->rect.height() * height());
}

QRectF WebcamOverlay::dotRect() const {
    const auto bubble = bubbleRect();
    return bubble ? BubbleGestures::dotRect(*bubble, size()) : QRectF();
}

bool WebcamOverlay::showsRing() const {
    const auto& selection = m_editor.selection().get();
    // dragStart and resizeStart keep the ring during a gesture, even when the pointer is no longer
    // over the bubble.
    return bubbleRect() && (m_pointer.isHovering || m_pointer.dragStart || m_pointer.resizeStart ||
                            (selection && selection->kind == EditorSelection::Kind::webcam));
}

void WebcamOverlay::refresh() {
    const auto bubble = bubbleRect();
    setVisible(bubble.has_value());
    if (!bubble)
        return;
    // Only the bubble, its ring and its dot take the pointer.
    QRegion region(bubble->adjusted(-6, -6, 6, 6).toAlignedRect());
    region += dotRect().toAlignedRect();
    setMask(region);
    update();
}

void WebcamOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}

void WebcamOverlay::paintEvent(QPaintEvent*) {
    const auto bubble = bubbleRect();
    if (!bubble || !showsRing())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    const auto pose = m_editor.webcamCues().webcamPoseAtPlayhead();
    // The last argument, which TakeRecordingOverlay fills with the running clock, is fixed at 0
    // here, so the ring's outline does not move with time. The fallbacks keep the code from
    // reading an empty pose.
    const WebcamBubbleShape shape{m_editor.webcamCues().webcamBubbleAtPlayhead().shape, pose ? pose->roundness : 0.5,
                                  pose ? Point{pose->rect.midX(), pose->rect.midY()} : Point{0.5, 0.5}, 0};
    WebcamSelectionRing::paint(painter, shape, *bubble, accent);
    ResizeDot::paint(painter, dotRect().center(), accent);
}

void WebcamOverlay::mousePressEvent(QMouseEvent* event) {
    const auto bubble = bubbleRect();
    // With no editable bubble, or when the pointer state declines the press, the event is passed
    // on to the parent.
    if (!bubble || !m_pointer.begin(event->position(), event->button() == Qt::LeftButton, *bubble, dotRect()))
        event->ignore();
}

void WebcamOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pointer.press) {
        if (const auto bubble = bubbleRect(); bubble && m_pointer.hover(event->position(), *bubble, dotRect()))
            update();
        return;
    }
    const QPointF moved = event->position() - *m_pointer.press;
    m_pointer.velocity.add({event->position().x(), event->position().y()});
    if (m_pointer.pressOnDot) {
        // Once resizeStart is set the threshold no longer applies, so pulling the dot back to
        // where it was pressed still restores the starting size.
        if (m_pointer.resizeStart || std::hypot(moved.x(), moved.y()) >= 1)
            resizeTo(moved);
        return;
    }
    // Below 3 points the gesture stays a click, which mouseReleaseEvent turns into a selection.
    if (!m_pointer.dragStart && std::hypot(moved.x(), moved.y()) < 3)
        return;
    const WebcamBubble bubble = m_editor.webcamCues().webcamBubbleAtPlayhead();
    if (!m_pointer.dragStart) {
        const Rect kept = bubble.rectIn(1, m_editor.webcamCues().bubbleCanvasAspect());
        // Kept for the whole drag, because `moved` is the total distance from the press; taking a
        // new start on each move would count the distance twice.
        m_pointer.dragStart = Point{kept.midX(), kept.midY()};
        m_editor.setSelection(EditorSelection::webcam());
    }
    m_editor.webcamCues().moveWebcamBubble(
        WebcamBubbleGestures::movedCenter(bubble, *m_pointer.dragStart, {moved.x(), moved.y()}, canvas()));
}

// Takes the total pull since the press, not a step. The first call freezes size, stretch and drawn
// width, and later calls compute from these.
void WebcamOverlay::resizeTo(QPointF translation) {
    const auto drawn = bubbleRect();
    if (!drawn)
        return;
    const WebcamBubble bubble = m_editor.webcamCues().webcamBubbleAtPlayhead();
    if (!m_pointer.resizeStart) {
        m_pointer.resizeStart = WebcamBubbleGestures::ResizeStart{bubble.size, bubble.stretch, drawn->width()};
        m_editor.setSelection(EditorSelection::webcam());
    }
    const Point middle{drawn->center().x() / std::max(1, width()), drawn->center().y() / std::max(1, height())};
    const auto next = WebcamBubbleGestures::resized(bubble.shape, *m_pointer.resizeStart, middle,
                                                    {translation.x(), translation.y()}, height());
    EditorModel& editor = m_editor;
    // The function captures `next` and other locals by reference, so it has to run before resizeTo
    // returns.
    editor.edit("webcam-size", [&](ProjectEdits& edits) {
        const double t = editor.playhead().get();
        const WebcamBubble current = editor.webcamCues().webcamBubbleAtPlayhead();
        // Leaves the edits untouched when the pull does not change the size, as with a pointer
        // that moves without effect.
        if (next.size == current.size && next.stretch == current.stretch)
            return;
        WebcamBubble wanted = current;
        wanted.size = next.size;
        wanted.stretch = next.stretch;
        // The change is placed by both the source time and the timeline time of the playhead.
        moveWebcam(edits, wanted, editor.timeline().sourceTime(t), t);
    });
}

void WebcamOverlay::mouseReleaseEvent(QMouseEvent*) {
    if (!m_pointer.press)
        return;
    const bool moved = m_pointer.dragStart.has_value();
    const bool resized = m_pointer.resizeStart.has_value();
    m_pointer.end();
    if (moved) {
        const WebcamBubble bubble = m_editor.webcamCues().webcamBubbleAtPlayhead();
        // The throw starts from the bubble as the last move left it. The velocity is read after
        // end(), so end() must not clear it.
        m_editor.webcamCues().moveWebcamBubble(
            BubbleGestures::thrownBubbleCenter(bubble, m_pointer.velocity.velocity(), canvas()));
    } else if (!resized) {
        // Neither moved nor resized means a click, on the dot as well; drags and resizes selected
        // the webcam when they began.
        m_editor.setSelection(EditorSelection::webcam());
    }
    update();
}

void WebcamOverlay::leaveEvent(QEvent*) {
    // Once the pointer is outside the widget no move event arrives to end the hover, so it is
    // cleared here.
    m_pointer.isHovering = false;
    update();
}

}  // namespace mirovan
