/*
 * Turns recorder states into one of three glyphs and paints it with sizes relative to the widget.
 * Each state change goes through follow(), which stores the glyph and then lets updatePulse()
 * decide whether the animation runs. Show and hide events reach updatePulse() as well, so the
 * animation needs both the recording glyph and a visible widget.
 */
#include "stage/window/RecordingIndicator.h"

#include <QPainter>

#include <algorithm>

namespace mirovan {

// Any state besides recording and paused falls back to the record glyph.
RecordingIndicator::Glyph RecordingIndicator::glyphFor(StageRecorder::State::Kind kind) {
    using Kind = StageRecorder::State::Kind;
    switch (kind) {
    case Kind::recording: return Glyph::recording;
    case Kind::paused: return Glyph::paused;
    default: return Glyph::record;
    }
}

RecordingIndicator::RecordingIndicator(StageRecorder& recorder, QWidget* parent) : QWidget(parent) {
    // Clicks pass through to whatever the indicator sits on, such as a button that contains it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The pulse fades the dot to 40 % and back once a second, for as long as it shows.
    m_pulse.setStartValue(1.0);
    // Between the key values the opacity runs linearly: 0.7 after 250 ms, 0.4 after 500 ms, then
    // back up.
    m_pulse.setKeyValueAt(0.5, 0.4);
    m_pulse.setEndValue(1.0);
    m_pulse.setDuration(1000);
    // Loops without end, so only updatePulse() stops it.
    m_pulse.setLoopCount(-1);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_watch = recorder.stateChanges().observe([this](const StageRecorder::State& state) { follow(state.kind); });
    follow(recorder.state().kind);
}

void RecordingIndicator::follow(StageRecorder::State::Kind kind) {
    const Glyph glyph = glyphFor(kind);
    // A state report that maps to the same glyph causes no repaint and leaves the pulse in its
    // phase.
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    updatePulse();
    update();
}

void RecordingIndicator::updatePulse() {
    // During construction the widget is not visible yet, so a recording already under way starts
    // pulsing from showEvent().
    if (m_glyph == Glyph::recording && isVisible())
        m_pulse.start();
    else
        m_pulse.stop();
}

void RecordingIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePulse();
}

void RecordingIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updatePulse();
}

void RecordingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // The largest centred square: a widget of 20 by 14 gives a side of 14 starting at x = 3.
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    QColor faint = palette().color(QPalette::WindowText);
    faint.setAlphaF(0.35f);
    painter.setPen(Qt::NoPen);
    switch (m_glyph) {
    case Glyph::record: {
        // The faint ring, then the red dot inside it.
        const double ring = side * 0.1;
        painter.setPen(QPen(faint, ring));
        // A pen straddles its outline, so half its width is taken off each side to keep the ring
        // within the square. The ring comes before setBrush(), or it would be filled red.
        painter.drawEllipse(square.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        painter.setPen(Qt::NoPen);
        painter.setBrush(red());
        const double inset = side * 0.25;
        painter.drawEllipse(square.adjusted(inset, inset, -inset, -inset));
        break;
    }
    case Glyph::recording:
        // Painted at full strength when the pulse is stopped, for instance when a hidden widget is
        // rendered.
        painter.setOpacity(m_pulse.state() == QAbstractAnimation::Running ? m_pulse.currentValue().toDouble() : 1.0);
        painter.setBrush(red());
        painter.drawEllipse(square.adjusted(side * 0.08, side * 0.08, -side * 0.08, -side * 0.08));
        break;
    case Glyph::paused: {
        painter.setBrush(palette().color(QPalette::PlaceholderText));
        painter.drawEllipse(square);
        painter.setBrush(faint);
        const double barWidth = side * 0.14, barHeight = side * 0.44;
        const QPointF centre = square.center();
        // The bars mirror each other about the centre, from 0.6 to 1.6 bar widths on either side.
        // At a side of 14 a bar is 1.96 wide and the gap 2.35.
        painter.drawRect(QRectF(centre.x() - barWidth * 1.6, centre.y() - barHeight / 2, barWidth, barHeight));
        painter.drawRect(QRectF(centre.x() + barWidth * 0.6, centre.y() - barHeight / 2, barWidth, barHeight));
        break;
    }
    }
}

}  // namespace mirovan
