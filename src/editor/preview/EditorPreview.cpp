#include "editor/preview/EditorPreview.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <utility>

#include "editor/model/EditorModel.h"
#include "editor/preview/AspectMorphView.h"
#include "editor/preview/CaptionOverlay.h"
#include "editor/preview/FollowingStatusPill.h"
#include "editor/preview/FramingBox.h"
#include "editor/preview/IntelligenceGlow.h"
#include "editor/preview/MaskPickingHint.h"
#include "editor/preview/MaskPickingOverlay.h"
#include "editor/preview/MaskPickingTools.h"
#include "editor/preview/PreviewImage.h"
#include "editor/preview/PreviewZoomBadge.h"
#include "editor/preview/TakeRecordingOverlay.h"
#include "editor/preview/WebcamOverlay.h"
#include "editor/timeline/ObserveModel.h"
#include "model/look/CameraSpring.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

constexpr double kCornerRadius = 20;
// A wheel notch without pixel deltas moves a magnified picture this far, and Ctrl+wheel
// magnifies by this much per notch.
constexpr double kPointsPerNotch = 40;
constexpr double kMagnificationPerNotch = 1.1;
// The follow's start and end ease out over this; other changes spring about as long.
constexpr int kFollowEaseMs = 300;
constexpr int kSpringMs = 200;
// The reset's spring (response 0.3 s, damping fraction 0.85) has settled by then.
constexpr int kResetSettlesMs = 500;

// The switch has no default, so compilers can warn about a style without a title; a value outside
// the enum gets an empty string.
QString maskTitle(MaskStyle style) {
    switch (style) {
    case MaskStyle::blur: return QStringLiteral("Blur");
    case MaskStyle::pixelate: return QStringLiteral("Pixelate");
    case MaskStyle::redact: return QStringLiteral("Redact");
    case MaskStyle::highlight: return QStringLiteral("Spotlight");
    }
    return {};
}

}  // namespace

// Asks for the screen's geometry at the given size, which must be that of the widget the clip is
// used in. Without a screen the result carries no clip, just the size.
ScreenClipped screenClipped(const EditorModel& editor, QSizeF size) {
    const auto screen = editor.masks().previewScreenGeometry({size.width(), size.height()});
    if (!screen)
        return ScreenClipped(std::nullopt, size);
    const Rect& frame = screen->frame;
    return ScreenClipped(ScreenClipped::Clip{QRectF(frame.minX(), frame.minY(), frame.width(), frame.height()),
                                             screen->radius},
                         size);
}

const QEasingCurve& EditorPreview::morphAnimation() {
    // A spring of response 0.5 s and damping fraction 0.88 over the time it takes to settle.
    static const QEasingCurve spring = [] {
        QEasingCurve curve;
        // setCustomType() takes a plain function pointer, so the lambda can't capture anything.
        // Progress from 0 to 1 is turned into seconds for the spring, and the last step gives
        // exactly 1, so the frame ends on the new aspect and not just near it.
        curve.setCustomType([](qreal progress) {
            return progress >= 1 ? 1.0 : springProgress(progress * kMorphSettles / 1000.0, 0.5, 0.88);
        });
        return curve;
    }();
    return spring;
}

