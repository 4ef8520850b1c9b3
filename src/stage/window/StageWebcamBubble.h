#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "media/recording/CaptureDevices.h"
#include "media/scene/paint/WebcamBubbleShape.h"
#include "model/project/webcam/WebcamBubbleGestures.h"
#include "model/project/webcam/WebcamPoseSpring.h"
#include "model/stage/SpringGlide.h"
#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "stage/window/WebcamPreviewView.h"

class QPainter;
class QLabel;
class QPushButton;

namespace mirovan {

class AppearanceSettings;
class ResizeDot;
class StageCameraPopover;
class WebcamSelectionRing;

// The presenter's camera over the stage, in the bubble the look describes. Dragging it
// moves it (a throw sends it to a corner, a slow release snaps it to a guide), pulling
// its dot resizes it, and it shrinks while the stage camera zooms in when the look asks
// for it; a click opens the camera settings under it. Every change is written into the
// look at once. Changes that do not follow the pointer move the bubble on a spring. The
// widget covers only the bubble and its dot, so clicks elsewhere reach the stage. The
// camera runs while the bubble shows in a shown window (a hidden stage leaves the camera
// to the floating bubble); until its first picture the bubble is dark, and while the
// camera cannot be opened it offers "Allow Camera". Main thread only.
class StageWebcamBubble : public QWidget {
public:
    using MakeCamera = WebcamPreviewView::MakeCamera;

    // `settingsRequest` is set from elsewhere (the inspector, a menu) to open the camera
    // settings; the bubble clears it and opens them a moment later.
    StageWebcamBubble(AppearanceSettings& settings, Observed<bool>& settingsRequest, MakeCamera makeCamera,
                      MainExecutor& main, QWidget* parent = nullptr);
    ~StageWebcamBubble() override;

    // The stage rectangle in the parent's coordinates and the stage camera's zoom.
    void place(const QRectF& stage, double zoom);
    // The bubble's pose as drawn now (normalised to the stage) and its frame in the
    // parent's coordinates (empty while hidden).
    WebcamPose pose() const;
    QRectF frame() const;
    bool isRunningCamera() const { return m_preview.isRunning(); }
    bool hasPicture() const;
    bool isActive() const;
    bool isAuthorized() const { return m_isAuthorized; }
    bool isHandleHovered() const { return m_isHandleHovered; }
    // The resize dot's centre in the parent's coordinates.
    QPointF dotCentre() const;
    // The blur over the picture while a resize runs, in points.
    double resizeBlurRadius() const;
    // How far the bubble has come in while the look turns the camera on or off: 0 gone,
    // 1 in. It is drawn at that opacity, scaled about its centre from `transitionScale`.
    double transitionProgress() const;

    // Draws the bubble as it shows now on a stage of `stage` points whose top-left corner
    // is the painter's origin; the presentation window draws the audience's copy with it.
    void paintOnStage(QPainter& painter, QSizeF stage) const;

    // The settings popover is open; setting it opens it (nothing while the bubble is
    // hidden) or closes it.
    bool showsSettings() const;
    void setShowsSettings(bool shows);
    // The open settings, or null.
    StageCameraPopover* settingsPopover() const;
    // The cameras the settings offer besides the default one.
    std::function<std::vector<CameraDevice>()> cameras;
    // Told whether the pointer is over the bubble or its dot (the stage hides its own
    // pointer meanwhile).
    std::function<void(bool)> onHover;

    // The move gesture, in global points from the press, and its release with the travel
    // the pointer's speed would still carry it (a quarter second of it).
    void moveChanged(QPointF translation);
    void moveEnded(QPointF predictedTravel);
    // The dot's gesture.
    void resizeChanged(QPointF translation);
    void resizeEnded();
    // "Allow Camera": looks again whether the camera may be opened, guiding the user when
    // the account may not.
    void requestCameraAccess();
    // A change of the settings request.
    void openSettingsOnRequest(bool requested);

    WebcamPreviewView& preview() { return m_preview; }
    ResizeDot& resizeDot() const { return *m_dot; }
    WebcamSelectionRing& selectionRing() const { return *m_ring; }
    QPushButton& allowCameraButton() const { return *m_allowCamera; }
    // Over the bubble while no camera is there to show.
    QLabel& noCameraNotice() const { return *m_noCamera; }

    static constexpr int dotArea = 28;
    static constexpr SpringTiming poseSpring{0.45, 0.85};
    static constexpr SpringTiming snapSpring{0.55, 0.78};
    // Turning the camera on or off in the look brings the bubble in or out on this spring.
    static constexpr SpringTiming transitionSpring{0.3, 0.85};
    static constexpr double transitionScale = 0.6;
    // A settings request waits for whatever asked (a menu, a popover) to get out of the way.
    static constexpr Seconds settingsRequestDelay{0.25};
    static constexpr Seconds resizeFadeDuration{0.25};

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Gesture { none, pressed, moving };

    double now() const;
    // Leaves a move where it is, as a release without a throw would.
    void endGesture();
    void setHovering(bool hovering);
    void setAuthorized(bool authorized);
    void lookChanged();
    void pictureArrived();
    // Aims the pose at what the look and the zoom ask for.
    void retarget(SpringTiming timing);
    // Lays the widget and its parts out at the pose drawn now.
    void relayout();
    void tick();
    void runCamera();
    WebcamBubbleShape bubbleShape(const WebcamPose& pose) const;
    bool isInBubble(QPointF local) const;
    Size stageSize() const { return {m_stage.width(), m_stage.height()}; }
    void writeCenter(Point center);

    AppearanceSettings& m_settings;
    Observed<bool>& m_settingsRequest;
    MainExecutor& m_main;
    QRectF m_stage;
    double m_zoom = 1;
    WebcamPoseSpring m_pose;
    bool m_hasPose = false;
    // Whether the look records the camera, springing between 0 and 1.
    SpringGlide m_presence;
    bool m_hasPresence = false;
    // Spring of the next retarget: a release's snap uses its own.
    std::optional<SpringTiming> m_pendingTiming;

    Gesture m_gesture = Gesture::none;
    QPointF m_pressGlobal;
    std::optional<Point> m_dragStart;
    std::optional<WebcamBubbleGestures::ResizeStart> m_resizeStart;
    Point m_resizeMiddle;
    // The last pointer position (global points) and its event time, for the release
    // velocity.
    QPointF m_lastGlobal;
    double m_lastTime = 0;
    QPointF m_velocity;
    bool m_isHovering = false;
    bool m_isHandleHovered = false;
    bool m_isAuthorized = true;
    // When the resize blur last began to come in or go out, and which.
    std::optional<double> m_blurChangedAt;
    bool m_blurComingIn = false;

    QElapsedTimer m_clock;
    QTimer m_ticks;
    WebcamPreviewView m_preview;
    ResizeDot* m_dot = nullptr;
    WebcamSelectionRing* m_ring = nullptr;
    QPushButton* m_allowCamera = nullptr;
    QLabel* m_noCamera = nullptr;
    bool m_isCameraMissing = false;
    Connection m_lookWatch;
    Connection m_requestWatch;
    DelayedCall m_settingsOpening;
    QPointer<StageCameraPopover> m_settingsPopover;
};

}  // namespace mirovan
