#pragma once

#include "device/viewer/DeviceViewerCore.h"
#include "platform/core/SerialGate.h"

namespace mirovan {

// Restarts the streaming phone's session (a changed sound wish, a phone waking up), one
// at a time: every restart waits for the one before it.
class SessionRestarts {
public:
    explicit SessionRestarts(DeviceViewerCore& core) : m_core(core), m_gate(core.main) {}

    // Queued at once in call order; finishes with this restart.
    Task<void> restart();
    // Queued at once in call order, not awaited.
    void queue();

private:
    static Task<void> restartSession(AliveRef<SessionRestarts> self);

    DeviceViewerCore& m_core;
    SerialGate m_gate;
};

}  // namespace mirovan
