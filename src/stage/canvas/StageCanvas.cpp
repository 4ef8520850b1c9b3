/*
 * Draws the phone on its stage and turns mouse, wheel and gesture input into phone touches, phone
 * drags and camera moves. relayout() derives the target layout from the appearance, the camera and
 * the video size, and passes it on to the camera, the ambient background and the recording source.
 * paintEvent() then draws the springing version of that layout through cached layers and the
 * compositor. Input takes the way back, through the displayed camera to a point on the picture.
 * Animations are sampled with now(), and painting arms a short timer again while one still runs.
 */
#include "stage/canvas/StageCanvas.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWheelEvent>

#include <cmath>

#include "media/scene/AmbientBackground.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/EntranceAnimation.h"
#include "media/scene/LiveAmbientOverlays.h"
#include "media/scene/PointerFollower.h"
#include "media/scene/paint/StageTransform.h"
#include "media/scene/paint/VeiledPicture.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/SettingsStore.h"
#include "services/WallpaperProvider.h"
#include "stage/canvas/BlurAnimator.h"
#include "stage/canvas/CanvasPointerLayer.h"
#include "stage/canvas/SnapGuides.h"
#include "stage/canvas/ZoomGravityOverlay.h"
#include "stage/model/StageModel.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

namespace {

// The live motion background is soft: a pixel a point is plenty, and keeps 60 pictures
// a second affordable.
constexpr double kMotionPixelsPerPoint = 1;

// Repaints the canvas's picture whenever the hub publishes a frame.
class CanvasRepainter final : public VideoFrameRenderer {
public:
    explicit CanvasRepainter(std::function<void()> repaint) : m_repaint(std::move(repaint)) {}
    // The frame itself is not used: livePicture() fetches the hub's last one when the canvas
    // paints, so frames that arrive faster than paints are simply passed over.
    void enqueue(const VideoFrameRef&, int64_t, bool) override { m_repaint(); }

private:
    std::function<void()> m_repaint;
};

// Gives the layout the frame's metrics and, where the frame has a screen of its own, that screen's
// aspect: 900 by 2000 pixels give 0.45. A height of zero leaves the aspect unset instead of
// dividing by it. Other frames are marked as not filling the screen.
StageFrameShape frameShape(const ResolvedFrame& frame) {
    StageFrameShape shape{frame.metrics(), std::nullopt, true};
    if (const auto* skin = std::get_if<ResolvedFrame::Skin>(&frame.frame)) {
        const Rect& screen = skin->skin.screenRect;
        if (screen.height() > 0)
            shape.screenAspect = screen.width() / screen.height();
    } else if (const auto* iphone = std::get_if<ResolvedFrame::IPhone>(&frame.frame)) {
        const auto& pixels = iphone->display.pixelSize;
        if (pixels.height > 0)
            shape.screenAspect = double(pixels.width) / pixels.height;
    } else {
        shape.fillsScreen = false;
    }
    return shape;
}

// The point's place in `rect`, each coordinate clamped to 0…1; the centre for an empty
// rectangle.
Point normalizedInRect(Point p, const Rect& rect) {
    if (rect.isEmpty())
        return {0.5, 0.5};
    return {std::clamp((p.x - rect.minX()) / rect.width(), 0.0, 1.0),
            std::clamp((p.y - rect.minY()) / rect.height(), 0.0, 1.0)};
}

Point toPoint(QPointF p) { return {p.x(), p.y()}; }

// The pointer as the recording source reads it; none once the canvas is gone.
std::function<std::optional<CanvasPointer>()> recordedPointer(const std::shared_ptr<CanvasPointerState>& state) {
    // The state is held weakly, so the returned function may outlive the canvas. Each call takes a
    // snapshot with its own copy of the press changes.
    return [weak = std::weak_ptr(state)]() -> std::optional<CanvasPointer> {
        const auto pointer = weak.lock();
        if (!pointer)
            return std::nullopt;
        const auto& changes = pointer->pressChanges();
        return CanvasPointer{pointer->point.get(),   pointer->velocity.get(), pointer->isResting.get(),
                             pointer->fingers.get(), pointer->isPressed(),    {changes.begin(), changes.end()},
                             pointer->uptime()};
    };
}

bool insideUnit(Point q) { return q.x >= 0 && q.x <= 1 && q.y >= 0 && q.y <= 1; }

}  // namespace

// Subscribes to what can change the stage, in two grades: changes that move things call
// relayout(), which itself ends in a repaint, and changes to the picture alone call update(). An
// output canvas leaves the recording source and the camera's hooks to the stage's own canvas.
StageCanvas::StageCanvas(StageModel& presentation, MainExecutor& executor, StagePhone phone, bool isOutput,
                         QWidget* parent)
    : QWidget(parent),
      m_presentation(presentation),
      m_executor(executor),
      m_phone(std::move(phone)),
      m_isOutput(isOutput),
      m_showsZoomGravity(presentation.settings() && presentation.settings()->boolValue(showsZoomGravityKey, false)),
      m_pointer(std::make_shared<CanvasPointerState>(executor)),
      m_renderer(std::make_shared<CanvasRepainter>([this] {
          // A resized or turned stream lays the stage out again; else only the picture changed.
          m_reveal.setStreaming(m_phone.isStreaming(), now());
          // Compared with what relayout() last used, so a frame of the same size and rotation
          // repaints the picture's rectangle rather than the whole widget.
          if (m_phone.videoSize() != m_laidOutVideo || m_phone.rotation() != m_laidOutRotation)
              relayout();
          else
              update(shownPictureRect());
      })),
      m_touches(*this, executor, m_phone.frameHub, {.tracksHover = false, .drawsPointer = false}) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt does not clear the widget before a paint with this set, so paintEvent() has to fill the
    // margins round the stage itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_phone.frameHub.addRenderer(m_renderer);
    m_glowOpacity = EasedOpacity(glowFadeSeconds, m_presentation.isPhonePresent.get());
    m_compositor.shareFramePictures(m_presentation.framePictures());

    StageCameraController& camera = m_presentation.stageCamera();
    const auto repaint = [this](const auto&) { update(); };
    m_connections.push_back(camera.displayed.observe(repaint));
    m_connections.push_back(camera.ridingContent.observe(repaint));
    m_connections.push_back(camera.camera.observe([this](const auto&) { relayout(); }));
    const auto follow = [this](const auto&) { followPointer(); };
    m_connections.push_back(m_pointer->point.observe(follow));
    m_connections.push_back(m_pointer->isResting.observe(follow));
    m_connections.push_back(m_pointer->velocity.observe(follow));
    m_connections.push_back(m_pointer->fingers.observe(repaint));
    m_connections.push_back(m_pointer->observePressed([this](const bool& pressed) {
        // The pointer keeps the colour it had when the press began.
        m_pressedColor.reset();
        if (pressed && m_pointer->point.get())
            m_pressedColor = pointerColor(*m_pointer->point.get());
        followPointer();
    }));
    m_connections.push_back(m_presentation.appearance().observe([this](const Appearance&) {
        m_backgroundChange = now();
        relayout();
    }));
    // The pointer hides while it is over an overlay such as the webcam bubble.
    m_connections.push_back(m_presentation.isPointerOverOverlay.observe([this](bool) { relayout(); }));
    m_connections.push_back(m_presentation.ambientBackground().changed.connect([this] { update(); }));
    m_connections.push_back(m_presentation.isPhonePresent.observe([this](bool present) {
        // The phone flies in or out as it looks now, its screen held still meanwhile.
        m_entrance = EntranceTransition{PhoneSnapshot{livePicture(devicePixelRatioF())}, present, now()};
        m_glowOpacity.setOn(present, now());
        update();
    }));
    // The frame resolves anew when the skins are found or a skin's picture arrives, and when
    // the phone's model, cutout or kind change; its size and rotation come with its frames.
    m_connections.push_back(m_presentation.frames().skinsFound().connect([this] { relayout(); }));
    m_connections.push_back(m_presentation.frames().imagesChanged().connect([this] { relayout(); }));
    if (m_phone.observeFrameViewer)
        m_connections.push_back(m_phone.observeFrameViewer([this] {
            if (frameViewer() != m_laidOutViewer)
                relayout();
        }));
    // A new wallpaper is a new background layer, which fades in from now.
    const auto newWallpaper = [this](const auto&) {
        m_backgroundChange = now();
        update();
    };
    m_connections.push_back(m_presentation.wallpaper().image.observe(newWallpaper));
    m_connections.push_back(m_presentation.wallpaper().isLoaded.observe(newWallpaper));

    // A wheel turned with Ctrl pinches; the pinch ends when the wheel stops.
    m_wheelPinchEnd.setSingleShot(true);
    // Each wheel step starts these 300 ms again, so notches closer together than that belong to
    // one pinch.
    m_wheelPinchEnd.setInterval(300);
    connect(&m_wheelPinchEnd, &QTimer::timeout, this, [this] { endPinch(); });
    m_fadeTimer.setSingleShot(true);
    // A single shot of about one picture at 60 a second. paintEvent() starts it again while
    // something still moves, so a stage at rest causes no repaints through it.
    m_fadeTimer.setInterval(16);
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] { update(); });
    if (!m_isOutput)
        m_presentation.recordingSource().setPointer(recordedPointer(m_pointer));
    relayout();
    // The hooks read m_layout, so the first layout is made before they are installed.
    wireCamera();
}

