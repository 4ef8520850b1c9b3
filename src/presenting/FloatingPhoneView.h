#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "media/scene/paint/ResolvedFrame.h"
#include "platform/core/Geometry.h"

namespace mirovan {

class DeviceViewerModel;
class VideoFrameRenderer;

// The floating window's content: the live phone in its frame, centred on a barely
// visible surface a little larger than the phone that takes the pointer. Presses on the
// screen become touches on the phone.
class FloatingPhoneView : public QWidget {
public:
    // `frame` resolves the frame for the current look and phone; `showsCamera` reads
    // the look.
    FloatingPhoneView(DeviceViewerModel& device, std::function<ResolvedFrame()> frame,
                      std::function<bool()> showsCamera, QWidget* parent = nullptr);
    ~FloatingPhoneView() override;

    // The surface that takes the pointer, in this view's coordinates.
    QRectF surfaceRect() const;
    // Frames painted since the view was made.
    int paintedFrames() const { return m_paintedFrames; }
    // What a new picture redraws: the screen as last painted (empty before the first paint).
    QRect paintedScreen() const { return m_paintedScreen; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Layout {
        ResolvedFrame frame;
        QRectF canvas;
        QRectF screen;
    };

    // The window's surface and the phone's frame around the screen, drawn once for each
    // layout, look and pixel ratio, so that a new picture costs only its screen.
    struct Backdrop {
        QImage picture;
        ResolvedFrame frame;
        QRectF canvas;
        QRectF screen;
        bool showsCamera = false;
    };

    Layout layout() const;
    std::optional<Point> videoPoint(QPointF at, bool clamp) const;
    const QImage& backdrop(const Layout& place, double pixelRatio);

    DeviceViewerModel& m_device;
    std::function<ResolvedFrame()> m_frame;
    std::function<bool()> m_showsCamera;
    std::shared_ptr<VideoFrameRenderer> m_repainter;
    bool m_touching = false;
    Point m_lastTouch;
    int m_paintedFrames = 0;
    QRect m_paintedScreen;
    std::optional<Backdrop> m_backdrop;
};

}  // namespace mirovan
