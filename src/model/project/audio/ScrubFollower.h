#pragma once

#include <limits>
#include <optional>

namespace mirovan {

// Turns the movement of a dragged playhead into instructions for the audio snippet that
// plays under it. The audio engine keeps one and resets it when scrubbing ends.
struct ScrubFollower {
    struct Instruction {
        enum class Action { restart, keepPlaying, silence };
        Action action = Action::silence;
        double position = 0;  // where a restart begins
        double rate = 0;      // signed; negative plays backwards
        friend bool operator==(const Instruction&, const Instruction&) = default;
    };
    struct Update {
        double time = 0;
        double position = 0;
        friend bool operator==(const Update&, const Update&) = default;
    };

    double velocity = 1;  // smoothed timeline seconds per wall second, signed
    std::optional<Update> last;
    double lastRestart = -std::numeric_limits<double>::infinity();
    double lastDirection = 1;

    // `playing` is the position the snippet is playing now, or nothing; `wallTime` is the
    // media clock in seconds; `position` the new playhead.
    Instruction update(std::optional<double> playing, double wallTime, double position);

    friend bool operator==(const ScrubFollower&, const ScrubFollower&) = default;
};

}  // namespace mirovan
