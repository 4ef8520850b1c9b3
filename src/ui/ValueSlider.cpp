/*
 * Maps a range of doubles onto a slider of 1000 integer steps and back; changes reach onChange
 * through valueChanged.
 */
#include "ui/ValueSlider.h"

#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace mirovan {

ValueSlider::ValueSlider(double minimum, double maximum, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_minimum(minimum), m_maximum(maximum) {
    setRange(0, kSteps);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QSlider::valueChanged, this, [this](int) {
        if (onChange)
            onChange(value());
    });
}

double ValueSlider::value() const {
    const int step = QSlider::value();
    if (step <= 0)
        return m_minimum;
    if (step >= kSteps)
        return m_maximum;
    return m_minimum + (m_maximum - m_minimum) * step / kSteps;
}

void ValueSlider::setValue(double value) {
    // Blocking the signals keeps a value from the model from coming back through onChange.
    const QSignalBlocker quiet(this);
    // A non-finite value goes to the minimum. In a range of 0 to 2, 0.5 gives share 0.25 and step
    // 250.
    const double share = std::isfinite(value) ? (value - m_minimum) / (m_maximum - m_minimum) : 0;
    QSlider::setValue(int(std::lround(std::clamp(share, 0.0, 1.0) * kSteps)));
}

void ValueSlider::wheelEvent(QWheelEvent* event) {
    // An ignored event goes on to the parent widget.
    if (!hasFocus())
        return event->ignore();
    QSlider::wheelEvent(event);
}

// QSlider emits valueChanged only when the step differs, so a move within the same step is not
// reported.
void ValueSlider::moveTo(double value) {
    const double share = (value - m_minimum) / (m_maximum - m_minimum);
    QSlider::setValue(int(std::lround(std::clamp(share, 0.0, 1.0) * kSteps)));
}

}  // namespace mirovan
