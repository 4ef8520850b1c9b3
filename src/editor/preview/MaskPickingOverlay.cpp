/*
 * Turns the editor's open pick into a dimmed, lit and pulsing layer, and mouse gestures back into
 * prompts for the editor. Model signals arrive in pickingChanged, highlightChanged and refresh,
 * which set the fades, the glow and the stored points; painting then reads that state. Press, move
 * and release share m_press and m_band, and the release sends the pick in fractions of the
 * widget's size. Showing clears what the last gesture left behind, and hiding stops the frame
 * timer.
 */
#include "editor/preview/MaskPickingOverlay.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

#include "editor/model/EditorModel.h"
#include "editor/preview/EditorPreview.h"
#include "editor/preview/AIRipples.h"
#include "editor/preview/IntelligenceGlow.h"
#include "editor/preview/PickingPulse.h"
#include "editor/timeline/ObserveModel.h"

namespace mirovan {

namespace {

// Both ends start at 0, so the current value reads 0 until fadeTo first runs. The owner is the
// parent too, so the animation dies with the widget it repaints.
QVariantAnimation* fade(int milliseconds, QWidget* owner) {
    auto* animation = new QVariantAnimation(owner);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(0.0);
    animation->setEndValue(0.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner, [owner] { owner->update(); });
    return animation;
}

// Begins at the value reached so far, so a reversal does not jump: a fade in caught at 0.4 goes
// from 0.4 down to 0. The value is read first because setting new ends can alter it.
void fadeTo(QVariantAnimation* animation, double target) {
    const double now = animation->currentValue().toDouble();
    animation->stop();
    animation->setStartValue(now);
    animation->setEndValue(target);
    animation->start();
}

double secondsNow() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

}  // namespace

// The rubber band of a drag, above the click ripples.
class MaskPickingOverlay::BandLayer : public QWidget {
public:
    explicit BandLayer(MaskPickingOverlay& overlay) : QWidget(&overlay), m_overlay(overlay) {
        // Mouse events go straight to the overlay, which owns the whole gesture.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& band = m_overlay.band();
        if (!band)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The border lies inside the band's edge.
        constexpr double kLine = 1.5;
        QPen pen(Qt::white, kLine, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Dash lengths count in pen widths, so the division by kLine gives dashes of 5 points and
        // gaps of 4 whatever the width.
        pen.setDashPattern({5 / kLine, 4 / kLine});
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.08));
        painter.drawRect(band->adjusted(kLine / 2, kLine / 2, -kLine / 2, -kLine / 2));
    }

private:
    MaskPickingOverlay& m_overlay;
};

MaskPickingOverlay::MaskPickingOverlay(EditorModel& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setCursor(Qt::CrossCursor);
    m_glow = new IntelligenceGlowFrame(this);
    m_glow->hide();
    // Bottom to top over the dim, the light and the pulse this draws itself.
    m_ripples = new AIRipples(this);
    m_bandLayer = new BandLayer(*this);
    m_lightFade = fade(kLightFadeMs, this);
    // This also runs after a fade in, when the model still has a highlight and the picture must
    // stay. The stop() in fadeTo does not emit finished, so an interrupted fade out does not drop
    // the picture early.
    connect(m_lightFade, &QVariantAnimation::finished, this, [this] {
        if (!m_editor.picking().maskHighlight().get())
            m_highlight.reset();
    });
    m_workFade = fade(kWorkFadeMs, this);
    m_observers.push_back(observeModel(editor.picking().maskPicking(), [this](const auto&) { pickingChanged(); }));
    m_observers.push_back(observeModel(editor.picking().maskHighlight(), [this](const auto&) { highlightChanged(); }));
    // The camera of the shown picture places everything drawn here.
    m_observers.push_back(editor.stillPreview().previewChanged().connect([this] { refresh(); }));
    // An explicit hide keeps the overlay from appearing along with its parent; pickingChanged
    // shows it when there is a pick, including one already open at construction.
    hide();
    pickingChanged();
    highlightChanged();
}

MaskPickingOverlay::~MaskPickingOverlay() = default;

void MaskPickingOverlay::pickingChanged() {
    const auto& pick = m_editor.picking().maskPicking().get();
    if (!pick) {
        hide();
        return;
    }
    // Showing must come before the refresh below, which returns at once while the overlay is
    // hidden.
    if (isHidden()) {
        show();
        raise();
    }
    // The fade starts on a change of the working state, so further updates during the same work do
    // not restart it.
    if (pick->isWorking != m_wasWorking) {
        m_wasWorking = pick->isWorking;
        fadeTo(m_workFade, m_wasWorking ? 1 : 0);
    }
    refresh();
}

