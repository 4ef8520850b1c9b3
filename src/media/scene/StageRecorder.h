#pragma once

#include <functional>

namespace mirovan {

// Stand-in until recording is built: always idle, with the active-change callback it is
// made with.
class StageRecorder {
public:
    enum class State { idle };

    explicit StageRecorder(std::function<void(bool active)> onActiveChange)
        : onActiveChange(std::move(onActiveChange)) {}

    State state() const { return State::idle; }
    bool isBusy() const { return false; }
    // Called when a recording becomes active or stops being active.
    const std::function<void(bool active)> onActiveChange;
};

}  // namespace mirovan
