#pragma once

#include <functional>

#include "platform/core/MainExecutor.h"

namespace mirovan {

// The frames of a view's animation: calls `frame` about sixty times a second while it
// returns true, with time read from the main executor's clock, so that a manual clock
// steps the animation in tests. Main thread only.
class AnimationFrames {
public:
    AnimationFrames(MainExecutor& main, std::function<bool()> frame);
    ~AnimationFrames();
    AnimationFrames(const AnimationFrames&) = delete;
    AnimationFrames& operator=(const AnimationFrames&) = delete;

    // Shows a frame now and keeps them coming while the animation moves.
    void start();
    // Seconds on the executor's clock.
    double now() const;

private:
    void step();

    MainExecutor& m_main;
    std::function<bool()> m_frame;
    DelayedCall m_next;
};

}  // namespace mirovan