EditorPreview::EditorPreview(EditorModel& editor, std::function<double()> steadyNow, QWidget* parent)
    : QWidget(parent), m_editor(editor) {
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    // Both start at the present aspect, so the first edit that leaves the shape alone doesn't
    // begin a morph.
    m_canvasAspect = m_aspect = editor.canvasGeometry().aspect;

    // Bottom to top; each overlay takes the pointer only where it has something.
    m_overlays = new QWidget(this);
    m_morphView = new AspectMorphView(editor.services().backgroundPictures, m_overlays);
    m_morphView->hide();
    m_webcam = new WebcamOverlay(editor, m_overlays);
    m_take = new TakeRecordingOverlay(editor, m_overlays);
    m_caption = new CaptionOverlay(editor, m_overlays);
    m_glow = new IntelligenceGlowFrame(m_overlays);
    m_glow->hide();
    m_framing = new FramingBox(m_overlays);
    m_framing->hide();
    m_picking = new MaskPickingOverlay(editor, m_overlays);
    // From here on the parent is the preview itself: these keep their size and their place at the
    // view's edges while the picture is magnified or panned.
    m_pill = new FollowingStatusPill(
        std::move(steadyNow), [&editor] { editor.following().cancelMaskTracking(); }, this);
    m_pill->hide();
    m_hint = new MaskPickingHint([&editor] { editor.picking().retryMaskPick(); }, this);
    m_hint->hide();
    m_tools = new MaskPickingTools(editor, this);
    m_tools->hide();

    m_badge = new PreviewZoomBadge([this] { resetMagnification(); }, this);
    m_badge->hide();

    // Back to the whole frame on a spring; a pinch or wheel on the way takes over.
    m_reset = new QVariantAnimation(this);
    m_reset->setDuration(kResetSettlesMs);
    m_reset->setStartValue(0.0);
    m_reset->setEndValue(1.0);
    QEasingCurve resetSpring;
    resetSpring.setCustomType([](qreal progress) {
        return progress >= 1 ? 1.0 : springProgress(progress * kResetSettlesMs / 1000.0, 0.3, 0.85);
    });
    m_reset->setEasingCurve(resetSpring);
    // From a magnification of 3, t = 0.5 gives 2 with half the pan, and t = 1.02 gives 0.96, which
    // is raised to 1.
    connect(m_reset, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        // The spring overshoots a little; the picture never gets smaller than the frame.
        m_view.magnification = std::max(1.0, m_resetFrom.magnification + (1 - m_resetFrom.magnification) * t);
        m_view.pan = {m_resetFrom.pan.x * (1 - t), m_resetFrom.pan.y * (1 - t)};
        layoutOverlays();
        update();
    });
    // Runs only when the spring reaches its end, not when stop() cuts it short, so a pinch that
    // takes over keeps its view. The sharper picture is asked for here once, not at each step.
    connect(m_reset, &QVariantAnimation::finished, this, [this] {
        m_view = {};
        layoutOverlays();
        update();
        requestDetail();
    });

    // The canvas's change of shape: the frame follows `m_aspect` on the morph spring.
    m_morph = new QVariantAnimation(this);
    m_morph->setDuration(kMorphSettles);
    m_morph->setStartValue(0.0);
    m_morph->setEndValue(1.0);
    m_morph->setEasingCurve(morphAnimation());
    // From 1.6 towards 0.8, a value of 0.25 gives an aspect of 1.4. The fitted size changes with
    // it, so a pan that was within bounds a step ago has to be clamped again.
    connect(m_morph, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_aspect = m_morphFrom + (m_canvasAspect - m_morphFrom) * value.toDouble();
        m_view.pan = PreviewGeometry::clampPan(m_view.pan, m_view.magnification, fittedSize(), containerSize());
        layoutOverlays();
        update();
    });
    connect(m_morph, &QVariantAnimation::finished, this, [this] {
        m_isMorphing = false;
        refreshMorphView();
    });

    m_observers.push_back(editor.stillPreview().previewChanged().connect([this] { update(); }));
    // The morph gives way once a picture of the new shape is on show.
    m_observers.push_back(
        observeModel(editor.stillPreview().previewAspect(), [this](const auto&) { refreshMorphView(); }));
    // Most edits leave the shape alone, and the first call then returns at once; the framing box
    // may still have moved with the edited zoom or mask.
    m_observers.push_back(observeModel(editor.editsRevision(), [this](int) {
        canvasAspectMayHaveChanged();
        refreshFramingBox();
    }));
    m_observers.push_back(observeModel(editor.rendererRevision(), [this](int) {
        canvasAspectMayHaveChanged();
        refreshFramingBox();
        refreshFollowing();
    }));
    m_observers.push_back(observeModel(editor.selection(), [this](const auto&) { refreshFramingBox(); }));
    m_observers.push_back(observeModel(editor.playhead(), [this](double) { refreshFramingBox(); }));
    m_observers.push_back(observeModel(editor.playback().isPlaying(), [this](bool) { refreshFramingBox(); }));
    m_observers.push_back(observeModel(editor.following().maskTracking(), [this](const auto&) {
        refreshFramingBox();
        refreshFollowing();
    }));
    m_observers.push_back(
        observeModel(editor.following().maskWorkingShape(), [this](const auto&) { refreshFollowing(); }));
    m_observers.push_back(observeModel(editor.playhead(), [this](double) { refreshFollowing(); }));
    m_observers.push_back(observeModel(editor.playback().isPlaying(), [this](bool) { refreshFollowing(); }));
    // An open pick starts over on each new frame; its highlight is drawn over the picture.
    m_observers.push_back(observeModel(editor.playhead(), [this](double) { m_editor.picking().pickPlayheadMoved(); }));
    m_observers.push_back(observeModel(editor.picking().maskPicking(), [this](const auto&) {
        refreshFramingBox();
        refreshPicking();
    }));
    // The setup is optional; without one there is no preparing state to watch.
    if (SmartMaskSetup* setup = editor.services().smartMaskSetup.get())
        m_observers.push_back(observeModel(setup->isPreparing(), [this](bool) { refreshPicking(); }));
    // The observers bring later changes; these calls show what the editor holds already.
    refreshFramingBox();
    refreshFollowing();
    refreshPicking();
}

