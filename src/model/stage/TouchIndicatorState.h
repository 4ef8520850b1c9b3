#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/stage/PointerEvent.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// A short ring left where a tap lifted; normalised to the phone picture.
struct TouchRipple {
    Uuid id;
    Point point;

    friend bool operator==(const TouchRipple&, const TouchRipple&) = default;
};

// What the touch indicators over the phone picture show: where the mouse hovers, where
// the phone is being pressed, the ripples of recent taps and the smoothed luminance of
// the picture under the pointer. Points are normalised to the picture (0…1 from its
// left and top edges). Main thread only.
class TouchIndicatorState {
public:
    // How long a ripple stays in the list; its drawing has faded out 0.1 s before.
    static constexpr double rippleLifetime = 0.65;

    explicit TouchIndicatorState(MainExecutor& executor);
    ~TouchIndicatorState();
    TouchIndicatorState(const TouchIndicatorState&) = delete;
    TouchIndicatorState& operator=(const TouchIndicatorState&) = delete;

    Observed<std::optional<Point>> hover;
    Observed<std::optional<Point>> finger;
    Observed<std::vector<TouchRipple>> ripples;
    // 0…1; none until a sample came in, and again once the pointer left the picture.
    Observed<std::optional<double>> backgroundLuminance;
    // The indicator moves to its new place at once instead of gliding there.
    Observed<bool> jumps{false};
    // The luminance of the picture around a point; not observed.
    std::function<std::optional<double>(Point)> luminanceProvider;

    const std::optional<Point>& pressStart() const { return m_pressStart; }

    void update(const PointerEvent& event);
    // Follows the provider's luminance at `p` by 35 % per sample; a point off the picture
    // forgets it.
    void sampleLuminance(std::optional<Point> p);
    void addRipple(Point p);

private:
    MainExecutor& m_executor;
    std::optional<Point> m_pressStart;
    // Lets pending ripple removals know whether the state still exists.
    std::shared_ptr<TouchIndicatorState*> m_self;
};

}  // namespace mirovan
