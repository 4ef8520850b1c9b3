#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string_view>

#include "media/scene/BackgroundFade.h"
#include "media/scene/SceneCompositor.h"
#include "media/scene/SceneLayers.h"
#include "media/scene/StageImage.h"
#include "media/scene/paint/ResolvedFrame.h"
#include "model/phone/PointerGeometry.h"
#include "model/stage/CanvasPointerState.h"
#include "model/stage/EasedOpacity.h"
#include "model/stage/PhoneAppearAnimation.h"
#include "model/stage/PhoneDrag.h"
#include "model/stage/PhoneTurnSequence.h"
#include "model/stage/PhoneTurnTracker.h"
#include "model/stage/PointerDotMotion.h"
#include "model/stage/PointerEvent.h"
#include "model/stage/ScreenReveal.h"
#include "model/stage/StageLayout.h"
#include "model/stage/StageLayoutSpring.h"
#include "stage/canvas/CursorWarp.h"
#include "stage/canvas/EntranceTransition.h"
#include "stage/canvas/FrozenFrame.h"
#include "stage/canvas/MotionBackgroundView.h"
#include "stage/canvas/PhoneTouchLayer.h"
#include "stage/canvas/StagePhone.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

class StageModel;

// The stage: the background with its ambient light, the framed phone with its live
// picture and the large pointer, seen through the live camera. Every layer is drawn by
// the same compositor that recordings and exports use. Presses on the picture become
// touches, presses on the bezel touch the nearest screen edge, and dragging the backdrop
// moves the phone (a double click puts it back). An output canvas draws the same picture
// on black and moves nothing. Main thread only.
class StageCanvas : public QWidget {
public:
    StageCanvas(StageModel& presentation, MainExecutor& executor, StagePhone phone, bool isOutput,
                QWidget* parent = nullptr);
    ~StageCanvas() override;

    const StageLayout& layout() const { return m_layout; }
    const std::shared_ptr<CanvasPointerState>& pointer() const { return m_pointer; }
    const std::optional<PhoneDrag>& drag() const { return m_drag; }
    // Lays the stage out again from the look, the phone and the target camera.
    void relayout();
    // Told after each layout, when the phone may have moved on the canvas.
    std::function<void()> onLaidOut;
    // Where the phone's screen shows under the displayed camera, in canvas points; it
    // follows the layout's spring.
    QRectF shownScreenRect() const;
    // The rounding of that screen's corners, in canvas points; 0 before the first paint.
    double shownScreenCornerRadius() const;

