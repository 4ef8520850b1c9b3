/*
 * Plays a phone turn from recorded times: begin() sets the old pose, startMoving() starts the
 * motion, and endTurning() starts the fades of the live and still pictures. Each pose is computed
 * afresh from those times.
 */
#include "model/stage/PhoneTurnSequence.h"

#include "model/stage/TimingCurve.h"

namespace mirovan {

namespace {

constexpr TimingCurve kTurnCurve{0.42, 0, 0.18, 1};

}  // namespace

void PhoneTurnSequence::begin(PhoneTurn turn, bool hasStill) {
    m_from = turn;
    m_moveStart.reset();
    m_isTurning = true;
    m_hasStill = hasStill;
    m_stillFadeStart.reset();
}

void PhoneTurnSequence::startMoving(double now) { m_moveStart = now; }

void PhoneTurnSequence::endTurning(double now) {
    m_isTurning = false;
    m_turnEnd = now;
    if (m_hasStill)
        m_stillFadeStart = now;
}

void PhoneTurnSequence::dropStill() {
    m_hasStill = false;
    m_stillFadeStart.reset();
}

PhoneTurnSequence::Pose PhoneTurnSequence::pose(double now) const {
    Pose pose;
    // Until the motion starts the phone holds the full old pose. Halfway along the curve, a turn
    // of 90 degrees at scale 1.2 has become 45 at 1.1.
    const double moved = m_moveStart ? kTurnCurve.progress((now - *m_moveStart) / turnDuration) : 0;
    pose.turn = {m_from.degrees * (1 - moved), m_from.scale * (1 - moved) + moved};
    pose.isTurning = m_isTurning;
    if (m_isTurning)
        pose.liveOpacity = 0;
    else if (m_turnEnd)
        pose.liveOpacity = TimingCurve::easeOut().progress((now - *m_turnEnd) / liveFadeDuration);
    // Without a fade start the still picture is fully opaque, which covers the whole turn.
    if (m_hasStill) {
        pose.stillOpacity = 1;
        if (m_stillFadeStart)
            pose.stillOpacity = 1 - TimingCurve::easeInOut().progress((now - *m_stillFadeStart) / stillFadeDuration);
    }
    return pose;
}

bool PhoneTurnSequence::isAnimating(double now) const {
    const bool moving = m_moveStart && now < *m_moveStart + turnDuration;
    const bool liveFading = !m_isTurning && m_turnEnd && now < *m_turnEnd + liveFadeDuration;
    const bool stillFading = m_hasStill && m_stillFadeStart && now < *m_stillFadeStart + stillFadeDuration;
    // The last two flags change only through the owner's calls, so the pose counts as animating
    // until endTurning() and dropStill() have run.
    return moving || liveFading || stillFading || m_isTurning || m_hasStill;
}

}  // namespace mirovan
