/*
 * Runs the press scale of a segment's label: the button's pressed and released signals reach
 * moveTo(), which springs the scale to its new target and repaints the button at each step, and
 * apply() puts the current scale on the painter.
 */
#include "stage/window/CaptureSegmentButtonStyle.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVariantAnimation>

#include "model/look/CameraSpring.h"
#include "ui/ReduceMotion.h"

namespace mirovan {
namespace {

constexpr double kResponse = 0.25;
constexpr double kDamping = 0.7;
// Long enough for the spring to settle within a hundredth.
constexpr int kDurationMs = 600;

}  // namespace

CaptureSegmentButtonStyle::CaptureSegmentButtonStyle(QAbstractButton& button)
    : QObject(&button), m_button(button), m_animation(new QVariantAnimation(this)) {
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(kDurationMs / 1000.0);
    m_animation->setDuration(kDurationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& elapsed) {
        m_scale = m_from + (m_to - m_from) * springProgress(elapsed.toDouble(), kResponse, kDamping);
        m_button.update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // The spring is only close to its target when the time is up, so the exact value is set
        // here.
        m_scale = m_to;
        m_button.update();
    });
    connect(&button, &QAbstractButton::pressed, this, [this] { moveTo(pressedScale); });
    connect(&button, &QAbstractButton::released, this, [this] { moveTo(1); });
}

void CaptureSegmentButtonStyle::moveTo(double target) {
    m_animation->stop();
    // A release in the middle of a press starts from the scale now drawn, say 0.96, so the label
    // does not jump.
    m_from = m_scale;
    m_to = target;
    if (desktopReducesMotion()) {
        m_scale = target;
        m_button.update();
        return;
    }
    m_animation->start();
}

void CaptureSegmentButtonStyle::apply(QPainter& painter, const QRectF& area) const {
    const QPointF centre = area.center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
}

}  // namespace mirovan
