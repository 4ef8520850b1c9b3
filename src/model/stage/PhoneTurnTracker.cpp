/*
 * Compares each layout with the last one and records a turn when the rotation differs.
 */
#include "model/stage/PhoneTurnTracker.h"

#include <algorithm>
#include <utility>

namespace mirovan {

void PhoneTurnTracker::update(ScreenRotation rotation, Size size) {
    if (m_last && m_last->rotation != rotation) {
        double degrees = rotationDegrees(m_last->rotation) - rotationDegrees(rotation);
        // Takes the short way round: a difference of 270 becomes −90.
        if (degrees > 180)
            degrees -= 360;
        if (degrees < -180)
            degrees += 360;
        const double longest = std::max(size.width, size.height);
        // Compares longest sides, so swapping width and height alone gives 1.
        const double scale = longest > 0 ? std::max(m_last->size.width, m_last->size.height) / longest : 1;
        m_pending = Pending{{degrees, scale}, m_last->rotation};
    }
    m_last = Key{rotation, size};
}

}  // namespace mirovan
