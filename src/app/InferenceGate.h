#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace mirovan {

// Gives picks priority over follows across the process (every open editor): on two cores
// a pick while a follow runs was about twice as slow. A pick holds a turn while its
// networks run; a follow yields at each step while any pick holds one. Any thread.
class InferenceGate {
public:
    static InferenceGate& shared();

    class PickTurn {
    public:
        explicit PickTurn(InferenceGate& gate);
        ~PickTurn();
        PickTurn(const PickTurn&) = delete;
        PickTurn& operator=(const PickTurn&) = delete;

    private:
        InferenceGate& m_gate;
    };

    // Waits while a pick holds a turn; a stop ends the wait.
    void yieldToPicks(std::stop_token stop);
    int picksHolding() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable_any m_changed;
    int m_picks = 0;
};

}  // namespace mirovan