EditorPreview::~EditorPreview() = default;

Size EditorPreview::containerSize() const { return {double(width()), double(height())}; }

// Uses m_aspect, the shape the frame has at this moment of a morph. requestDetail() uses
// m_canvasAspect instead, the shape it is heading for.
Size EditorPreview::fittedSize() const { return PreviewGeometry::fittedSize(containerSize(), m_aspect); }

// Painting, the overlays and clicks all take the frame from here, so they agree at any
// magnification.
QRectF EditorPreview::frameRect() const {
    const Rect frame = PreviewGeometry::frame(containerSize(), m_aspect, m_view.magnification, m_view.pan);
    return {frame.minX(), frame.minY(), frame.width(), frame.height()};
}

void EditorPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = frameRect();
    QPainterPath clip;
    clip.addRoundedRect(frame, kCornerRadius, kCornerRadius);
    painter.setClipPath(clip);
    // A true result asks for another repaint 33 ms later, about 30 a second, until paint() answers
    // false.
    if (PreviewImage::paint(painter, m_editor.stillPreview().preview(), frame))
        QTimer::singleShot(33, this, [this] { update(); });
}

void EditorPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The pan was clamped for the old size, so it is corrected before anything is laid out by it.
    m_view.pan = PreviewGeometry::clampPan(m_view.pan, m_view.magnification, fittedSize(), containerSize());
    layoutOverlays();
    requestDetail();
    // The hint and tools are centred by the view's width and need placing again.
    refreshPicking();
}

void EditorPreview::refreshPicking() {
    const auto& pick = m_editor.picking().maskPicking().get();
    m_hint->setVisible(pick.has_value());
    // The tools work on a selection: until there is one they have nothing to add to.
    m_tools->setVisible(pick && (pick->selection || pick->textRect));
    if (!pick)
        return;
    const SmartMaskSetup* setup = m_editor.services().smartMaskSetup.get();
    m_hint->setPicking(*pick, setup && setup->isPreparing().get());
    // Placed after setPicking(), so that a width changed by the new content counts in the
    // centring.
    m_hint->move((width() - m_hint->width()) / 2, 12);
    m_hint->raise();
    m_tools->refresh();
    m_tools->move((width() - m_tools->width()) / 2, height() - m_tools->height() - 12);
    m_tools->raise();
}

void EditorPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The wheel callback is installed only while the preview is shown; hideEvent() takes it away
    // again. scrollToPan() answers true for a wheel it has used.
    m_scroll.install([this](QObject& receiver, QWheelEvent& wheel) { return scrollToPan(receiver, wheel); });
    requestDetail();
}

void EditorPreview::hideEvent(QHideEvent* event) {
    m_scroll.remove();
    QWidget::hideEvent(event);
}

void EditorPreview::enterEvent(QEnterEvent*) { m_isHovering = true; }

void EditorPreview::leaveEvent(QEvent*) { m_isHovering = false; }