void MaskPickingOverlay::highlightChanged() {
    const auto& highlight = m_editor.picking().maskHighlight().get();
    const bool had = m_highlight.has_value();
    if (highlight) {
        m_highlight = highlight;
        if (!had)
            fadeTo(m_lightFade, 1);
    } else if (had) {
        fadeTo(m_lightFade, 0);
    }
    update();
}

double MaskPickingOverlay::pulseOpacity() const { return m_workFade->currentValue().toDouble(); }

// The last click wins over the point the model offers. After a box drag m_tap is empty, so the
// model decides, and if it has no point either, refresh may show the glow instead.
std::optional<QPointF> MaskPickingOverlay::pulsePoint() const {
    const auto& pick = m_editor.picking().maskPicking().get();
    if (!pick || !pick->isWorking)
        return std::nullopt;
    if (m_tap)
        return m_tap;
    if (const auto point = m_editor.picking().pickPulsePoint({double(width()), double(height())}))
        return QPointF(point->x, point->y);
    return std::nullopt;
}

// Chooses between pulse and glow, places the chosen one and repaints. It can be called at any
// time, since nothing happens while the overlay is hidden; showEvent catches up.
void MaskPickingOverlay::refresh() {
    if (isHidden())
        return;
    const std::optional<QPointF> pulse = pulsePoint();
    const bool pulses = pulse.has_value();
    if (pulse)
        m_pulseAt = pulse;
    std::optional<EditorMaskPicking::PreviewMaskGeometry> geometry;
    // A click keeps the glow away even after its work has ended, until a box drag or a new show
    // clears m_tap.
    if (!pulses && !m_tap)
        if (const auto shape = m_editor.picking().pickingWorkingShape())
            geometry = m_editor.picking().previewMaskGeometry(*shape, {double(width()), double(height())});
    if (geometry) {
        m_pulseAt.reset();  // the glow stands in; no old ring fades out beside it
        QPainterPath contour;
        for (std::size_t i = 0; i < geometry->contour.size(); ++i) {
            const QPointF point(geometry->contour[i].x, geometry->contour[i].y);
            i == 0 ? contour.moveTo(point) : contour.lineTo(point);
        }
        // Closing an empty path leaves it empty, so a shape without contour points reaches
        // setRegion as nullopt, with its frame and roundness.
        contour.closeSubpath();
        const Rect& f = geometry->frame;
        m_glow->setGeometry(rect());
        m_glow->setRegion(QRectF(f.minX(), f.minY(), f.width(), f.height()),
                          contour.isEmpty() ? std::nullopt : std::optional(contour), geometry->roundness);
        m_glow->setScreenClip(screenClipped(m_editor, size()));
        // A glow already on show just takes its new region; it fades in when it was hidden or on
        // its way out.
        if (m_glow->isHidden() || m_glow->isFadingOut())
            m_glow->fadeIn(0, kWorkFadeMs);
    } else {
        m_glow->fadeOut(kWorkFadeMs);
    }
    // 16 ms gives about 60 repaints a second. The check leaves a running timer alone, and
    // timerEvent ends it.
    if (pulses && !m_frames.isActive())
        m_frames.start(16, this);
    update();
}

void MaskPickingOverlay::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_frames.timerId())
        return QWidget::timerEvent(event);
    // The ring breathes while it shows and while it fades out.
    if (!pulsePoint() && m_workFade->state() != QAbstractAnimation::Running)
        m_frames.stop();
    // This update also runs on the tick that stops the timer, so the last frame painted is one
    // without the ring.
    update();
}

void MaskPickingOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, kDim));
    paintLight(painter);
    const std::optional<QPointF> pulse = pulsePoint();
    const double fade = pulseOpacity();
    // While work goes on the ring stands at the live point, afterwards at m_pulseAt. That point
    // outlives the fade, so the running state decides whether it is still drawn.
    if (pulse || (m_pulseAt && fade > 0 && m_workFade->state() == QAbstractAnimation::Running))
        PickingPulse::paint(painter, pulse ? *pulse : *m_pulseAt, secondsNow(), fade);
}

void MaskPickingOverlay::paintLight(QPainter& painter) {
    if (!m_highlight || m_highlight->isNull())
        return;
    // The unit square stands for the whole video. The result is in fractions of the overlay: a
    // left edge of 0.25 in an overlay 800 points wide lands at x = 200.
    const auto video = m_editor.masks().previewRectForVideo({{0, 0}, {1, 1}});
    if (!video)
        return;
    const QRectF target(video->minX() * width(), video->minY() * height(), video->width() * width(),
                        video->height() * height());
    // The light is built in device pixels to stay sharp: a target of 400 × 300 points at a ratio
    // of 2 becomes 800 × 600.
    const QSize pixels = (target.size() * devicePixelRatioF()).toSize();
    if (pixels.isEmpty())
        return;
    painter.save();
    painter.setOpacity(m_lightFade->currentValue().toDouble());
    painter.drawImage(target, litHighlight(pixels));
    painter.restore();
}