    // The canvas's pointer handler for one event on the phone picture.
    void handlePointer(const PointerEvent& event);
    // Hover over the canvas (canvas points), or nothing when the mouse left.
    void handleHover(std::optional<QPointF> local);
    // A touch made on the phone itself: the pointer follows it, and the mouse's hover
    // reports wait 1.2 s so that they do not pull the pointer away.
    void handlePhoneTouch(const PointerEvent& event);
    // The touch indicators over the phone: the ripples of recent taps.
    const TouchIndicatorState& touches() const { return m_touches.touches(); }
    // The phone's other fingers, normalised to its picture; an output canvas leaves the
    // pointer's fingers alone.
    void setOtherFingers(std::vector<Point> onPicture);
    // A developer's switch in the settings, read when the canvas is made: it draws the
    // smart zoom's gravity centre over the stage.
    static constexpr std::string_view showsZoomGravityKey = "debug.showsZoomGravity";
    bool showsZoomGravity() const { return m_showsZoomGravity; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Press { none, picture, bezel, backdrop };

    // The phone as the frame service reads it, at the size and rotation laid out.
    FrameViewerState frameViewer() const;
    StageCamera shownCamera() const;
    bool isStageMode() const;
    // The ambient kind lights the stage only from a streaming phone on the stage.
    bool isAmbientActive() const;
    bool showsPointer() const;
    // With `pinch` (Shift held) a press on the picture brings a second finger, mirrored
    // through the picture's centre, where the phone takes one.
    void pressAt(QPointF local, QPointF global, bool pinch = false);
    void moveTo(QPointF local, QPointF global);
    void releaseAt(QPointF local, QPointF global);
    // A press whose release never comes (focus lost, grab lost, window hidden) ends as if
    // released where it last was, so no finger stays down on the phone.
    void cancelPress();
    void sendPictureTouch(AndroidTouchAction action, Point normalised, bool clamp);
    void sendBezelTouch(AndroidTouchAction action, QPointF local);
    // A wheel or trackpad scroll over the picture goes to the phone; false elsewhere.
    bool scrollPhone(const QWheelEvent& event);
    void endDrag();
    std::optional<Point> picturePointAt(QPointF local) const;
    bool hidesCursor() const;
    bool isCursorCarried() const;
    void wireCamera();
    void applyFingers();
    // The pointer at a point of the phone picture, under the camera as laid out.
    void placePointerOnPicture(Point onPicture, bool isPress);
    // A pinch of `magnification` since it began zooms the camera; its end snaps a zoom
    // that ended almost at the whole stage back to it.
    void pinch(double magnification);
    void endPinch();
    // The drawn pointer takes the pointer's new state.
    void followPointer();
    static RecordingScene recordingScene(const StageLayout& layout);
    SceneFrame sceneFrame(const std::optional<QImage>& video, const StageLayout& layout) const;
    // The hub's last frame as a picture, the same picture for as long as the frame stays,
    // veiled while a new connection is revealed. `scale` is pixels per point.
    std::optional<QImage> livePicture(double scale);
    // Where the phone's picture shows under the displayed camera, in canvas points.
    QRect shownPictureRect() const;
    // A rectangle of the phone frame (`screenRect` or `videoRect`), as the layout's spring
    // shows it now, under the displayed camera.
    QRectF shownFrameRect(Rect StageLayout::*part) const;
    double now() const;
    // The screen rotated: the phone starts turned like the old outline with a still
    // picture of the old screen, and turns upright.
    void startTurn(const PhoneTurnTracker::Pending& pending);
    // Draws the picture with the phone in the middle of a turn.
    void composeTurningPhone(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene,
                             const StageLayout& layout, const PhoneTurnSequence::Pose& pose);
    RGBAColor pointerColor(Point layerPoint) const;
    // Lays the touch indicators over the picture as it is drawn.
    void placeTouches(const StageLayout& shown);

    StageModel& m_presentation;
    MainExecutor& m_executor;
    StagePhone m_phone;
    const bool m_isOutput;
    const bool m_showsZoomGravity;

    Appearance m_look;
    ResolvedFrame m_frame;
    StageLayout m_layout;  // the target: hit tests and the services follow it at once
    StageLayoutSpring m_layoutSpring;  // what is drawn springs to it
    bool m_wasSpringing = false;
    BackgroundFade m_backgroundFade;
    // What the background shows and since when; a change fades from when the look or the
    // wallpaper changed, not from when it was first drawn.
    BackgroundFade::Shown m_backgroundShown;
    double m_backgroundShownSince = 0;
    double m_backgroundChange = 0;
    // The ambient glow fades in and out with the phone's presence.
    static constexpr double glowFadeSeconds = 0.4;
    EasedOpacity m_glowOpacity{glowFadeSeconds, true};
    MotionBackgroundView m_motionBackground{MotionBackgroundView::stageFrameRate, [this] { update(); }};
    std::shared_ptr<CanvasPointerState> m_pointer;
    PhoneTurnTracker m_turnTracker;
    PhoneTurnSequence m_turn;
    std::vector<DelayedCall> m_turnSteps;
    std::optional<FrozenFrame> m_frozenFrame;  // while the phone turns
    // The picture's size and rotation the stage was last laid out for.
    Size m_laidOutVideo;
    ScreenRotation m_laidOutRotation = ScreenRotation::natural;
    FrameViewerState m_laidOutViewer;  // what the frame was resolved for
    std::optional<PhoneDrag> m_drag;
    Press m_press = Press::none;
    QPointF m_pressGlobal;
    QPointF m_lastLocal;
    std::optional<Point> m_lastPicturePoint;  // where a press on the picture last was (0…1)
    std::optional<PinchFingers> m_pinchFingers;  // a Shift pinch in progress
    std::optional<QPointF> m_hover;
    CursorWarp m_warp;
    std::optional<RGBAColor> m_pressedColor;  // the pointer keeps its colour while pressed
    PointerDotMotion m_pointerMotion;
    std::vector<Point> m_otherFingers;  // normalised to the picture
    std::optional<Point> m_heldPhoneTouch;  // the phone's own leading finger while down
    std::optional<double> m_pinch;  // the magnification since the pinch began
    QTimer m_wheelPinchEnd;
    bool m_isRelayingOut = false;
    // The phone's entrance or exit since it was last shown or hidden, until it has played.
    std::optional<EntranceTransition> m_entrance;
    // The entrance's pose on `layout` now; nothing once it has played out.
    std::optional<EntranceState> entrancePose(const StageLayout& layout) const;

    std::optional<SceneLayers> m_layers;
    // The screen's corner radius in stage points, measured once per screen mask.
    mutable struct {
        qint64 maskKey = 0;
        double radius = 0;
    } m_screenCorner;
    SceneCompositor m_compositor;
    QImage m_picture;
    struct ShownVideo {
        VideoFrameRef frame;
        QImage picture;
    } m_shownVideo;
    ScreenReveal m_reveal;
    struct Veiled {
        VideoFrameRef frame;
        QSize size;
        double blur = 0;
        double cover = 0;
        QImage picture;
    } m_veiled;
    std::shared_ptr<VideoFrameRenderer> m_renderer;
    QTimer m_fadeTimer;
    // The canvas draws the pointer itself; the indicators over the phone draw the ripples.
    PhoneTouchLayer m_touches;
    PhoneAppearAnimation m_appear;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
