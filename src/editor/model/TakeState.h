#pragma once

namespace mirovan {

// Where a camera take stands: counting down (3, 2, 1), recording, or idle.
struct TakeState {
    enum class Phase { idle, countingDown, recording };
    Phase phase = Phase::idle;
    int count = 0;       // while counting down
    double since = 0;    // while recording: wall-clock seconds since the epoch

    static TakeState idle() { return {}; }
    static TakeState countingDown(int count) { return {Phase::countingDown, count, 0}; }
    static TakeState recording(double since) { return {Phase::recording, 0, since}; }

    friend bool operator==(const TakeState&, const TakeState&) = default;
};

}  // namespace mirovan
