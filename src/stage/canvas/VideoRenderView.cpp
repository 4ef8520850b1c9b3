/*
 * Paints the newest video frame and turns mouse and wheel events into callbacks in video pixels.
 * Frames arrive through a small renderer object that forwards to enqueue, which stores one frame
 * and asks for a repaint. A press that hits the picture sets m_lastTouchPoint, which marks the
 * touch as open: moves and releases do nothing without it, and a release, hiding or destruction
 * clears it and reports "up". m_pinch is set for the same span if the press began a pinch. Blur
 * runs apart from this, on a timer that steps an animator.
 */
#include "stage/canvas/VideoRenderView.h"

#include <QGraphicsBlurEffect>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <utility>

namespace mirovan {

namespace {

// Lets the hub hold something other than the widget itself. It refers to the view without owning
// it, so it must not be called once the view is destroyed.
class ViewRenderer : public VideoFrameRenderer {
public:
    explicit ViewRenderer(VideoRenderView& view) : m_view(view) {}
    void enqueue(const VideoFrameRef& frame, int64_t, bool flush) override { m_view.enqueue(frame, flush); }

private:
    VideoRenderView& m_view;
};

// A blur that stays inside the view: the picture's edge fades into what lies under the
// view rather than spreading a dark halo over the phone's frame and the desktop.
class BlurInsideBounds : public QGraphicsBlurEffect {
public:
    using QGraphicsBlurEffect::QGraphicsBlurEffect;
    QRectF boundingRectFor(const QRectF& rect) const override { return rect; }
};

Rect boundsOf(const QWidget& widget) {
    return {{0, 0}, {static_cast<double>(widget.width()), static_cast<double>(widget.height())}};
}

}  // namespace

VideoRenderView::VideoRenderView(QWidget* parent)
    : QWidget(parent), m_renderer(std::make_shared<ViewRenderer>(*this)) {
    // Qt then doesn't clear the background, so paintEvent has to cover every pixel itself, which
    // its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_blurTimer.setInterval(16);
    connect(&m_blurTimer, &QTimer::timeout, this, [this] {
        // The step is applied before the test, so the final radius is set before the timer stops.
        applyBlur(m_blurAnimator.step(uptime()));
        if (!m_blurAnimator.isEasing())
            m_blurTimer.stop();
    });
}

VideoRenderView::~VideoRenderView() {
    // The callbacks still run here if a touch is open, so what they capture must be alive at this
    // point or they must have been cleared before.
    endTouch();
}

// A steady clock never runs backwards, so setting the system time can't disturb an easing blur.
double VideoRenderView::uptime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void VideoRenderView::enqueue(const VideoFrameRef& frame, bool flush) {
    if (flush)
        m_frame.reset();
    // Only the newest frame is kept. Qt merges pending updates, so frames that arrive faster than
    // the view paints are skipped rather than queued.
    m_frame = frame;
    update();
}

void VideoRenderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_frame || m_frame->width() <= 0 || m_frame->height() <= 0)
        return;
    // BGRA bytes are ARGB32 words on a little-endian machine; no copy is made. A decoded
    // picture is opaque, and drawn as such it is scaled straight onto the view rather
    // than converted and blended pixel by pixel.
    const QImage image(m_frame->data(), m_frame->width(), m_frame->height(), m_frame->bytesPerRow(),
                       QImage::Format_RGB32);
    const Rect picture = aspectRect(fillsBounds, {double(m_frame->width()), double(m_frame->height())}, boundsOf(*this));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(picture.minX(), picture.minY(), picture.width(), picture.height()), image);
}

std::optional<Point> VideoRenderView::videoPoint(QPointF widgetPoint, QPointF windowPoint, bool clamp) const {
    // The locator works in window coordinates and is asked first; once it gives a position, the
    // result is final. If it finds none, the plain geometry of this widget is used.
    if (locator && locator->locate)
        if (auto n = locator->locate({windowPoint.x(), windowPoint.y()}))
            return videoPixelPoint(clamp, *n, videoSize);
    const Rect bounds = boundsOf(*this);
    const Rect picture = aspectRect(fillsBounds, videoSize, bounds);
    if (picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    const double x = widgetPoint.x();
    const double y = widgetPoint.y();
    if (!clamp) {
        // Only the visible part of the picture counts, as a filling picture can be larger than the
        // widget. If it spans -100 to 500 in a widget 400 wide, x is accepted from 0 to 400.
        const double minX = std::max(picture.minX(), bounds.minX()), maxX = std::min(picture.maxX(), bounds.maxX());
        const double minY = std::max(picture.minY(), bounds.minY()), maxY = std::min(picture.maxY(), bounds.maxY());
        if (x < minX || x > maxX || y < minY || y > maxY)
            return std::nullopt;
    }
    // With the picture starting at 50 and 200 wide, x = 150 gives 0.5, which is 540 in a video
    // 1080 wide; x = 20 is held at the edge, 0.
    const double nx = std::clamp((x - picture.minX()) / picture.width(), 0.0, 1.0);
    const double ny = std::clamp((y - picture.minY()) / picture.height(), 0.0, 1.0);
    return Point{nx * videoSize.width, ny * videoSize.height};
}

Point VideoRenderView::normalised(Point p) const {
    // Avoids dividing by zero while the video size is unknown.
    if (videoSize.width <= 0 || videoSize.height <= 0)
        return {};
    return {p.x / videoSize.width, p.y / videoSize.height};
}

void VideoRenderView::mousePressEvent(QMouseEvent* event) {
    if (event->modifiers() & Qt::AltModifier || event->button() != Qt::LeftButton) {
        // An ignored event is passed on to the parent widget.
        event->ignore();
        return;
    }
    // Not clamped, so a press outside the picture starts no touch.
    auto p = videoPoint(event->position(), mapTo(window(), event->position()), false);
    if (!p)
        return;
    // The mouse's finger is first brought into the pinch's safe area and the second finger is
    // mirrored from that corrected point. Moves and the release do the same, and in each case the
    // second finger is reported first.
    if (supportsPinch && (event->modifiers() & Qt::ShiftModifier)) {
        m_pinch = PinchFingers::within(videoSize);
        p = clampedInto(m_pinch->safe, *p);
        if (onPinch)
            onPinch(AndroidTouchAction::down, m_pinch->mirroredPoint(*p));
    }
    m_lastTouchPoint = p;
    if (onTouch)
        onTouch(AndroidTouchAction::down, *p);
    if (onPointer)
        onPointer({PointerEvent::Kind::down, normalised(*p)});
}

void VideoRenderView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_lastTouchPoint)
        return;
    // Clamped, so a drag that leaves the picture goes on along its edge. The modifiers aren't read
    // again: letting go of Shift doesn't end a pinch.
    auto p = videoPoint(event->position(), mapTo(window(), event->position()), true);
    if (!p)
        return;
    if (m_pinch) {
        p = clampedInto(m_pinch->safe, *p);
        if (onPinch)
            onPinch(AndroidTouchAction::move, m_pinch->mirroredPoint(*p));
    }
    m_lastTouchPoint = p;
    if (onTouch)
        onTouch(AndroidTouchAction::move, *p);
    if (onPointer)
        onPointer({PointerEvent::Kind::move, normalised(*p)});
}

