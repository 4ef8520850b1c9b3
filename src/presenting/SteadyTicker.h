#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace mirovan {

// Calls `onTick` a steady number of times a second on the main thread. A Qt timer counts
// whole milliseconds, so one of 1000/60 ms fires 62.5 times a second; this one wakes as
// often and runs, at each wake-up, the ticks its clock has reached since the start.
class SteadyTicker : public QObject {
public:
    // More ticks than this at one wake-up (a stalled program) are dropped, not rushed.
    static constexpr int64_t kMostTicksAtOnce = 4;

    // `elapsedMilliseconds` is the clock, real time when none is given.
    SteadyTicker(int ticksPerSecond, std::function<void()> onTick,
                 std::function<int64_t()> elapsedMilliseconds = {}, QObject* parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    // Runs the ticks due by the clock's time; the timer calls it.
    void catchUp();

private:
    int m_ticksPerSecond;
    std::function<void()> m_onTick;
    std::function<int64_t()> m_elapsedMilliseconds;
    QElapsedTimer m_realClock;
    QTimer m_timer;
    int64_t m_startedAt = 0;
    int64_t m_ticksRun = 0;
};

}  // namespace mirovan