// Takes back what reaches into this widget from objects that live on: the renderer in the hub, the
// delayed turn steps and the camera's hooks capture `this` and would call into a destroyed canvas.
// An output canvas installed no hooks and set no scene, so it clears none.
StageCanvas::~StageCanvas() {
    m_phone.frameHub.removeRenderer(m_renderer.get());
    for (const DelayedCall& step : m_turnSteps)
        step.cancel();
    if (!m_isOutput) {
        // Without a stage there is nothing to record.
        StageRecordingSource& source = m_presentation.recordingSource();
        source.setScene(std::nullopt);
        source.setPointer(nullptr);
        StageCameraController& camera = m_presentation.stageCamera();
        camera.onRide = nullptr;
        camera.onRideEnd = nullptr;
        camera.rideDrift = nullptr;
    }
}

// The phone's viewer state with size and rotation replaced by those last laid out, so that
// comparing it with m_laidOutViewer ignores both; they arrive with the frames. relayout() has to
// set the two members before it calls this. Without a callback a default state is used.
FrameViewerState StageCanvas::frameViewer() const {
    FrameViewerState viewer = m_phone.frameViewer ? m_phone.frameViewer() : FrameViewerState{};
    viewer.videoSize = m_laidOutVideo;
    viewer.displayRotation = m_laidOutRotation;
    return viewer;
}

bool StageCanvas::isAmbientActive() const {
    return m_look.backgroundKind == BackgroundKind::ambient && m_phone.isStreaming() && isStageMode();
}

bool StageCanvas::isStageMode() const { return m_presentation.mode.get() == PresentationMode::stage; }

// Outside stage mode a default camera stands in, so a zoom left over from the stage shifts neither
// the picture nor the mapping of the mouse.
StageCamera StageCanvas::shownCamera() const {
    return isStageMode() ? m_presentation.stageCamera().displayed.get() : StageCamera{};
}

bool StageCanvas::showsPointer() const {
    return m_look.showsTouches && m_phone.isStreaming() && isStageMode() && !m_presentation.isPointerOverOverlay.get();
}

// Computes the layout everything is heading for; what is shown may lag behind it in the spring.
// The order matters: size and rotation are stored first because frameViewer() reads them, the
// frame is resolved before the layout that needs its shape, and the spring, the turn tracker and
// the camera take the finished layout.
void StageCanvas::relayout() {
    // The steps below move the pointer and set camera values that this canvas also observes, and
    // their callbacks may lead back here. The flag makes such a nested call return at once.
    if (m_isRelayingOut)
        return;
    m_isRelayingOut = true;
    m_look = m_presentation.appearance().value();
    const Size video = m_phone.videoSize();
    const ScreenRotation rotation = m_phone.rotation();
    m_laidOutVideo = video;
    m_laidOutRotation = rotation;
    m_reveal.setStreaming(m_phone.isStreaming(), now());
    m_laidOutViewer = frameViewer();
    m_frame = m_presentation.frames().resolvedFrame(m_laidOutViewer, m_look);

    StageLayout::Input input;
    input.canvas = {double(width()), double(height())};
    input.fills = m_isOutput || m_look.canvasAspect == CanvasAspect::free;
    input.aspect = m_look.canvasAspect;
    input.phoneScale = m_look.stagePhoneScale;
    input.phoneOffset = m_look.stagePhoneOffset;
    input.frame = frameShape(m_frame);
    input.videoSize = video;
    // During a drag the phone's centre comes from the drag, snapping included; the stored offset
    // is written when the drag ends.
    if (m_drag)
        input.dragCenter = m_drag->snap.center;
    StageCameraController& camera = m_presentation.stageCamera();
    // This is the camera's target, not its displayed value. Steps of the camera's animation change
    // `displayed` and just repaint, so they need no new layout.
    input.camera = isStageMode() ? camera.camera.get() : StageCamera{};
    m_layout = StageLayout::of(input);
    m_layoutSpring.update({m_look.canvasAspect, m_look.stagePhoneOffset, m_look.stagePhoneScale, frameName(m_frame),
                           orientedSize(rotation, video.width, video.height)},
                          m_layout, now());
    m_turnTracker.update(rotation, m_layout.zoomedPhoneSize);
    if (const auto pending = m_turnTracker.takePending())
        startTurn(*pending);

    m_motionBackground.follow(m_look);
    camera.response = cameraFeelResponse(m_look.cameraFeel);
    camera.aim = m_look.zoomAim;
    AmbientBackground& ambient = m_presentation.ambientBackground();
    ambient.setActive(isAmbientActive());
    ambient.setIntensity(m_look.ambientIntensity);
    ambient.setBackground(m_look.ambientBase);
    ambient.setStyle(m_look.ambientStyle);
    ambient.setPhoneAspect(m_layout.phoneAspect());
    // These values are shared, and an output canvas of another size would overwrite the phone's
    // place and the recorded scene with its own.
    if (!m_isOutput) {
        camera.phoneFrame = m_layout.normalizedPhoneRect();
        // Where the standard shots aim.
        m_presentation.stagePhoneFrame = camera.phoneFrame;
        m_presentation.recordingSource().setScene(m_layout.stage.isEmpty() ? std::nullopt
                                                                           : std::optional(recordingScene(m_layout)));
    }
    // The other fingers are kept as points on the picture, so a new layout changes where they lie
    // on the stage.
    applyFingers();
    // A finger resting on the phone stays on its point of the picture when the phone
    // moves on the stage, as the other fingers do.
    if (m_heldPhoneTouch && m_pointer->isPressed())
        placePointerOnPicture(*m_heldPhoneTouch, false);
    // X11 sends no crossing event when the stage moves under a still mouse: look again.
    if (m_hover)
        handleHover(m_hover);
    // The look, the mode and the overlays decide whether the pointer is drawn, and any of them may
    // be why the layout runs.
    if (!m_isOutput)
        setCursor(hidesCursor() ? Qt::BlankCursor : Qt::ArrowCursor);
    // Cleared before onLaidOut runs, so a listener that asks for another layout gets one instead
    // of being stopped by the guard.
    m_isRelayingOut = false;
    update();
    if (onLaidOut)
        onLaidOut();
}

