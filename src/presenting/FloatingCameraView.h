#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "media/recording/CaptureDevices.h"
#include "model/project/webcam/WebcamKeyframe.h"
#include "platform/core/Signal.h"
#include "presenting/FloatingSurface.h"
#include "stage/window/WebcamPreviewView.h"

namespace mirovan {

class AppearanceSettings;
class StageCameraPopover;

// The floating camera panel's content: the live camera in the stage bubble's shape and
// chrome, centred. Only the bubble's outline takes the pointer (and, on the floating
// surface, is all the window shows or takes): a drag moves the window, a click opens
// the camera settings beside it. The camera runs while the view shows and the look
// records the webcam; the outline is redrawn over time only for the `bubble` shape.
// Main thread only.
class FloatingCameraView : public QWidget {
public:
    struct Services {
        AppearanceSettings& appearance;
        MainExecutor& main;
        WebcamPreviewView::MakeCamera makeCamera;
        // The cameras the settings offer besides the default one.
        std::function<std::vector<CameraDevice>()> cameras;
    };

    FloatingCameraView(Services services, FloatingSurface surface, QWidget* parent = nullptr);
    ~FloatingCameraView() override;

    // The bubble in this view's coordinates.
    QRectF bubbleRect() const;
    // Whether `point` (this view's coordinates) lies inside the bubble's outline now.
    bool isInBubble(QPointF point) const;
    // The outline moves (the `bubble` shape) or the first picture fades in.
    bool isAnimating() const { return m_ticks.isActive(); }
    bool hasPicture() const { return m_preview.picture() != nullptr; }
    bool isRunningCamera() const { return m_preview.isRunning(); }
    WebcamPreviewView& preview() { return m_preview; }
    void showSettings();
    StageCameraPopover* settingsPopover() const;

    static constexpr int kMoveThreshold = 3;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { none, pressed, following };

    void lookChanged();
    double time() const { return m_clock.elapsed() / 1000.0; }
    // The bubble's pose on the virtual output, with `painter` moved so that it lands in the view.
    WebcamPose virtualPose(const WebcamBubble& style, QPainter& painter) const;
    // The outline's coverage (alpha) over `area` of the view at time `t`.
    QImage outlineMask(double t, const QRect& area) const;
    void updateOutline();
    void updateTicks();

    Services m_services;
    FloatingSurface m_surface;
    WebcamPreviewView m_preview;
    QElapsedTimer m_clock;
    QTimer m_ticks;
    double m_outlineTime = 0;
    QImage m_outline;  // over the bubble's pixels, from m_outlineOrigin of the view
    QPoint m_outlineOrigin;
    Drag m_drag = Drag::none;
    QPointF m_pressGlobal;
    QPoint m_windowAtPress;
    Connection m_lookWatch;
    QPointer<StageCameraPopover> m_settingsPopover;
};

}  // namespace mirovan
