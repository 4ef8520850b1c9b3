/*
 * Smooths the speed of a dragged playhead and picks, at each update, whether the snippet restarts,
 * plays on or falls silent. The change since the previous call drives the smoothed velocity, which
 * sets rate and direction, and a time that does not advance starts over.
 */
#include "model/project/audio/ScrubFollower.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

constexpr double kSmoothing = 0.2;
constexpr double kSilentBelow = 0.08;
constexpr double kNormalSnap = 0.2;
constexpr double kSlowestRate = 0.35;
constexpr double kFastestRate = 3;
constexpr double kDriftBeforeRestart = 0.35;
constexpr double kRestartSpacing = 0.2;

}  // namespace

ScrubFollower::Instruction ScrubFollower::update(std::optional<double> playing, double wallTime, double position) {
    Instruction result;
    // The negated test also catches a NaN time; an equal time would divide by zero below.
    if (!last || !(wallTime > last->time)) {
        velocity = 1;
        lastRestart = wallTime;
        result = {Instruction::Action::restart, position, 1};
    } else {
        double instant = (position - last->position) / (wallTime - last->time);
        // A playhead that stops after moving at 1 gives 0.8, 0.64 and so on, and falls silent at
        // the twelfth update.
        velocity += kSmoothing * (instant - velocity);
        double speed = std::abs(velocity);
        if (!(speed > kSilentBelow)) {
            result = {Instruction::Action::silence, position, 0};
        } else {
            // A speed of 1.15 plays at 1, 0.1 at 0.35 and 5 at 3.
            double magnitude = std::abs(speed - 1) < kNormalSnap ? 1 : std::clamp(speed, kSlowestRate, kFastestRate);
            double direction = velocity > 0 ? 1 : -1;
            double previousDirection = lastDirection;
            lastDirection = direction;
            // Drift waits for the restart spacing; a change of direction does not.
            bool drifted = playing && std::abs(*playing - position) > kDriftBeforeRestart &&
                           wallTime - lastRestart >= kRestartSpacing;
            if (!playing || direction != previousDirection || drifted) {
                lastRestart = wallTime;
                result = {Instruction::Action::restart, position, magnitude * direction};
            } else {
                result = {Instruction::Action::keepPlaying, position, magnitude * direction};
            }
        }
    }
    last = Update{wallTime, position};
    return result;
}

}  // namespace mirovan