// Installs the hooks by which a camera ride carries the pointer along. hidesCursor() splits the
// work: while the cursor is hidden the drawn pointer rides alone and the real cursor is set once
// at the end; while it is visible the real cursor is moved with each step.
void StageCanvas::wireCamera() {
    if (m_isOutput)
        return;
    StageCameraController& camera = m_presentation.stageCamera();
    // Reports how far the mouse was moved by hand since the last call, as a fraction of the stage:
    // 30 points on a stage 600 wide give 0.05. The first call has no earlier position and yields
    // zero.
    camera.rideDrift = [this] {
        const Rect& stage = m_layout.stage;
        // Forgetting the last position keeps the distance covered meanwhile from arriving as one
        // jump when drift is measured again.
        if (!hidesCursor() || !underMouse() || stage.isEmpty()) {
            m_warp.lastMouse.reset();
            return Point{0, 0};
        }
        const QPoint mouse = QCursor::pos();
        const QPoint last = m_warp.lastMouse.value_or(mouse);
        m_warp.lastMouse = mouse;
        return Point{(mouse.x() - last.x()) / stage.width(), (mouse.y() - last.y()) / stage.height()};
    };
    // `p` is a fraction of the stage. On a 600 by 400 stage whose corner is at 20, 10, the point
    // 0.5, 0.5 becomes 320, 210 in the widget.
    camera.onRide = [this](Point p) {
        const Rect& stage = m_layout.stage;
        const QPointF local(stage.minX() + p.x * stage.width(), stage.minY() + p.y * stage.height());
        m_pointer->jump(toPoint(local));
        // With the mouse elsewhere or another window active the real cursor stays where it is.
        // Dropping rideEnd keeps the end of the ride from moving it too.
        if (!underMouse() || !isActiveWindow()) {
            m_warp.rideEnd.reset();
            m_warp.lastWarp.reset();
        } else if (hidesCursor()) {
            m_warp.rideEnd = local;
        } else {
            // Remembered so that isCursorCarried() can tell the hover this move causes from a
            // mouse moved by hand.
            m_warp.lastWarp = mapToGlobal(local.toPoint());
            QCursor::setPos(*m_warp.lastWarp);
        }
    };
    camera.onRideEnd = [this] {
        // On X11 the real cursor lands on the ridden point; Wayland moves no cursor, and
        // the drawn pointer alone shows where the ride ended.
        if (m_warp.rideEnd && underMouse()) {
            m_warp.lastWarp = mapToGlobal(m_warp.rideEnd->toPoint());
            QCursor::setPos(*m_warp.lastWarp);
        }
        m_warp.rideEnd.reset();
        m_warp.lastMouse.reset();
    };
}

// Takes a rectangle given relative to the phone's corner through two mappings: the springing
// layout places it on the stage, then the displayed camera places it in the widget. Two opposite
// corners are enough as long as the camera zooms and shifts without rotating.
QRectF StageCanvas::shownFrameRect(Rect StageLayout::*part) const {
    const StageLayout shown = m_layoutSpring.shown(m_layout, now());
    const Rect& inFrame = shown.*part;
    const Point topLeft = shown.phoneTopLeft();
    const StageCamera camera = shownCamera();
    const Point a = cameraViewPoint(camera, shown.stage, {topLeft.x + inFrame.minX(), topLeft.y + inFrame.minY()});
    const Point b = cameraViewPoint(camera, shown.stage, {topLeft.x + inFrame.maxX(), topLeft.y + inFrame.maxY()});
    return QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y));
}

QRectF StageCanvas::shownScreenRect() const { return shownFrameRect(&StageLayout::screenRect); }

// Measures the radius from the screen's mask, so it is 0 until a paint has built the layers. The
// measurement is kept under the mask's cache key and scaled by the shown width over the layout's
// width: a radius of 40 at a zoom of 1.5 gives 60.
double StageCanvas::shownScreenCornerRadius() const {
    if (!m_layers || m_layout.screenRect.width() <= 0)
        return 0;
    const qint64 key = m_layers->screenMask.cacheKey();
    if (key != m_screenCorner.maskKey)
        m_screenCorner = {key, SceneLayers::measureScreenCornerRadius(m_layers->screenMask, m_layers->phoneScale)};
    const double width = m_layoutSpring.shown(m_layout, now()).screenRect.width();
    return width > 0 ? m_screenCorner.radius * shownScreenRect().width() / width : 0;
}

QRect StageCanvas::shownPictureRect() const {
    // A pixel more on every side takes in the edge pixels the resampling touches.
    return shownFrameRect(&StageLayout::videoRect).toAlignedRect().adjusted(-1, -1, 1, 1);
}

// Empty without a transition and also once it has played out, which is how paintEvent() knows to
// drop it.
std::optional<EntranceState> StageCanvas::entrancePose(const StageLayout& layout) const {
    if (!m_entrance)
        return std::nullopt;
    return entranceAfter(m_look, recordingScene(layout).phoneRect, layout.stage.size, shownCamera(),
                         m_entrance->isEntering, now() - m_entrance->since);
}

// Seconds on the executor's clock. Start times and sample times both come from here, so they can
// be subtracted from each other.
double StageCanvas::now() const { return Seconds(m_executor.now().time_since_epoch()).count(); }

// Freezes the old picture, then drives the turn by three delayed steps: moving starts on the
// executor's next pass, turning ends after turnDuration, and the still is dropped after
// stillLifetime. Starting later rather than at once lets the begun state be set up first.
void StageCanvas::startTurn(const PhoneTurnTracker::Pending& pending) {
    // Old handles are let go when no turn is animating. Otherwise they stay, since steps of the
    // running turn may be due and the destructor must be able to cancel them.
    if (!m_turn.isAnimating(now()))
        m_turnSteps.clear();
    // The still is the last frame from before the turn, rotated against it: a turn of 90 degrees
    // gives it -90. Without such a frame there is no still, and m_turn is told so.
    m_frozenFrame =
        FrozenFrame::of(m_phone.recentFrame ? m_phone.recentFrame(pending.from) : nullptr, -pending.turn.degrees);
    m_turn.begin(pending.turn, m_frozenFrame.has_value());
    // The steps of one turn run to their end even when a later turn starts meanwhile.
    m_turnSteps.push_back(m_executor.postAfter(Seconds(0), [this] {
        m_turn.startMoving(now());
        update();
    }));
    m_turnSteps.push_back(m_executor.postAfter(Seconds(PhoneTurnSequence::turnDuration), [this] {
        m_turn.endTurning(now());
        update();
    }));
    m_turnSteps.push_back(m_executor.postAfter(Seconds(PhoneTurnSequence::stillLifetime), [this] {
        m_turn.dropStill();
        m_frozenFrame.reset();
        update();
    }));
}

