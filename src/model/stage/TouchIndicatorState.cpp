#include "model/stage/TouchIndicatorState.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

// Drags shorter than this change nothing, so they cost no redraw.
constexpr double minimumMove = 0.003;
// A press this close to the hover point glides there; farther away it appears at once.
constexpr double glideReach = 0.02;
// A release this close to where the press began is a tap.
constexpr double tapReach = 0.03;
constexpr double luminanceFollow = 0.35;
// The reaches hold at their very edge, whatever the decimal points round to.
constexpr double edge = 1e-9;

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TouchIndicatorState::TouchIndicatorState(MainExecutor& executor)
    : m_executor(executor), m_self(std::make_shared<TouchIndicatorState*>(this)) {}

TouchIndicatorState::~TouchIndicatorState() = default;

void TouchIndicatorState::update(const PointerEvent& event) {
    using Kind = PointerEvent::Kind;
    const std::optional<Point> p = event.point;
    if (event.kind == Kind::move && p && finger.get() && distance(*p, *finger.get()) < minimumMove)
        return;
    if (!finger.get())
        sampleLuminance(p);
    switch (event.kind) {
    case Kind::down: {
        if (!p)
            return;
        const std::optional<Point> reference = hover.get() ? hover.get() : finger.get();
        jumps = !reference || distance(*reference, *p) > glideReach + edge;
        finger = p;
        m_pressStart = p;
        hover = std::nullopt;
        return;
    }
    case Kind::move:
        if (!p)
            return;
        jumps = false;
        finger = p;
        return;
    case Kind::up: {
        if (!p) {
            // Lifted somewhere unknown: the press ends, without a ripple.
            finger = std::nullopt;
            m_pressStart.reset();
            return;
        }
        // A release without a recorded press still counts as a tap.
        const bool isTap = !m_pressStart || distance(*p, *m_pressStart) <= tapReach + edge;
        finger = std::nullopt;
        m_pressStart.reset();
        hover = p;
        if (isTap)
            addRipple(*p);
        return;
    }
    case Kind::hover:
        jumps = false;
        hover = p;
        return;
    }
}

void TouchIndicatorState::sampleLuminance(std::optional<Point> p) {
    if (!p || p->x < 0 || p->x > 1 || p->y < 0 || p->y > 1) {
        backgroundLuminance = std::nullopt;
        return;
    }
    const std::optional<double> sample = luminanceProvider ? luminanceProvider(*p) : std::nullopt;
    if (!sample)
        return;
    const std::optional<double>& old = backgroundLuminance.get();
    backgroundLuminance = old ? *old + (*sample - *old) * luminanceFollow : *sample;
}

void TouchIndicatorState::addRipple(Point p) {
    const TouchRipple ripple{Uuid::random(), p};
    std::vector<TouchRipple> list = ripples.get();
    list.push_back(ripple);
    ripples = std::move(list);
    // Held weakly: a state gone before the wait ends is left alone.
    m_executor.postAfter(Seconds(rippleLifetime), [weak = std::weak_ptr(m_self), id = ripple.id] {
        const auto self = weak.lock();
        if (!self)
            return;
        TouchIndicatorState& state = **self;
        std::vector<TouchRipple> left = state.ripples.get();
        std::erase_if(left, [&](const TouchRipple& r) { return r.id == id; });
        state.ripples = std::move(left);
    });
}

}  // namespace mirovan
