/*
 * Keeps the last point of each finger that is down and lets through the touches of one leading
 * finger.
 */
#include "model/phone/FingerTracker.h"

namespace mirovan {

std::optional<PhysicalTouch> FingerTracker::update(const PhysicalTouch& touch) {
    if (touch.phase == PhysicalTouch::Phase::up)
        m_touching.erase(touch.finger);
    else
        m_touching[touch.finger] = touch.point;
    // A finger already resting on the screen cannot take a free lead by moving; it has to lift and
    // go down again.
    if (!m_lead) {
        if (touch.phase != PhysicalTouch::Phase::down)
            return std::nullopt;
        m_lead = touch.finger;
        return touch;
    }
    if (*m_lead != touch.finger)
        return std::nullopt;
    if (touch.phase == PhysicalTouch::Phase::up)
        m_lead.reset();
    return touch;
}

std::vector<Point> FingerTracker::otherFingers() const {
    std::vector<Point> points;
    for (const auto& [finger, point] : m_touching)
        if (finger != m_lead)
            points.push_back(point);
    return points;
}

}  // namespace mirovan