// The real cursor gives way once the drawn pointer has a place. Without a point it has to stay
// visible, or nothing would mark the mouse.
bool StageCanvas::hidesCursor() const { return showsPointer() && m_pointer->point.get().has_value(); }

// Tells whether a hover during a ride comes from the ride itself. With the cursor hidden, being
// over this active window is enough. With it visible, it must lie within 3 points of where it was
// last put: 2 right and 2 down (about 2.8) still counts, 3 and 3 (about 4.2) does not.
bool StageCanvas::isCursorCarried() const {
    if (hidesCursor())
        return underMouse() && isActiveWindow();
    if (!m_warp.lastWarp)
        return false;
    const QPoint d = QCursor::pos() - *m_warp.lastWarp;
    return std::hypot(d.x(), d.y()) <= 3;
}

// Takes events as points on the phone's picture, from the mouse as well as from
// handlePhoneTouch(). It updates the touch marks, the pressed state, the camera and the live
// press, and moves the pointer last. An event without a point, such as a release off the picture,
// still changes the pressed state.
void StageCanvas::handlePointer(const PointerEvent& event) {
    if (!isStageMode())
        return;
    m_touches.update(event);
    StageCameraController& camera = m_presentation.stageCamera();
    switch (event.kind) {
    case PointerEvent::Kind::hover:
        if (!event.point)
            return;
        break;
    case PointerEvent::Kind::down:
        m_pointer->setIsPressed(true);
        camera.isPressing = true;
        m_presentation.livePress(event.point);
        break;
    case PointerEvent::Kind::move:
        if (event.point)
            m_presentation.liveMove(*event.point);
        break;
    case PointerEvent::Kind::up:
        m_pointer->setIsPressed(false);
        camera.isPressing = false;
        // Hands the camera the position it already has, so that it looks at it again now that
        // isPressing is off, without waiting for the mouse to move.
        camera.movePointer(camera.pointer.get());
        m_presentation.liveRelease();
        break;
    }
    if (event.point)
        placePointerOnPicture(*event.point, event.kind == PointerEvent::Kind::down);
}

// Maps with the layout's target camera, not the displayed one, and gives the camera the same place
// as a fraction of the stage. During a ride the camera leads the pointer, so nothing is moved
// here. An empty stage has no fractions and would mean dividing by zero.
void StageCanvas::placePointerOnPicture(Point onPicture, bool isPress) {
    StageCameraController& camera = m_presentation.stageCamera();
    if (camera.ride)
        return;
    const Rect& stage = m_layout.stage;
    const Point view = cameraViewPoint(m_layout.camera, stage, m_layout.stagePointOnPicture(onPicture));
    m_pointer->move(view, isPress);
    if (!stage.isEmpty())
        camera.movePointer({(view.x - stage.minX()) / stage.width(), (view.y - stage.minY()) / stage.height()});
}

// Follows the mouse in widget coordinates; no value means it has left. A recent phone touch or a
// held press outranks it, so the pointer is not pulled away from the finger.
void StageCanvas::handleHover(std::optional<QPointF> local) {
    if (m_pointer->phoneTouchUntil > m_pointer->uptime() || m_pointer->isPressed())
        return;
    StageCameraController& camera = m_presentation.stageCamera();
    if (camera.ride) {
        // Hover that the ride itself causes is passed over. A mouse moved by hand ends the ride,
        // and its position then applies as usual.
        if (isCursorCarried())
            return;
        camera.ride.reset();
        camera.syncRide();
    }
    const Rect& stage = m_layout.stage;
    if (!local || stage.isEmpty()) {
        m_pointer->move(std::nullopt, false);
        return;
    }
    const Point p = toPoint(*local);
    // The right and bottom edges are already outside: on a stage from 0 to 600, x = 600 is not on
    // it.
    const bool inside = p.x >= stage.minX() && p.x < stage.maxX() && p.y >= stage.minY() && p.y < stage.maxY();
    m_pointer->move(inside ? std::optional<Point>(p) : std::nullopt, false);
    // The camera gets the position even when the pointer is hidden for lying outside; 630 on a
    // stage 600 wide arrives as 1.05.
    camera.movePointer({(p.x - stage.minX()) / stage.width(), (p.y - stage.minY()) / stage.height()});
}

// For 1.2 seconds after each such event handleHover() ignores the mouse, so the two do not fight
// over the pointer. The touched point is kept while the finger is down, for relayout() to place
// again on a moved phone, and is cleared on lifting.
void StageCanvas::handlePhoneTouch(const PointerEvent& event) {
    m_pointer->phoneTouchUntil = m_pointer->uptime() + 1.2;
    m_heldPhoneTouch = event.kind == PointerEvent::Kind::up ? std::nullopt : event.point;
    handlePointer(event);
}

void StageCanvas::setOtherFingers(std::vector<Point> onPicture) {
    m_otherFingers = std::move(onPicture);
    applyFingers();
}

// Turns the picture points into stage points. relayout() calls this each time, so an unchanged
// list returns early and neither repaints nor wakes the pointer. Lifting the last finger sets an
// empty list without waking it.
void StageCanvas::applyFingers() {
    if (m_isOutput)
        return;
    std::vector<Point> fingers = m_layout.stageFingers(m_otherFingers);
    if (fingers == m_pointer->fingers.get())
        return;
    const bool any = !fingers.empty();
    m_pointer->fingers.set(std::move(fingers));
    if (any)
        m_pointer->wake();
}

void StageCanvas::followPointer() {
    const auto& point = m_pointer->point.get();
    if (!point) {
        // A pointer that comes back appears where it is, without gliding there.
        m_pointerMotion = {};
    } else {
        m_pointerMotion.follow({*point, m_pointer->jumps.get(), m_pointer->isPressed(), m_pointer->isResting.get(),
                                m_pointer->velocity.get(), m_look.smoothsPointer},
                               now());
    }
    update();
}

// `magnification` is the total since the pinch began, not the latest step: callers add or multiply
// onto m_pinch, starting from 1.
void StageCanvas::pinch(double magnification) {
    m_pinch = magnification;
    m_presentation.stageCamera().pinch(magnification);
}

// Both the gesture's end and the wheel's timer lead here; whichever comes second finds m_pinch
// empty and does nothing.
void StageCanvas::endPinch() {
    if (!m_pinch)
        return;
    m_pinch.reset();
    m_wheelPinchEnd.stop();
    StageCameraController& camera = m_presentation.stageCamera();
    camera.pinchStartZoom.reset();
    camera.pinchContent.reset();
    // A zoom that is nearly none is let go: 1.04 returns to 1, while 1.06 stays.
    if (camera.camera.get().zoom < 1.05)
        camera.zoomTo(true, 1);
}

