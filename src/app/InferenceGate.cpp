/*
 * Counts the picks that hold a turn under one lock and lets follows wait until the count is zero.
 */
#include "app/InferenceGate.h"

namespace mirovan {

InferenceGate& InferenceGate::shared() {
    static InferenceGate gate;
    return gate;
}

InferenceGate::PickTurn::PickTurn(InferenceGate& gate) : m_gate(gate) {
    std::lock_guard lock(m_gate.m_lock);
    ++m_gate.m_picks;
}

InferenceGate::PickTurn::~PickTurn() {
    {
        std::lock_guard lock(m_gate.m_lock);
        --m_gate.m_picks;
    }
    // Notified after the lock is released, so a woken follow does not run straight into it.
    m_gate.m_changed.notify_all();
}

void InferenceGate::yieldToPicks(std::stop_token stop) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, stop, [this] { return m_picks == 0; });
}

int InferenceGate::picksHolding() const {
    std::lock_guard lock(m_lock);
    return m_picks;
}

}  // namespace mirovan