void VideoRenderView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_lastTouchPoint)
        return;
    // Cleared before any callback runs, so a callback that leads to endTouch() can't cause a
    // second "up". The stored point serves if the release position can't be mapped.
    Point p = *std::exchange(m_lastTouchPoint, std::nullopt);
    if (auto q = videoPoint(event->position(), mapTo(window(), event->position()), true))
        p = *q;
    if (auto pinch = std::exchange(m_pinch, std::nullopt)) {
        p = clampedInto(pinch->safe, p);
        if (onPinch)
            onPinch(AndroidTouchAction::up, pinch->mirroredPoint(p));
    }
    if (onTouch)
        onTouch(AndroidTouchAction::up, p);
    if (onPointer)
        onPointer({PointerEvent::Kind::up, normalised(p)});
}

void VideoRenderView::endTouch() {
    if (!m_lastTouchPoint)
        return;
    const Point p = *std::exchange(m_lastTouchPoint, std::nullopt);
    // The exchange runs before onPinch is tested, so the pinch ends even with no callback set. The
    // stored point was already brought into the safe area, so it needs no correction here.
    if (auto pinch = std::exchange(m_pinch, std::nullopt); pinch && onPinch)
        onPinch(AndroidTouchAction::up, pinch->mirroredPoint(p));
    if (onTouch)
        onTouch(AndroidTouchAction::up, p);
    if (onPointer)
        onPointer({PointerEvent::Kind::up, normalised(p)});
}

void VideoRenderView::hideEvent(QHideEvent* event) {
    // The release may never reach a hidden widget, which would leave the finger down on the phone.
    endTouch();
    QWidget::hideEvent(event);
}

void VideoRenderView::wheelEvent(QWheelEvent* event) {
    if ((event->modifiers() & Qt::AltModifier) || !onScroll) {
        event->ignore();
        return;
    }
    // Clamped, so scrolling beside the picture acts at its nearest edge.
    const auto p = videoPoint(event->position(), mapTo(window(), event->position()), true);
    if (!p) {
        event->ignore();
        return;
    }
    // One wheel notch is 120 eighths of a degree; a trackpad reports pixels.
    const Point lines{event->angleDelta().x() / 120.0, event->angleDelta().y() / 120.0};
    const QPoint pixels = event->pixelDelta();
    // A plain wheel reports no pixels, so only the lines count: an angle delta of 240 is 2 lines.
    const Point vector = phoneScrollVector(
        lines, pixels.isNull() ? std::nullopt : std::optional(Point{double(pixels.x()), double(pixels.y())}), width());
    if (vector.x != 0 || vector.y != 0)
        onScroll(*p, vector);
    event->accept();
}

void VideoRenderView::setBlurRadius(double radius, double duration) {
    // A returned radius applies at once; otherwise the timer carries the easing.
    if (auto immediate = m_blurAnimator.setRadius(radius, duration, uptime())) {
        applyBlur(*immediate);
        return;
    }
    if (m_blurAnimator.isEasing() && !m_blurTimer.isActive())
        m_blurTimer.start();
}

void VideoRenderView::applyBlur(double radius) {
    // The effect is removed rather than set to zero, since Qt draws a widget with an effect
    // through an offscreen picture. The pointer must be cleared along with it, or the next blur
    // would use a deleted object.
    if (radius <= BlurAnimator::noBlur) {
        setGraphicsEffect(nullptr);  // deletes the effect
        m_blurEffect = nullptr;
        return;
    }
    if (!m_blurEffect) {
        m_blurEffect = new BlurInsideBounds(this);
        setGraphicsEffect(m_blurEffect);
    }
    m_blurEffect->setBlurRadius(radius);
}

}  // namespace mirovan