// With Ctrl held the steps multiply: two notches make 1.1 × 1.1 = 1.21, and one back returns to
// 1.1. A wheel reports no end, so the timer supplies it. An event nobody here uses is ignored,
// which lets Qt pass it on to the parent.
void StageCanvas::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Alt + wheel is the scroll zoom's; the rest over the picture scrolls the phone.
        if (!(event->modifiers() & Qt::AltModifier) && scrollPhone(*event))
            event->accept();
        else
            event->ignore();
        return;
    }
    // Each notch of the wheel zooms by a tenth.
    pinch(m_pinch.value_or(1) * std::pow(1.1, event->angleDelta().y() / 120.0));
    m_wheelPinchEnd.start();
}

// Falls back to the plain touch colour when adapting is off, the point lies off the picture, its
// brightness is unknown or no contrasting colour is offered. `layerPoint` is in widget coordinates
// and goes back through the displayed camera, because the colour has to suit what lies under the
// pointer now.
RGBAColor StageCanvas::pointerColor(Point layerPoint) const {
    if (!m_look.adaptsTouchColor)
        return m_look.touchColor;
    const auto q = m_layout.picturePoint(cameraStagePoint(shownCamera(), m_layout.stage, layerPoint));
    if (!q || !insideUnit(*q))
        return m_look.touchColor;
    const auto luminance = m_phone.frameHub.luminance(*q);
    if (!luminance)
        return m_look.touchColor;
    return pointerContrast(m_look.touchColor, *luminance).value_or(m_look.touchColor);
}

// Goes from the widget through the displayed camera to the stage, and from there to the picture's
// own 0…1 coordinates. The result can lie outside that range, so callers that need a hit also ask
// insideUnit().
std::optional<Point> StageCanvas::picturePointAt(QPointF local) const {
    return m_layout.picturePoint(cameraStagePoint(shownCamera(), m_layout.stage, toPoint(local)));
}

// Returns whether the wheel belonged to the phone. Over the picture that is true even when the
// steps come out as zero, so a tiny movement is not passed on to scroll something else.
bool StageCanvas::scrollPhone(const QWheelEvent& event) {
    if (m_isOutput || !m_phone.sendScroll || !m_presentation.isPhonePresent.get() || !isStageMode())
        return false;
    const auto q = picturePointAt(event.position());
    if (!q || !insideUnit(*q))
        return false;
    const auto pixel = videoPixelPoint(true, *q, m_phone.videoSize());
    if (!pixel)
        return false;
    // One wheel notch is 120 eighths of a degree; a trackpad reports pixels, counted
    // against the picture's width as it is shown.
    const Point lines{event.angleDelta().x() / 120.0, event.angleDelta().y() / 120.0};
    const QPoint pixels = event.pixelDelta();
    const double shownWidth = m_layout.screenRect.width() * shownCamera().zoom;
    const Point steps = phoneScrollVector(
        lines, pixels.isNull() ? std::nullopt : std::optional(Point{double(pixels.x()), double(pixels.y())}),
        shownWidth);
    if (steps.x != 0 || steps.y != 0)
        m_phone.sendScroll(*pixel, steps);
    return true;
}

// Sends one action in video pixels, with a pinch's mirrored finger ahead of the main one.
// m_lastPicturePoint follows the held finger so that releaseAt() can lift it without a point of
// its own, and is cleared on lifting. A point that maps to no pixel sends nothing.
void StageCanvas::sendPictureTouch(AndroidTouchAction action, Point normalised, bool clamp) {
    auto pixel = videoPixelPoint(clamp, normalised, m_phone.videoSize());
    if (!pixel)
        return;
    m_lastPicturePoint = action == AndroidTouchAction::up ? std::nullopt : std::optional(normalised);
    if (m_pinchFingers) {
        // Both fingers stay inside the pinch's safe rectangle, fixed when it began.
        pixel = clampedInto(m_pinchFingers->safe, *pixel);
        if (m_phone.sendPinchFinger)
            m_phone.sendPinchFinger(action, m_pinchFingers->mirroredPoint(*pixel));
        // Dropped after the mirrored finger's lift has been sent, so that neither finger stays
        // down.
        if (action == AndroidTouchAction::up)
            m_pinchFingers.reset();
    }
    m_phone.sendTouch(action, *pixel);
}

// A touch on the phone's frame is sent as one at the nearest place on the screen, so a swipe can
// begin on the frame. Left of the screen and halfway down gives 0, 0.5, which on a 1080 by 2400
// video is pixel 0, 1200.
void StageCanvas::sendBezelTouch(AndroidTouchAction action, QPointF local) {
    const Point s = cameraStagePoint(shownCamera(), m_layout.stage, toPoint(local));
    const Point topLeft = m_layout.phoneTopLeft();
    const Rect screen{{topLeft.x + m_layout.screenRect.minX(), topLeft.y + m_layout.screenRect.minY()},
                      m_layout.screenRect.size};
    const Point q = normalizedInRect(s, screen);
    const Size video = m_phone.videoSize();
    m_phone.sendTouch(action, {q.x * video.width, q.y * video.height});
}

// Decides what the press belongs to, trying the picture, then the phone's frame, then the
// backdrop. m_press keeps that choice until the release, so a finger dragged off the picture still
// goes to the phone. A further press while one is held is ignored.
void StageCanvas::pressAt(QPointF local, QPointF global, bool pinch) {
    m_lastLocal = local;
    if (m_isOutput || m_press != Press::none)
        return;
    const bool phoneShown = m_presentation.isPhonePresent.get() && isStageMode();
    const auto q = picturePointAt(local);
    if (phoneShown && q && insideUnit(*q)) {
        m_press = Press::picture;
        // Cleared first, so that a press without Shift never inherits the pair of an earlier one.
        m_pinchFingers.reset();
        if (pinch && m_phone.supportsPinch && m_phone.supportsPinch())
            m_pinchFingers = PinchFingers::within(m_phone.videoSize());
        sendPictureTouch(AndroidTouchAction::down, *q, true);
        handlePointer({PointerEvent::Kind::down, q});
        return;
    }
    const Point s = cameraStagePoint(shownCamera(), m_layout.stage, toPoint(local));
    const Point topLeft = m_layout.phoneTopLeft();
    QPainterPath phone;
    // The phone's outline is approximated with corners of 12 % of its shorter side: 36 points on a
    // phone 300 wide. A press in the cut-off corner falls through to the backdrop.
    const double radius = std::min(m_layout.phoneSize.width, m_layout.phoneSize.height) * 0.12;
    phone.addRoundedRect(QRectF(topLeft.x, topLeft.y, m_layout.phoneSize.width, m_layout.phoneSize.height), radius,
                         radius);
    if (phoneShown && phone.contains(QPointF(s.x, s.y))) {
        m_press = Press::bezel;
        sendBezelTouch(AndroidTouchAction::down, local);
        return;
    }
    m_press = Press::backdrop;
    // Kept in global coordinates, so the drag's length does not depend on where the widget lies.
    m_pressGlobal = global;
}