bool EditorPreview::scrollToPan(QObject& receiver, QWheelEvent& event) {
    // Only a wheel turned over the preview itself: a window or popup lying over it gets
    // its events even where they fall inside the preview's rectangle.
    const QWidget* view = qobject_cast<QWidget*>(&receiver);
    // The receiver may be a widget or a native window, so both are brought down to a window that
    // can be compared with the preview's own.
    const QWindow* target = view ? view->window()->windowHandle() : qobject_cast<QWindow*>(&receiver);
    if (!isVisible() || !m_isHovering || !target || target != window()->windowHandle())
        return false;
    const QPointF at = mapFromGlobal(event.globalPosition());
    if (!rect().contains(at.toPoint()))
        return false;
    // Angle deltas count 120 to a usual notch. A delta of 240 is two notches: 80 points of pan, or
    // with Ctrl a factor of 1.1 squared, 1.21.
    const QPointF notches = QPointF(event.angleDelta()) / 120.0;
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        // Ctrl+wheel stands in for a pinch where the pointer is.
        magnify(std::pow(kMagnificationPerNotch, notches.y()), at);
        // A wheel has no closing event like a pinch's, so each Ctrl step asks for the matching
        // detail itself.
        requestDetail();
        return true;
    }
    // At the whole frame there is nothing to pan, so the wheel is left to others.
    if (!(m_view.magnification > PreviewGeometry::kMagnifiedAbove))
        return false;
    // Exact pixel deltas, as touchpads may send, are preferred, so the picture moves with the
    // fingers; notches are the fallback. The detail needed depends on the magnification and not on
    // the pan, so none is requested here.
    const QPointF delta = event.pixelDelta().isNull() ? notches * kPointsPerNotch : QPointF(event.pixelDelta());
    m_view.pan = PreviewGeometry::clampPan({m_view.pan.x + delta.x(), m_view.pan.y + delta.y()},
                                           m_view.magnification, fittedSize(), containerSize());
    layoutOverlays();
    update();
    return true;
}

void EditorPreview::magnify(double factor, const QPointF& at) {
    // A reset still running would overwrite the new view at its next step.
    m_reset->stop();
    // The anchor is measured from the view's centre: in a view 800 by 600, a pointer at (600, 300)
    // gives (200, 0).
    const Point anchor{at.x() - width() / 2.0, at.y() - height() / 2.0};
    m_view = PreviewGeometry::magnified(m_view, factor, anchor, fittedSize(), containerSize());
    layoutOverlays();
    update();
}

bool EditorPreview::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // Each event carries a change, not a total: a value of 0.05 magnifies by 1.05.
            magnify(1 + gesture->value(), gesture->position());
            return true;
        }
        if (gesture->gestureType() == Qt::EndNativeGesture) {
            // Detail is asked for when the fingers lift, not at each step of the pinch.
            requestDetail();
            return true;
        }
    }
    return QWidget::event(event);
}

void EditorPreview::resetMagnification() {
    m_reset->stop();
    // Taken after stop(), so a second call midway goes on from the view on show without a jump.
    m_resetFrom = m_view;
    m_reset->start();
}

void EditorPreview::requestDetail() {
    // Before the first layout there is no size to work out a detail from.
    if (width() <= 0 || height() <= 0)
        return;
    // The final shape counts, so the picture asked for at the start of a morph fits the frame once
    // it has settled.
    const Size fitted = PreviewGeometry::fittedSize(containerSize(), m_canvasAspect);
    m_editor.stillPreview().requestPreviewDetail(
        PreviewGeometry::detailFactor(devicePixelRatioF(), m_view.magnification, fitted));
}

