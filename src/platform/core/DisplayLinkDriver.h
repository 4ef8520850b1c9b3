#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/MainExecutor.h"

namespace mirovan {

// Calls a frame callback once per display refresh on the main thread, with the seconds
// since the previous frame (1/120 s for the first frame after each start). The callback
// answers whether to go on; answering false stops the driver.
class DisplayLinkDriver {
public:
    using FrameCallback = std::function<bool(double dt)>;

    virtual ~DisplayLinkDriver() = default;
    // Nothing when running already or when there is no display to follow.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

// Makes a driver around a frame callback; owners take one so that tests can hand in a
// driver on virtual time.
using DisplayLinkFactory = std::function<std::unique_ptr<DisplayLinkDriver>(DisplayLinkDriver::FrameCallback)>;

// A driver on a main executor's timers: ticks fall on a fixed grid of the refresh period
// read at each start (no display when it is not above 0), at most one tick is pending,
// and a late tick moves the grid rather than firing the missed ones in a burst.
class TimedDisplayLink final : public DisplayLinkDriver {
public:
    TimedDisplayLink(MainExecutor& executor, std::function<double()> refreshRate, FrameCallback onFrame);
    ~TimedDisplayLink() override;
    TimedDisplayLink(const TimedDisplayLink&) = delete;
    TimedDisplayLink& operator=(const TimedDisplayLink&) = delete;

    void start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }

    static DisplayLinkFactory factory(MainExecutor& executor, std::function<double()> refreshRate);

private:
    void scheduleNext();
    void tick();

    MainExecutor& m_executor;
    std::function<double()> m_refreshRate;
    FrameCallback m_onFrame;
    bool m_running = false;
    Seconds m_period{0};
    SteadyTime m_nextDeadline{};
    std::optional<SteadyTime> m_lastTick;
    DelayedCall m_pending;
};

}  // namespace mirovan
