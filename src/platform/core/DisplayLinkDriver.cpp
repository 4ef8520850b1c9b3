/*
 * Runs a frame callback on main-executor timers, one delayed call at a time. start() reads the
 * refresh rate and sets the first deadline, scheduleNext() posts the call, and tick() runs the
 * callback and posts the next one. m_pending holds the waiting call, so stop() and the destructor
 * end the loop by cancelling it.
 */
#include "platform/core/DisplayLinkDriver.h"

#include <chrono>

namespace mirovan {

TimedDisplayLink::TimedDisplayLink(MainExecutor& executor, std::function<double()> refreshRate,
                                   FrameCallback onFrame)
    : m_executor(executor), m_refreshRate(std::move(refreshRate)), m_onFrame(std::move(onFrame)) {}

// The pending call captures `this`, so it must not fire after the object is gone.
TimedDisplayLink::~TimedDisplayLink() { m_pending.cancel(); }

void TimedDisplayLink::start() {
    if (m_running)
        return;
    const double rate = m_refreshRate ? m_refreshRate() : 0;
    // Written as a negation so that a NaN rate is refused too, before the division below.
    if (!(rate > 0))
        return;
    m_running = true;
    m_period = Seconds(1.0 / rate);
    m_lastTick.reset();
    m_nextDeadline = m_executor.now() + std::chrono::duration_cast<SteadyTime::duration>(m_period);
    scheduleNext();
}

void TimedDisplayLink::stop() {
    m_running = false;
    m_lastTick.reset();
    m_pending.cancel();
    m_pending = {};
}

void TimedDisplayLink::scheduleNext() {
    const Seconds delay = std::max(Seconds(0), Seconds(m_nextDeadline - m_executor.now()));
    m_pending = m_executor.postAfter(delay, [this] { tick(); });
}

void TimedDisplayLink::tick() {
    // Cleared before the callback runs, so a scheduled m_pending afterwards can only mean that the
    // callback restarted the driver.
    m_pending = {};
    const SteadyTime now = m_executor.now();
    const double dt = m_lastTick ? Seconds(now - *m_lastTick).count() : 1.0 / 120.0;
    m_lastTick = now;
    const auto period = std::chrono::duration_cast<SteadyTime::duration>(m_period);
    m_nextDeadline += period;
    // With a 10 ms period, a tick due at 100 but run at 125 finds 110 already past and moves the
    // next deadline to 135.
    if (m_nextDeadline <= now)
        m_nextDeadline = now + period;
    const bool keepGoing = m_onFrame(dt);
    // The callback may have stopped (or stopped and restarted) the driver itself.
    if (!m_running || m_pending.isScheduled())
        return;
    if (keepGoing)
        scheduleNext();
    else
        stop();
}

DisplayLinkFactory TimedDisplayLink::factory(MainExecutor& executor, std::function<double()> refreshRate) {
    return [&executor, refreshRate = std::move(refreshRate)](DisplayLinkDriver::FrameCallback onFrame) {
        return std::make_unique<TimedDisplayLink>(executor, refreshRate, std::move(onFrame));
    };
}

}  // namespace mirovan
