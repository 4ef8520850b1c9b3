#include "presenting/PresenterLiveDot.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

// The ease-out of the pulse: its progress at `fraction` of the pulse's time, and back.
double easedOut(double fraction) { return 1 - std::pow(1 - fraction, 3); }
double timeOfProgress(double progress) { return 1 - std::cbrt(1 - progress); }

}  // namespace

PresenterLiveDot::PresenterLiveDot(QWidget* parent) : QWidget(parent) {
    setFixedSize(kDotSize * 3, kDotSize * 3);
    m_steps.setSingleShot(true);
    connect(&m_steps, &QTimer::timeout, this, [this] { step(); });
}

PresenterLiveDot::Halo PresenterLiveDot::haloAt(int step) {
    const double progress = double(std::clamp(step, 0, kLastStep)) / kLastStep;
    return {0.35 * (1 - progress), kDotSize / 2.0 * (1 + 1.2 * progress)};
}

int PresenterLiveDot::stepAt(double msIntoPulse) {
    const double progress = easedOut(std::clamp(msIntoPulse / kPulseMs, 0.0, 1.0));
    // The nudge lets the time `nextStepAt` gives show its step despite rounding.
    return std::clamp(int(std::floor(progress * kLastStep + 0.5 + 1e-9)), 0, kLastStep);
}

double PresenterLiveDot::nextStepAt(int step) {
    if (step >= kLastStep)
        return kPulseMs;
    // Halfway between the two steps' progress the rounding turns to the next one.
    return kPulseMs * timeOfProgress((step + 0.5) / kLastStep);
}

void PresenterLiveDot::showEvent(QShowEvent*) {
    m_clock.start();
    m_step = 0;
    step();
}

void PresenterLiveDot::hideEvent(QHideEvent*) { m_steps.stop(); }

void PresenterLiveDot::step() {
    const double msIntoPulse = std::fmod(double(m_clock.elapsed()), kPulseMs);
    const int shown = stepAt(msIntoPulse);
    if (shown != m_step) {
        m_step = shown;
        update();
    }
    m_steps.start(std::max(1, int(std::ceil(nextStepAt(shown) - msIntoPulse))));
}

void PresenterLiveDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = rect().center() + QPointF(0.5, 0.5);
    const Halo halo = haloAt(m_step);
    QColor colour(Qt::red);
    colour.setAlphaF(halo.opacity);
    painter.setBrush(colour);
    painter.drawEllipse(centre, halo.radius, halo.radius);
    painter.setBrush(Qt::red);
    painter.drawEllipse(centre, kDotSize / 2.0, kDotSize / 2.0);
}

}  // namespace mirovan
