/*
 * Works out the opacity from the time passed in, so no timer runs.
 */
#include "model/stage/EasedOpacity.h"

#include "model/stage/TimingCurve.h"

namespace mirovan {

void EasedOpacity::setOn(bool isOn, double now) {
    const double to = isOn ? 1 : 0;
    if (to == m_to)
        return;
    // Must come before the next two assignments, because at() reads the old target and start.
    m_from = at(now);
    m_to = to;
    m_start = now;
}

double EasedOpacity::at(double now) const {
    if (!isMoving(now) || m_duration <= 0)
        return m_to;
    return m_from + (m_to - m_from) * TimingCurve::easeInOut().progress((now - m_start) / m_duration);
}

}  // namespace mirovan