void StageCanvas::moveTo(QPointF local, QPointF global) {
    m_lastLocal = local;
    switch (m_press) {
    case Press::none: return;
    case Press::picture:
        if (const auto q = picturePointAt(local)) {
            sendPictureTouch(AndroidTouchAction::move, *q, true);
            handlePointer({PointerEvent::Kind::move, q});
        }
        return;
    case Press::bezel: sendBezelTouch(AndroidTouchAction::move, local); return;
    case Press::backdrop: {
        const QPointF translation = global - m_pressGlobal;
        if (!m_drag) {
            // Below 2 points the press still counts as a click, so a slightly unsteady hand
            // neither moves the phone nor resets the zoom.
            if (std::hypot(translation.x(), translation.y()) < 2)
                return;
            // Done once, as the drag begins. The mouse's distance is applied to the stage
            // unscaled, which matches the hand at a zoom of 1.
            StageCameraController& camera = m_presentation.stageCamera();
            camera.holdStart.reset();
            camera.zoomTo(true, 1);
            m_drag = PhoneDrag::startingAt(m_layout.phoneCenter);
        }
        // Without haptic hardware the tick for an engaging centre line is not felt.
        m_drag->update({translation.x(), translation.y()}, m_layout.phoneSize, m_layout.stage);
        relayout();
        return;
    }
    }
}

void StageCanvas::releaseAt(QPointF local, QPointF global) {
    // The release may come at a place no move event reported, so the drag takes in that last
    // stretch first.
    if (m_press == Press::backdrop)
        moveTo(local, global);
    // Cleared before anything is sent, so that a cancelPress() set off by the steps below finds no
    // press and does not lift the finger twice.
    const Press press = std::exchange(m_press, Press::none);
    switch (press) {
    case Press::none: return;
    case Press::picture: {
        // Without a point here the finger lifts where it last was, never left down.
        const auto q = picturePointAt(local);
        if (const auto lift = q ? q : m_lastPicturePoint)
            sendPictureTouch(AndroidTouchAction::up, *lift, true);
        handlePointer({PointerEvent::Kind::up, q});
        return;
    }
    case Press::bezel: sendBezelTouch(AndroidTouchAction::up, local); return;
    case Press::backdrop: endDrag(); return;
    }
}

// Ends a held press as if it were released where the mouse was last seen. Losing the focus, the
// mouse grab or the window's activation, or being hidden, may mean that no release event comes,
// and the finger would stay down on the phone.
void StageCanvas::cancelPress() {
    if (m_press == Press::none)
        return;
    releaseAt(m_lastLocal, mapToGlobal(m_lastLocal));
}

void StageCanvas::endDrag() {
    if (!m_drag)
        return;
    const Point offset = phoneOffsetFor(m_drag->snap.center, m_layout.stage);
    // The drag goes before the appearance is set: setting it reaches relayout() through the
    // observer, which would otherwise still take the phone's centre from the drag.
    m_drag.reset();
    Appearance look = m_presentation.appearance().value();
    look.stagePhoneOffset = offset;
    m_presentation.appearance().setValue(look);
    relayout();
}

// Shift is read at the press alone; pressing or letting go of it later does not change a pinch
// that has begun.
void StageCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressAt(event->position(), event->globalPosition(), event->modifiers() & Qt::ShiftModifier);
}

void StageCanvas::mouseMoveEvent(QMouseEvent* event) {
    // Kept so that relayout() can look again at a mouse that is not moving while the stage does.
    m_hover = event->position();
    if (m_press != Press::none)
        moveTo(event->position(), event->globalPosition());
    else
        handleHover(m_hover);
    if (!m_isOutput)
        setCursor(hidesCursor() ? Qt::BlankCursor : Qt::ArrowCursor);
}

void StageCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        releaseAt(event->position(), event->globalPosition());
}

// Qt sends this event in place of the second press, so the press is started here; without that,
// the second of two quick taps would not reach the phone. On the backdrop it is taken back at
// once, so it cannot turn into a drag.
void StageCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_isOutput || event->button() != Qt::LeftButton)
        return;
    pressAt(event->position(), event->globalPosition(), event->modifiers() & Qt::ShiftModifier);
    if (m_press == Press::backdrop) {
        m_press = Press::none;
        // The floating window's size while the phone floats, else the stage phone's.
        m_presentation.phoneSizing().restoreDefaultSize();
    }
}

// While a button is held the pointer stays, since a pressed mouse goes on reporting moves from
// outside the widget.
void StageCanvas::leaveEvent(QEvent*) {
    m_hover.reset();
    if (m_press == Press::none)
        handleHover(std::nullopt);
}

void StageCanvas::focusOutEvent(QFocusEvent*) { cancelPress(); }

void StageCanvas::hideEvent(QHideEvent*) { cancelPress(); }

bool StageCanvas::event(QEvent* event) {
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        cancelPress();
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        // Zoom reports are increments, so the total starts at 1: steps of 0.05 and 0.1 make 1.15.
        case Qt::BeginNativeGesture: m_pinch = 1; return true;
        // Zoom steps add up as the trackpad reports them.
        case Qt::ZoomNativeGesture: pinch(m_pinch.value_or(1) + gesture->value()); return true;
        case Qt::EndNativeGesture: endPinch(); return true;
        default: break;
        }
    }
    return QWidget::event(event);
}

void StageCanvas::resizeEvent(QResizeEvent*) {
    m_touches.resizeTo(size());
    relayout();
}

// The growing in plays on the first show alone; hiding and showing the canvas again does not
// repeat it.
void StageCanvas::showEvent(QShowEvent*) {
    if (m_appear.hasAppeared())
        return;
    m_appear.appear(now());
    update();
}

// Restates the layout relative to the stage's corner instead of the widget's: a phone at 120, 80
// on a stage at 20, 30 lands at 100, 50. Painting and recording both take their scene from here,
// so they agree on where things lie.
RecordingScene StageCanvas::recordingScene(const StageLayout& layout) {
    const Rect& stage = layout.stage;
    const Point topLeft = layout.phoneTopLeft();
    return {stage.origin,
            stage.size,
            Rect{{layout.canvasRect.minX() - stage.minX(), layout.canvasRect.minY() - stage.minY()},
                 layout.canvasRect.size},
            Rect{{topLeft.x - stage.minX(), topLeft.y - stage.minY()}, layout.phoneSize},
            layout.screenSize,
            layout.pointerDiameter()};
}

