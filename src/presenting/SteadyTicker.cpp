/*
 * Works out from the clock how many ticks are owed since start and runs those not yet run, so
 * timer jitter does not add up.
 */
#include "presenting/SteadyTicker.h"

#include <algorithm>

namespace mirovan {

SteadyTicker::SteadyTicker(int ticksPerSecond, std::function<void()> onTick,
                           std::function<int64_t()> elapsedMilliseconds, QObject* parent)
    : QObject(parent),
      m_ticksPerSecond(std::max(1, ticksPerSecond)),
      m_onTick(std::move(onTick)),
      m_elapsedMilliseconds(std::move(elapsedMilliseconds)) {
    if (!m_elapsedMilliseconds) {
        m_realClock.start();
        m_elapsedMilliseconds = [this] { return m_realClock.elapsed(); };
    }
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1000 / m_ticksPerSecond);
    connect(&m_timer, &QTimer::timeout, this, [this] { catchUp(); });
}

void SteadyTicker::start() {
    m_startedAt = m_elapsedMilliseconds();
    m_ticksRun = 0;
    m_timer.start();
}

void SteadyTicker::stop() { m_timer.stop(); }

void SteadyTicker::catchUp() {
    // Taken from the whole elapsed time, so rounding does not pile up: at 60 a second, 16 ms gives
    // 0 ticks and 32 ms gives 1.
    const int64_t due = (m_elapsedMilliseconds() - m_startedAt) * m_ticksPerSecond / 1000;
    // With 10 due and 2 run, the count skips to 6 and four ticks run.
    if (due - m_ticksRun > kMostTicksAtOnce)
        m_ticksRun = due - kMostTicksAtOnce;
    for (; m_ticksRun < due; ++m_ticksRun)
        m_onTick();
}

}  // namespace mirovan
