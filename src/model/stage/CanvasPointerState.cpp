/*
 * Tracks the stage pointer from the moves and presses reported to it and publishes the result
 * through observed values. Each accepted move feeds the motion trail, from which the smoothed
 * velocity is taken, and restarts two delayed calls: one marks the pointer as resting, the other
 * stops its velocity.
 */
#include "model/stage/CanvasPointerState.h"

#include <cmath>

namespace mirovan {

namespace {

constexpr double restDelay = 0.6;
constexpr double settleDelay = 0.07;
// Far more than happen between two recording ticks.
constexpr std::size_t kKeptPressChanges = 16;

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

CanvasPointerState::CanvasPointerState(MainExecutor& executor) : m_executor(executor) {}

// Both delayed calls capture `this`, so neither may outlive the object.
CanvasPointerState::~CanvasPointerState() {
    m_restTask.cancel();
    m_settleTask.cancel();
}

double CanvasPointerState::uptime() const { return Seconds(m_executor.now().time_since_epoch()).count(); }

void CanvasPointerState::setIsPressed(bool pressed) {
    if (pressed != m_isPressed.get()) {
        // The number keeps counting when old entries are dropped, so a reader can tell which
        // changes it has already seen.
        m_pressChanges.push_back({++m_pressChangeCount, pressed, uptime()});
        if (m_pressChanges.size() > kKeptPressChanges)
            m_pressChanges.pop_front();
    }
    m_isPressed = pressed;
    wake();
}

void CanvasPointerState::move(std::optional<Point> p, bool allowsJump) {
    const double now = uptime();
    const std::optional<Point> current = point.get();
    bool isJump = false;
    if (!allowsJump) {
        // Returns before waking, so jitter under one point does not keep the pointer from resting.
        if (p && current && distance(*p, *current) < 1)
            return;
    } else {
        isJump = !p || !current || distance(*p, *current) > 24;
    }
    jumps = isJump;
    if (!p || isJump) {
        // Samples from before a jump would make the leap look like fast motion.
        m_trail.samples.clear();
        if (p)
            m_trail.append(*p, now);
        velocity = Point{0, 0};
    } else {
        m_trail.append(*p, now);
        const Point v = m_trail.velocity();
        if (v.x == 0 && v.y == 0) {
            velocity = Point{0, 0};
        } else {
            const Point old = velocity.get();
            // Takes 35 % of the difference per move: from 0 toward 100 the velocity goes to 35,
            // then 57.75.
            velocity = Point{old.x + (v.x - old.x) * 0.35, old.y + (v.y - old.y) * 0.35};
        }
    }
    point = p;
    wake();
    scheduleSettle();
}

void CanvasPointerState::jump(Point p) {
    m_trail.samples.clear();
    m_trail.append(p, uptime());
    velocity = Point{0, 0};
    jumps = true;
    point = std::optional<Point>(p);
    wake();
}

void CanvasPointerState::wake() {
    isResting = false;
    m_restTask.cancel();
    m_restTask = m_executor.postAfter(Seconds(restDelay), [this] {
        m_restTask = {};
        // A pointer still pressed now stays awake; its release wakes it again and starts a new
        // countdown.
        if (!m_isPressed.get())
            isResting = true;
    });
}

void CanvasPointerState::scheduleSettle() {
    m_settleTask.cancel();
    m_settleTask = m_executor.postAfter(Seconds(settleDelay), [this] {
        m_settleTask = {};
        velocity = Point{0, 0};
    });
}

}  // namespace mirovan