// Gathers what can differ from one picture to the next: the camera, the phone's pose, its video,
// the pointer, the fingers and the overlays. The layers that stay the same are built separately in
// paintEvent(). `layout` is the springing one there, so the poses match what is drawn.
SceneFrame StageCanvas::sceneFrame(const std::optional<QImage>& video, const StageLayout& layout) const {
    SceneFrame frame;
    const Rect& stage = layout.stage;
    const StageCamera camera = shownCamera();
    frame.camera = camera;
    frame.phoneRect = recordingScene(layout).phoneRect;
    frame.showsPhone = m_presentation.isPhonePresent.get();
    // The leaving phone stays on the stage until its exit has played.
    const std::optional<EntranceState> entrance = entrancePose(layout);
    if (entrance) {
        frame.showsPhone = true;
        frame.entrance = entrance;
    }
    // The first time the canvas is shown the phone grows in from 94 % and fades in.
    if (m_appear.isAnimating(now()) || !m_appear.hasAppeared()) {
        const PhoneAppearAnimation::Pose appear = m_appear.pose(now());
        EntranceState pose = frame.entrance.value_or(EntranceState{});
        // Multiplied, so a first appearance and an entrance that overlap combine: a scale of 0.94
        // on one of 0.5 gives 0.47.
        pose.scale *= appear.scale;
        pose.opacity *= appear.opacity;
        frame.entrance = pose;
    }
    // During a transition the screen shows the snapshot taken at its start, since the stream may
    // end while the phone is still leaving.
    frame.video = entrance ? m_entrance->image.screen : video;
    const auto& riding = m_presentation.stageCamera().ridingContent.get();
    const CanvasPointerLayer pointer{*m_pointer,
                                     camera,
                                     stage,
                                     showsPointer(),
                                     riding.has_value(),
                                     riding.value_or(Point{}),
                                     m_pointerMotion.pose(now()),
                                     m_pressedColor,
                                     m_look.touchColor,
                                     [this](Point at) { return pointerColor(at); }};
    CanvasPointerLayer::Poses poses = pointer.poses();
    frame.pointer = poses.pointer;
    frame.fingers = std::move(poses.fingers);
    // A motion background fading in comes in with the rest of the background.
    frame.ambient = m_motionBackground.overlays(m_look, recordingScene(layout), kMotionPixelsPerPoint);
    // Runs before the glow's layers are appended, so it fades the motion background alone.
    for (AmbientOverlay& motion : frame.ambient)
        motion.opacity *= m_backgroundFade.progress(now());
    // The glow around the phone fades with the phone's presence.
    for (AmbientOverlay& layer :
         liveAmbientOverlays(m_look, recordingScene(layout), m_presentation.ambientBackground(), true)) {
        // Layers that fill belong to the backdrop and keep their opacity when the phone goes.
        if (!layer.fills)
            layer.opacity *= m_glowOpacity.at(now());
        frame.ambient.push_back(std::move(layer));
    }
    return frame;
}

// Gives the hub's last frame, blurred and covered while a stream is being revealed, or nothing
// without a frame. The plain picture and the veiled one are each cached, so repeated paints of one
// frame do not convert or blur it again. `scale` is the target's pixels per point.
std::optional<QImage> StageCanvas::livePicture(double scale) {
    const auto& last = m_phone.frameHub.lastFrame();
    const VideoFrameRef video = last ? last->frame : nullptr;
    if (!video) {
        m_shownVideo = {};
        return std::nullopt;
    }
    // One picture per frame, so that the compositor knows a frame it has drawn before.
    if (video != m_shownVideo.frame)
        m_shownVideo = {video, m_presentation.framePictures()->picture(video)};
    const double time = now();
    const double cover = m_reveal.coverOpacity(time);
    const double blur = m_reveal.blur(time);
    // With no veil the shared picture goes out as it is, which keeps it recognisable to the
    // compositor.
    if (cover <= 0 && blur <= BlurAnimator::noBlur)
        return m_shownVideo.picture;
    // Veiled at the size the camera settles on, so that its steps reuse the picture.
    const double pixels = m_layout.camera.zoom * scale;
    const QSize size(std::max(1, int(std::ceil(m_layout.videoRect.width() * pixels))),
                     std::max(1, int(std::ceil(m_layout.videoRect.height() * pixels))));
    // The veil is made anew when the frame, the size, the blur or the cover differs from the
    // cached one. The blur is given in points: 10 at a zoom of 2 and a scale of 2 becomes 40
    // pixels.
    if (m_veiled.frame != video || m_veiled.size != size || m_veiled.blur != blur || m_veiled.cover != cover)
        m_veiled = {video, size, blur, cover, veiledPicture(m_shownVideo.picture, size, blur * pixels, cover)};
    return m_veiled.picture;
}

// Besides drawing, this moves state along: it replaces the cached layers, drops a finished
// entrance, tells listeners about a springing phone and decides whether another paint must follow.
// The steps depend on each other, as the fade needs the new layers and the scene frame needs the
// fade.
void StageCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The picture is drawn where the layout's spring has got to.
    const StageLayout shown = m_layoutSpring.shown(m_layout, now());
    const Rect& stage = shown.stage;
    const QRectF stageRect = toQRectF(stage);
    // Rounded corners leave bits of the stage's rectangle uncovered, and the repainted area may
    // reach beyond the stage; both would keep stale pixels without this fill.
    if (shown.cornerRadius > 0 || !stageRect.contains(event->rect()))
        painter.fillRect(rect(), m_isOutput ? QColor(Qt::black) : palette().color(QPalette::Window));
    if (stage.isEmpty())
        return;
    // The device painted on (the screen, or an image handed to render()) sets the pixels.
    const double scale = painter.device()->devicePixelRatioF();
    const RecordingScene scene = recordingScene(shown);
    const BackgroundPictures pictures = m_presentation.backgroundPictures().pictures(m_look);
    // The previous layers are handed in for reuse. If none can be built, the old ones stay and
    // this paint ends here.
    auto layers = SceneLayers::build(scene, m_look, m_frame, pictures, m_layers ? &*m_layers : nullptr,
                                     m_phone.videoSize(), scale);
    if (!layers)
        return;
    m_layers = std::move(layers);
    // A new background fades in over the old one; the cached layers keep the new one alone.
    const BackgroundFade::Shown background = BackgroundFade::Shown::of(m_look, pictures);
    // m_backgroundChange is set by any change of appearance, so its time is taken over just when
    // the background differs from the one shown. Otherwise moving the phone, say, would start a
    // fade.
    if (background != m_backgroundShown) {
        m_backgroundShown = background;
        m_backgroundShownSince = m_backgroundChange;
    }
    m_backgroundFade.follow(m_layers->background, background, m_backgroundShownSince, now());
    SceneLayers fadingLayers;
    const SceneLayers* drawn = &*m_layers;
    if (m_backgroundFade.isFading(now())) {
        fadingLayers = *m_layers;
        fadingLayers.background = m_backgroundFade.blended(now());
        drawn = &fadingLayers;
    }
    m_reveal.setStreaming(m_phone.isStreaming(), now());
    // Dropped before the scene frame is built, so the live video takes over from the snapshot in
    // this very paint.
    if (m_entrance && !entrancePose(shown))
        m_entrance.reset();
    const SceneFrame frame = sceneFrame(livePicture(scale), shown);
    const QSize output(static_cast<int>(std::ceil(stage.width() * scale)),
                       static_cast<int>(std::ceil(stage.height() * scale)));
    // Kept between paints: composePart() redraws one part and relies on the rest still holding the
    // last picture.
    if (m_picture.size() != output)
        m_picture = QImage(output, QImage::Format_ARGB32_Premultiplied);
    const bool turning = m_turn.isAnimating(now());
    // Only what is repainted is drawn again, such as the screen for a new frame.
    const QRect part =
        QRectF((event->rect().topLeft() - stageRect.topLeft()) * scale, QSizeF(event->rect().size()) * scale)
            .toAlignedRect()
            .adjusted(-1, -1, 1, 1);
    // A turning phone can sweep over any part of the stage, so the whole picture is composed.
    // `part` is in the picture's pixels: a repaint starting 10 points into the stage at a scale of
    // 2 begins at pixel 19, one pixel of margin included.
    if (turning)
        composeTurningPhone(frame, *drawn, scene, shown, m_turn.pose(now()));
    else if (part.contains(m_picture.rect()))
        m_compositor.compose(frame, *drawn, scene, false, m_picture);
    else
        m_compositor.composePart(frame, *drawn, scene, m_picture, part);

    // The picture is opaque: drawn as such it is copied rather than blended.
    QImage opaque(m_picture.constBits(), m_picture.width(), m_picture.height(), m_picture.bytesPerLine(),
                  QImage::Format_RGB32);
    // `opaque` shares m_picture's memory, so m_picture has to stay as it is until the drawing
    // below is done. The ratio brings the size back to points: 1200 pixels at 2 cover 600.
    opaque.setDevicePixelRatio(scale);
    if (shown.cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(stageRect, shown.cornerRadius, shown.cornerRadius);
        painter.setClipPath(clip);
    } else {
        painter.setClipRect(stageRect, Qt::IntersectClip);
    }
    painter.drawImage(stageRect.topLeft(), opaque);

    // The snap guides show only on the stage, never in a recording.
    if (shown.camera.zoom <= 1)
        SnapGuides{stage, m_drag ? std::optional(m_drag->snap) : std::nullopt}.paint(
            painter, palette().color(QPalette::Highlight));
    if (m_showsZoomGravity)
        ZoomGravityOverlay{m_presentation.stageCamera().gravityCenter, shownCamera(), stage}.paint(painter);
    const bool fading = std::any_of(frame.ambient.begin(), frame.ambient.end(),
                                    [](const AmbientOverlay& layer) { return layer.progress < 1; });
    const double time = now();
    // What lies over the screen follows the springing phone, and lands with it.
    const bool springing = m_layoutSpring.isMoving(time);
    // m_wasSpringing allows one more call after the spring has stopped; without it, what lies over
    // the screen would rest at the last moving position instead of the final one.
    if ((springing || m_wasSpringing) && onLaidOut)
        onLaidOut();
    m_wasSpringing = springing;
    // Something that animates has to be named here, or it stands still after one picture until
    // another cause repaints. The entrance counts until a paint finds it finished and drops it.
    if (fading || turning || springing || m_backgroundFade.isFading(time) || m_glowOpacity.isMoving(time) ||
        m_reveal.isAnimating(time) || m_pointerMotion.isAnimating(time) || m_entrance || m_appear.isAnimating(time))
        m_fadeTimer.start();
    placeTouches(shown);
}