// Rebuilds the picture when the highlight's cache key or the pixel size differs from the last
// call. m_highlight must be set, which paintLight checks, and the returned reference holds until
// the next rebuild.
const QImage& MaskPickingOverlay::litHighlight(QSize pixels) {
    if (m_litKey == m_highlight->cacheKey() && m_lit.size() == pixels)
        return m_lit;
    const QImage picture =
        m_highlight->convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The shadow: the picture's shape in white, softened over 3 points.
    QImage shape = picture;
    {
        QPainter white(&shape);
        // SourceIn keeps the alpha already there and replaces the colour. The inner scope ends
        // this painter before the shape is scaled.
        white.setCompositionMode(QPainter::CompositionMode_SourceIn);
        white.fillRect(shape.rect(), Qt::white);
    }
    // Scaling down and up again does the blur: at a device ratio of 2, 600 × 300 pixels shrink to
    // 100 × 50 and grow back with soft edges. The minimum of 1 keeps a tiny picture from becoming
    // a null image.
    const double soften = 3 * devicePixelRatioF();
    const QSize small(std::max(1, int(pixels.width() / soften)), std::max(1, int(pixels.height() / soften)));
    const QImage shadow = shape.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_lit = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_lit.fill(Qt::transparent);
    QPainter lit(&m_lit);
    lit.setOpacity(0.6);
    lit.drawImage(0, 0, shadow);
    lit.setOpacity(1);
    lit.drawImage(0, 0, picture);
    m_litKey = m_highlight->cacheKey();
    return m_lit;
}

void MaskPickingOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_press = event->position();
    m_band.reset();
}

void MaskPickingOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press)
        return QWidget::mouseMoveEvent(event);
    const QPointF at = event->position();
    // The distance must exceed kBandDistance: a move by (3, 2) is about 3.6 and stays a click, one
    // by (3, 4) is 5 and starts a band.
    const QPointF moved = at - *m_press;
    // Once a band, a band until the drag ends, even back near its start.
    if (std::hypot(moved.x(), moved.y()) > kBandDistance) {
        // The smaller coordinates become the corner, so any drag direction gives a positive size:
        // from (100, 80) to (60, 50) the band starts at (60, 50) and measures 40 × 30.
        m_band = QRectF(QPointF(std::min(m_press->x(), at.x()), std::min(m_press->y(), at.y())),
                        QSizeF(std::abs(moved.x()), std::abs(moved.y())));
        m_bandLayer->update();
    }
}

void MaskPickingOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_press)
        return QWidget::mouseReleaseEvent(event);
    m_press.reset();
    // Alt is often taken by the window manager; Control takes away as Option would.
    const Qt::KeyboardModifiers keys = event->modifiers();
    // Both flags can be true at once, as with Shift and Control together; they are passed on as
    // they are.
    const bool adds = keys.testFlag(Qt::ShiftModifier);
    const bool removes = keys.testFlag(Qt::AltModifier) || keys.testFlag(Qt::ControlModifier);
    const double w = width(), h = height();
    // Emptying m_band before the layer repaints makes the rubber band vanish, while the local copy
    // still feeds the pick.
    const std::optional<QRectF> band = std::exchange(m_band, std::nullopt);
    m_bandLayer->update();
    if (!band) {
        // The tap is stored before the pick is sent, so a model change reported during the call
        // already finds the new pulse point. A click at (200, 150) in an 800 × 600 overlay is sent
        // as (0.25, 0.25).
        m_tap = event->position();
        m_ripples->add(*m_tap);
        m_editor.picking().pickAtPoint({m_tap->x() / w, m_tap->y() / h}, adds, removes);
    } else {
        // Without this the pulse would stay at an earlier click and the glow would not show for
        // the box.
        m_tap.reset();
        m_editor.picking().pickInBox({{band->left() / w, band->top() / h}, {band->width() / w, band->height() / h}},
                                     adds, removes);
    }
    refresh();
}

void MaskPickingOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each pick starts without a band, a click or a pulse of the last one.
    m_press.reset();
    m_band.reset();
    m_tap.reset();
    m_pulseAt.reset();
    refresh();
}

void MaskPickingOverlay::hideEvent(QHideEvent* event) {
    m_frames.stop();
    // The glow goes at once, without a fade, so the next refresh that needs it starts with a fade
    // in.
    m_glow->hide();
    QWidget::hideEvent(event);
}

void MaskPickingOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages these layers, so they follow the size by hand. The glow and the model's
    // pulse point are computed from the size as well, hence the refresh.
    m_ripples->setGeometry(rect());
    m_bandLayer->setGeometry(rect());
    refresh();
}

}  // namespace mirovan
