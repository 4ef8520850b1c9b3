#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "model/phone/PointerGeometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

// A press or a release of the pointer, numbered from 1 in the order they happened, at
// `uptime` (CanvasPointerState::uptime).
struct PointerPressChange {
    std::uint64_t number = 0;
    bool isPressed = false;
    double uptime = 0;
    friend bool operator==(const PointerPressChange&, const PointerPressChange&) = default;
};

// The large pointer drawn over the stage: where it is (in the pointer layer's points, or
// nowhere), its smoothed velocity, whether it is pressed, resting or just jumped, and the
// extra fingers (normalised to the stage). The recording source samples it on every tick.
// An idle, unpressed pointer rests after 0.6 s; the velocity settles to zero 0.07 s after
// the last move. Main thread only.
class CanvasPointerState {
public:
    explicit CanvasPointerState(MainExecutor& executor);
    ~CanvasPointerState();
    CanvasPointerState(const CanvasPointerState&) = delete;
    CanvasPointerState& operator=(const CanvasPointerState&) = delete;

    Observed<std::optional<Point>> point;
    Observed<Point> velocity;
    Observed<bool> isResting{false};
    Observed<bool> jumps{false};
    Observed<std::vector<Point>> fingers;

    bool isPressed() const { return m_isPressed.get(); }
    // Every assignment, also of the same value, wakes the pointer; a change is kept as a
    // press or a release.
    void setIsPressed(bool pressed);
    // The latest presses and releases, oldest first: a click shorter than one recording
    // tick has both between two samples, and the recording takes them from here.
    const std::deque<PointerPressChange>& pressChanges() const { return m_pressChanges; }
    [[nodiscard]] Connection observePressed(std::function<void(const bool&)> onChange) {
        return m_isPressed.observe(std::move(onChange));
    }

    // Hover reports and pointer events; `allowsJump` for presses, which may place the
    // pointer at once instead of sliding it there.
    void move(std::optional<Point> p, bool allowsJump);
    void jump(Point p);
    void wake();
    void scheduleSettle();

    // Seconds on the executor's steady clock, the time base of the trail and of
    // `phoneTouchUntil`.
    double uptime() const;
    // Hover reports before this uptime are ignored (a touch on the phone itself).
    double phoneTouchUntil = 0;
    const MotionTrail& trail() const { return m_trail; }

private:
    MainExecutor& m_executor;
    Observed<bool> m_isPressed{false};
    std::deque<PointerPressChange> m_pressChanges;
    std::uint64_t m_pressChangeCount = 0;
    MotionTrail m_trail;
    DelayedCall m_restTask;
    DelayedCall m_settleTask;
};

}  // namespace mirovan
