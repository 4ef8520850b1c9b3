#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "media/recording/CaptureDevices.h"
#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "model/project/webcam/WebcamBubbleGestures.h"
#include "stage/window/WebcamPreview.h"

namespace mirovan {

class AppearanceSettings;
class StageCameraPopover;

// The presenter's camera over the stage, in the bubble the look describes. Dragging it
// moves it (a throw sends it to a corner, a slow release snaps it to a guide), pulling
// its dot resizes it, and it shrinks while the stage camera zooms in when the look asks
// for it; a click opens the camera settings under it. Every change is written into the
// look at once. The widget covers only the
// bubble and its dot, so clicks elsewhere reach the stage. The camera runs while the
// bubble shows in a shown window (a hidden stage leaves the camera to the floating
// bubble); until its first picture the bubble is dark. Main thread only.
class StageWebcamBubble : public QWidget {
public:
    using MakeCamera = WebcamPreview::MakeCamera;

    StageWebcamBubble(AppearanceSettings& settings, MakeCamera makeCamera, MainExecutor& main,
                      QWidget* parent = nullptr);
    ~StageWebcamBubble() override;

    // The stage rectangle in the parent's coordinates and the stage camera's zoom.
    void place(const QRectF& stage, double zoom);
    // The bubble's frame in the parent's coordinates (empty while hidden).
    QRectF frame() const { return m_frame; }
    bool isRunningCamera() const { return m_preview.isRunning(); }
    bool hasPicture() const;
    bool isActive() const;
    // The resize dot's centre in the parent's coordinates.
    QPointF dotCentre() const;

    // Opens the camera settings under the bubble (nothing while the bubble is hidden).
    void showSettings();
    // The open settings, or null.
    StageCameraPopover* settingsPopover() const;
    // The cameras the settings offer besides the default one.
    std::function<std::vector<CameraDevice>()> cameras;
    // Told whether the pointer is over the bubble or its dot (the stage hides its own
    // pointer meanwhile).
    std::function<void(bool)> onHover;

    static constexpr int dotArea = 28;
    static constexpr int ringGap = 4;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Gesture { none, pressed, moving, resizing };

    // Leaves a move or a resize where it is, as a release without a throw would.
    void endGesture();
    void setHovering(bool hovering);
    void lookChanged();
    void pictureArrived();
    void relayout();
    void runCamera();
    Size stageSize() const { return {m_stage.width(), m_stage.height()}; }
    void writeCenter(Point center);
    void writeSize(WebcamBubbleGestures::Resized size);

    AppearanceSettings& m_settings;
    QRectF m_stage;
    double m_zoom = 1;
    QRectF m_frame;

    Gesture m_gesture = Gesture::none;
    QPointF m_pressGlobal;
    Point m_dragStart;
    WebcamBubbleGestures::ResizeStart m_resizeStart;
    Point m_resizeMiddle;
    // The last pointer position (global points) and its event time, for the release
    // velocity.
    QPointF m_lastGlobal;
    double m_lastTime = 0;
    QPointF m_velocity;
    QElapsedTimer m_clock;
    bool m_isHovering = false;

    WebcamPreview m_preview;
    Connection m_lookWatch;
    QPointer<StageCameraPopover> m_settingsPopover;
};

}  // namespace mirovan
