#pragma once

#include <optional>

#include "model/stage/PhoneTurnTracker.h"

namespace mirovan {

// How the phone turns when its screen rotates. The phone, laid out for the new
// orientation, starts turned and scaled like the old outline and eases upright over
// 0.56 s while its live picture is hidden and a still picture of the old screen stands
// in for it; then the still picture fades out within 0.2 s and the live one fades back in
// within 0.15 s. The owner calls the steps at their times; a later turn restarts the
// motion but leaves the steps an earlier one has scheduled to run. Times in seconds.
class PhoneTurnSequence {
public:
    static constexpr double turnDuration = 0.56;
    static constexpr double stillFadeDuration = 0.2;
    static constexpr double liveFadeDuration = 0.15;
    static constexpr double stillLifetime = 0.8;  // from the start to dropping the still picture

    struct Pose {
        PhoneTurn turn;
        bool isTurning = false;
        double liveOpacity = 1;  // of the live picture
        double stillOpacity = 0;  // of the still picture, while there is one
    };

    // The turn found by the tracker, with or without a still picture of the old screen.
    void begin(PhoneTurn turn, bool hasStill);
    // The motion starts, one turn of the main queue after `begin`.
    void startMoving(double now);
    // 0.56 s after `begin`: the live picture fades back in, the still one out.
    void endTurning(double now);
    // 0.8 s after `begin`.
    void dropStill();

    Pose pose(double now) const;
    bool hasStill() const { return m_hasStill; }
    // Whether the pose still changes after `now`.
    bool isAnimating(double now) const;

private:
    PhoneTurn m_from;
    std::optional<double> m_moveStart;
    bool m_isTurning = false;
    bool m_hasStill = false;
    std::optional<double> m_turnEnd;
    std::optional<double> m_stillFadeStart;
};

}  // namespace mirovan
