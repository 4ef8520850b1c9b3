/*
 * Lays out one segment for each capture mode and paints a single highlight capsule behind them
 * that slides to the drawn mode. A click goes through select(), which redraws and then reports the
 * mode; a change from outside goes through setSelection(), which reports nothing. Both use
 * showDrawnMode() to mark the segments and start the slide. While the slide runs its ticks place
 * m_thumb; at rest the resize and layout events do.
 */
#include "stage/window/CaptureModePicker.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "model/look/CameraSpring.h"
#include "stage/window/CaptureModeSegment.h"
#include "ui/ReduceMotion.h"

namespace mirovan {
namespace {

// Progress is not limited to 1, so a spring that overshoots carries the highlight past its goal:
// from x 0 to 100, progress 1.1 gives 110.
QRectF between(const QRectF& from, const QRectF& to, double progress) {
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height())};
}

void fillCapsule(QPainter& painter, const QRectF& area, QColor color, double opacity) {
    QPainterPath capsule;
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    color.setAlphaF(float(opacity));
    painter.fillPath(capsule, color);
}

}  // namespace

CaptureModePicker::CaptureModePicker(CaptureMode selection, std::function<void(CaptureMode)> onSelect,
                                     QWidget* parent)
    : QWidget(parent), m_selection(selection), m_onSelect(std::move(onSelect)), m_slide(new QVariantAnimation(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(spacing);
    // Ties the picker's size to the layout's size hint, so it follows when a segment changes its
    // width.
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (const CaptureMode mode : kCaptureModes) {
        auto* segment = new CaptureModeSegment(mode, this);
        segment->setSelected(mode == selection, false);
        connect(segment, &QAbstractButton::clicked, this, [this, mode] { select(mode); });
        row->addWidget(segment);
        m_segments.push_back(segment);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(springMs / 1000.0);
    m_slide->setDuration(springMs);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& elapsed) {
        // The goal is read again on each tick because the segments' geometry can still change
        // during the slide.
        const QRectF target = QRectF(segment(drawnMode()).geometry());
        m_thumb = between(m_thumbFrom, target, springProgress(elapsed.toDouble(), springResponse, springDamping));
        update();
    });
    // Puts the highlight exactly on the segment, wherever the spring was when the time ran out.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        m_thumb = QRectF(segment(drawnMode()).geometry());
        update();
    });
}

CaptureModePicker::~CaptureModePicker() = default;

QAbstractButton& CaptureModePicker::segment(CaptureMode mode) const {
    for (CaptureModeSegment* segment : m_segments)
        if (segment->mode() == mode)
            return *segment;
    // The constructor makes a segment for each entry of kCaptureModes, so this is reached only for
    // a mode missing from that list.
    return *m_segments.front();
}

void CaptureModePicker::select(CaptureMode mode) {
    m_shown = mode;
    showDrawnMode(true);
    // Set before the callback, which may call setSelection() with this same mode. That then finds
    // nothing to redraw and leaves the slide running.
    m_selection = mode;
    if (m_onSelect)
        m_onSelect(mode);
}

void CaptureModePicker::setSelection(CaptureMode mode) {
    const bool redraws = mode != drawnMode();
    m_selection = mode;
    // The drawn mode follows a change made elsewhere.
    m_shown.reset();
    // A hidden picker jumps to the new mode instead of sliding.
    if (redraws)
        showDrawnMode(isVisible());
}

void CaptureModePicker::showDrawnMode(bool animated) {
    const CaptureMode drawn = drawnMode();
    for (CaptureModeSegment* segment : m_segments)
        segment->setSelected(segment->mode() == drawn, animated);
    // Starts from wherever the highlight is now, so a click in mid-slide continues from there
    // without a jump.
    m_thumbFrom = m_thumb;
    // Brings pending layout changes up to date before the segment's geometry is read.
    layout()->activate();
    m_slide->stop();
    // An empty highlight has not been placed yet and would grow out of the corner, so it is set
    // directly.
    if (animated && !m_thumbFrom.isEmpty() && !desktopReducesMotion())
        m_slide->start();
    else
        m_thumb = QRectF(segment(drawn).geometry());
    update();
}

void CaptureModePicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A running slide is left alone, since its next tick reads the new geometry anyway.
    if (m_slide->state() != QAbstractAnimation::Running)
        m_thumb = QRectF(segment(drawnMode()).geometry());
}

bool CaptureModePicker::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The segments' widths may settle just after the slide: at rest the highlight follows.
    if (event->type() == QEvent::LayoutRequest && m_slide->state() != QAbstractAnimation::Running) {
        m_thumb = QRectF(segment(drawnMode()).geometry());
        update();
    }
    return handled;
}

void CaptureModePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::WindowText);
    // Child widgets paint after their parent, so the segments' content lies above both capsules.
    fillCapsule(painter, QRectF(rect()), primary, backgroundOpacity);
    if (!m_thumb.isEmpty())
        fillCapsule(painter, m_thumb, primary, thumbOpacity);
}

}  // namespace mirovan
