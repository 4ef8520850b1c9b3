#pragma once

#include <functional>

namespace mirovan {

// Stand-in until recording is built: always idle, with the active-change callback the
// root model installs.
class StageRecorder {
public:
    enum class State { idle };

    State state() const { return State::idle; }
    bool isBusy() const { return false; }
    // Called when a recording becomes active or stops being active.
    std::function<void(bool active)> onActiveChange;
};

}  // namespace mirovan