// Composes the stage without its phone, then the phone on a layer of its own, paints the old still
// into its screen and draws that layer turned and scaled. The separate layer lets frame, screen
// and still turn as one while the backdrop stays upright.
void StageCanvas::composeTurningPhone(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene,
                                      const StageLayout& layout, const PhoneTurnSequence::Pose& pose) {
    SceneFrame backdrop = frame;
    backdrop.showsPhone = false;
    m_compositor.compose(backdrop, layers, scene, false, m_picture);
    if (!frame.showsPhone)
        return;
    // The framed phone on a layer of its own, its live picture faded in over the black
    // screen as the turn ends.
    const QSize output = m_picture.size();
    const auto phoneLayer = [&](bool lit) {
        SceneFrame phone = frame;
        if (!lit)
            phone.video.reset();
        QImage layer(output, QImage::Format_ARGB32_Premultiplied);
        m_compositor.compose(phone, layers, scene, true, layer);
        return layer;
    };
    QImage phone = phoneLayer(pose.liveOpacity >= 1 && frame.video);
    // Between the two ends the lit phone is laid over the dark one: at 0.3 the live picture shows
    // with 30 % over black. At 0 or 1 a single layer is enough.
    if (pose.liveOpacity > 0 && pose.liveOpacity < 1 && frame.video) {
        QPainter mix(&phone);
        mix.setOpacity(pose.liveOpacity);
        mix.drawImage(0, 0, phoneLayer(true));
    }
    const QTransform toOutput = stageToOutput(frame.camera, scene.stageSize, output.width());
    if (m_frozenFrame)
        m_frozenFrame->opacity = pose.stillOpacity;
    if (m_frozenFrame && m_frozenFrame->opacity > 0) {
        // The old screen's picture, turned back to stand upright in the turned phone.
        const Rect& screen = layout.screenRect;
        // In stage points: the screen's place within the phone added to the phone's own. toOutput
        // then applies the camera and the pixel scale.
        const QRectF place(frame.phoneRect.minX() + screen.minX(), frame.phoneRect.minY() + screen.minY(),
                           screen.width(), screen.height());
        // Rounded as the screen's mask is, so the still's square corners do not cover the frame.
        const double radius = SceneLayers::measureScreenCornerRadius(layers.screenMask, layers.phoneScale);
        QPainter painter(&phone);
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        painter.setTransform(toOutput);
        QPainterPath clip;
        clip.addRoundedRect(place, radius, radius);
        painter.setClipPath(clip);
        painter.setOpacity(m_frozenFrame->opacity);
        // The clip was set before this shift and rotation, so it stays aligned with the screen
        // while the still is turned inside it.
        painter.translate(place.center());
        painter.rotate(m_frozenFrame->degrees);
        // A still turned by a quarter needs its sides swapped: to fill a place of 300 by 600 it is
        // drawn 600 by 300 and then rotated. Rounding absorbs angles such as 89.9999, and -90 %
        // 180 is -90, so turns the other way count too.
        const bool quarter = std::llround(m_frozenFrame->degrees) % 180 != 0;
        const QSizeF framed = quarter ? place.size().transposed() : place.size();
        painter.drawImage(QRectF(QPointF(-framed.width() / 2, -framed.height() / 2), framed), m_frozenFrame->image);
    }
    const QPointF centre = toOutput.map(QPointF(frame.phoneRect.midX(), frame.phoneRect.midY()));
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the centre to the origin and back makes the phone turn and scale about its own middle
    // rather than the picture's corner.
    painter.translate(centre);
    painter.rotate(pose.turn.degrees);
    painter.scale(pose.turn.scale, pose.turn.scale);
    painter.translate(-centre);
    painter.drawImage(0, 0, phone);
}

// Uses the same springing layout and displayed camera as the paint it follows, so the touch marks
// stay on the phone while it moves. They are hidden during a turn, because the upright rectangles
// passed here cannot follow a rotation.
void StageCanvas::placeTouches(const StageLayout& shown) {
    const StageCamera camera = shownCamera();
    const Point topLeft = shown.phoneTopLeft();
    const auto onCanvas = [&](const Rect& inFrame) {
        const Point a = cameraViewPoint(camera, shown.stage, {topLeft.x + inFrame.minX(), topLeft.y + inFrame.minY()});
        const Point b = cameraViewPoint(camera, shown.stage, {topLeft.x + inFrame.maxX(), topLeft.y + inFrame.maxY()});
        return QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y));
    };
    const bool isShown = m_look.showsTouches && m_phone.isStreaming() && isStageMode() &&
                         m_presentation.isPhonePresent.get() && !m_turn.isAnimating(now());
    m_touches.place(isShown, onCanvas({{0, 0}, shown.phoneSize}), onCanvas(shown.videoRect), m_look, {});
}

}  // namespace mirovan
