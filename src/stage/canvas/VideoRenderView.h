#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "device/android/ScrcpyControlClient.h"
#include "stage/canvas/BlurAnimator.h"
#include "model/stage/PointerEvent.h"
#include "video/VideoFrameHub.h"
#include "model/phone/PointerGeometry.h"

class QGraphicsBlurEffect;

namespace mirovan {

// Shows the phone's live picture and turns mouse input on it into touches in video
// pixels, pointer events and scrolls; with Shift (when pinching is supported) a press
// becomes a two-finger pinch mirrored through the picture's centre. Holding Alt lets
// clicks and scrolls fall through to the widgets beneath. Main thread only.
class VideoRenderView : public QWidget {
public:
    explicit VideoRenderView(QWidget* parent = nullptr);
    ~VideoRenderView() override;

    std::function<void(AndroidTouchAction, Point)> onTouch;
    std::function<void(const PointerEvent&)> onPointer;
    std::function<void(Point, Point)> onScroll;
    std::function<void(AndroidTouchAction, Point)> onPinch;
    bool supportsPinch = false;
    Size videoSize;
    std::optional<PointerLocator> locator;
    bool fillsBounds = false;

    // What the frame hub attaches: held by this view, weakly by the hub.
    std::shared_ptr<VideoFrameRenderer> renderer() const { return m_renderer; }
    void enqueue(const VideoFrameRef& frame, bool flush);
    // Finishes a press in progress as if the mouse had been released where it last was.
    void endTouch();
    // Blurs the picture, easing to the new radius over `duration` seconds.
    void setBlurRadius(double radius, double duration);

    // The event position in video pixels, or nothing; `widgetPoint` is in this widget's
    // coordinates and `windowPoint` in its window's.
    std::optional<Point> videoPoint(QPointF widgetPoint, QPointF windowPoint, bool clamp) const;

    const VideoFrameRef& shownFrame() const { return m_frame; }
    std::optional<Point> lastTouchPoint() const { return m_lastTouchPoint; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Point normalised(Point p) const;
    void applyBlur(double radius);
    static double uptime();

    std::shared_ptr<VideoFrameRenderer> m_renderer;
    VideoFrameRef m_frame;
    std::optional<Point> m_lastTouchPoint;
    std::optional<PinchFingers> m_pinch;
    BlurAnimator m_blurAnimator;
    QTimer m_blurTimer;
    QGraphicsBlurEffect* m_blurEffect = nullptr;
};

}  // namespace mirovan