void EditorPreview::layoutOverlays() {
    m_overlays->setGeometry(frameRect().toAlignedRect());
    // This also stretches the caption's centre guide, a direct child here as well;
    // m_caption->refresh() below makes it one point wide again, so the refreshes have to follow
    // this loop. Deeper children, such as the caption's edit field, are left to their own parents.
    for (QWidget* overlay : m_overlays->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        overlay->setGeometry(m_overlays->rect());
    // The phone's place depends on the aspect, so it is worked out again at each step of the
    // morph.
    if (!m_morphView->isHidden())
        m_morphView->setPhoneRect(m_editor.stillPreview().normalizedPhoneRect(m_aspect));
    m_caption->refresh();
    m_webcam->refresh();
    m_take->refresh();
    // The glow's contour is in the overlays' coordinates and has to be rebuilt for their new size.
    refreshFollowing();
    const bool magnified = m_view.magnification > PreviewGeometry::kMagnifiedAbove;
    m_badge->setMagnification(m_view.magnification);
    m_badge->move(width() - m_badge->width() - 12, 12);
    m_badge->setShown(magnified);
    m_badge->raise();
}

// Called on every edit and every new renderer; just a real change of the aspect goes further.
void EditorPreview::canvasAspectMayHaveChanged() {
    const double aspect = m_editor.canvasGeometry().aspect;
    if (aspect == m_canvasAspect)
        return;
    m_canvasAspect = aspect;
    beginAspectMorph();
}

void EditorPreview::beginAspectMorph() {
    requestDetail();
    // The phone alone at the playhead stands in, at its new place, until a picture of
    // the new shape arrives; the next change replaces it.
    m_morphPhone = m_editor.stillPreview().makeMorphPhone();
    m_morphView->setPictures(m_editor.edits().look, m_morphPhone);
    m_isMorphing = true;
    m_morphView->appear();
    m_morphView->setPhoneRect(m_editor.stillPreview().normalizedPhoneRect(m_aspect));
    // From wherever the frame is towards the newest shape.
    m_morph->stop();
    // A change during a running morph starts from the aspect reached so far, so the frame doesn't
    // jump. Stopping midway doesn't emit finished, so m_isMorphing stays set.
    m_morphFrom = m_aspect;
    m_morph->start();
}

bool EditorPreview::showsMorph() const {
    if (m_isMorphing)
        return true;
    const auto& shown = m_editor.stillPreview().previewAspect().get();
    return m_morphPhone && shown && std::abs(*shown - m_canvasAspect) > 0.02;
}

void EditorPreview::refreshMorphView() {
    if (showsMorph()) {
        if (m_morphView->isHidden() || m_morphView->isFading())
            m_morphView->appear();
    } else {
        m_morphView->fadeOut();
    }
}

// Builds the box from the selection, a zoom before a mask, and hides it when neither can be
// framed.
void EditorPreview::refreshFramingBox() {
    std::optional<FramingBox::Setup> setup;
    EditorModel& editor = m_editor;
    // A running pick owns the picture: no box shades it or takes its clicks.
    if (editor.editingStateChanged() && !editor.picking().maskPicking().get()) {
        const auto placement = editor.placement();
        const auto limit = editor.zoomLimit();
        if (const auto zoom = editor.zooms().selectedZoom(); zoom && placement && limit) {
            const StageCamera camera = zoom->cameraRect(*placement, *limit);
            // The box is the part of the canvas the camera sees: zoom 2 with the focus at (0.5,
            // 0.5) gives a side of 0.5 from (0.25, 0.25).
            const double side = 1 / camera.zoom;
            // The callback keeps the id and not the zoom, which may have been edited by the time
            // the box is dragged.
            const Uuid id = zoom->id;
            // With a limit of 4 the two sides passed are 0.25 and about 0.83, those of zooms 4 and
            // 1.2. The max() keeps the first from exceeding the second when the limit is below
            // 1.2.
            setup = FramingBox::Setup{
                {{camera.focus.x - side / 2, camera.focus.y - side / 2}, {side, side}},
                QStringLiteral("Zoom %1\u00d7").arg(zoom->zoom, 0, 'f', 1),
                0,
                true,
                1 / std::max(1.2, *limit),
                1 / 1.2,
                [&editor, id](const Rect& rect) { editor.zooms().frameZoom(id, rect); },
            };
        } else if (const auto mask = editor.masks().selectedMask()) {
            const auto& tracking = editor.following().maskTracking().get();
            const bool followed = tracking && tracking->id == mask->id;
            const auto shape = editor.masks().maskShapeAtPlayhead(*mask);
            // A mask gets no box when its outline comes from a shape file, while it is being
            // followed, or when it has no shape at the playhead.
            if (!mask->shapeFile && !followed && shape) {
                const Uuid id = mask->id;
                setup = FramingBox::Setup{
                    *shape, maskTitle(mask->style), mask->roundness, false, 0.02, 1.0,
                    [&editor, id](const Rect& rect) {
                        // Desktops keep Alt-drags for moving windows: Shift moves the whole
                        // track as well.
                        const auto keys = QGuiApplication::queryKeyboardModifiers();
                        editor.masks().dragMaskFrame(
                            id, rect, keys.testFlag(Qt::AltModifier) || keys.testFlag(Qt::ShiftModifier));
                    },
                };
            }
        }
    }
    if (setup)
        m_framing->setSetup(std::move(*setup));
    // The old setup stays in the hidden box until the next one replaces it.
    m_framing->setVisible(setup.has_value());
    m_framing->raise();
}

// Shows the progress of a mask being followed in two places: a glow round the working shape, drawn
// in the picture, and a pill at the top of the view. The glow needs a stopped playhead and a
// shape; the pill needs only the tracking.
void EditorPreview::refreshFollowing() {
    EditorModel& editor = m_editor;
    const auto& tracking = editor.following().maskTracking().get();
    const auto& shape = editor.following().maskWorkingShape().get();
    const bool isAway = editor.masks().workingShapeIsOffFrame();
    const QSizeF size = m_overlays->size();
    std::optional<EditorMaskPicking::PreviewMaskGeometry> glow;
    if (tracking && shape && !editor.playback().isPlaying().get())
        glow = editor.picking().previewMaskGeometry(*shape, {size.width(), size.height()});
    if (glow) {
        QPainterPath contour;
        // The points become one closed outline. With no points the glow gets no outline, just the
        // frame and its roundness.
        for (std::size_t i = 0; i < glow->contour.size(); ++i) {
            const QPointF point(glow->contour[i].x, glow->contour[i].y);
            i == 0 ? contour.moveTo(point) : contour.lineTo(point);
        }
        if (!contour.isEmpty())
            contour.closeSubpath();
        const Rect& frame = glow->frame;
        m_glow->setRegion(QRectF(frame.minX(), frame.minY(), frame.width(), frame.height()),
                          contour.isEmpty() ? std::nullopt : std::optional(contour), glow->roundness);
        m_glow->setScreenClip(screenClipped(editor, size));
        // It comes a moment after the follow starts, so a short follow never flashes it.
        if (m_glow->isHidden() || m_glow->isFadingOut())
            m_glow->fadeIn(350, 200);
    } else {
        // With the animation of what removed it: the follow's end, or playback.
        m_glow->fadeOut(tracking ? kSpringMs : kFollowEaseMs);
    }

    // The glow has been dealt with above, so returning here still lets it fade.
    if (!tracking) {
        m_pill->hide();
        return;
    }
    FollowingStatusPill::Status status{*tracking, false, isAway, false};
    // The region is looked up by id; if it has been deleted in the meantime, isArea stays false.
    for (const MaskRegion& mask : editor.edits().masks)
        if (mask.id == tracking->id)
            status.isArea = mask.shapePrompt && mask.shapePrompt->box;
    if (SmartMaskSetup* setup = editor.services().smartMaskSetup.get())
        status.isPreparing = setup->isPreparing().get() && tracking->mode == MaskMotionMode::shape;
    m_pill->setStatus(status);
    // Sized to the new status before it is centred by its width.
    m_pill->adjustSize();
    m_pill->move((width() - m_pill->width()) / 2, 12);
    m_pill->show();
    m_pill->raise();
}

void EditorPreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !frameRect().contains(event->position())) {
        // Beside the picture: the editor's own click clears the selection.
        event->ignore();
        return;
    }
    // Only remembered here; the selection waits for the release.
    m_press = event->position();
}

void EditorPreview::mouseReleaseEvent(QMouseEvent* event) {
    // Taken and cleared in one step, so a release without a press on the picture selects nothing.
    const auto press = std::exchange(m_press, std::nullopt);
    if (!press)
        return;
    const QRectF frame = frameRect();
    const QPointF at = event->position() - frame.topLeft();
    // The release point counts, as a share of the frame: with the frame at (100, 50) and 800 by
    // 450 in size, a release at (500, 275) gives (0.5, 0.5), whatever the magnification.
    const Point point{at.x() / frame.width(), at.y() / frame.height()};
    m_editor.masks().selectMaskAt(point.x, point.y);
}

}  // namespace mirovan
