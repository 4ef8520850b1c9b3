/*
 * Runs a frame callback at once and, while it returns true, again through a delayed call on the
 * main executor.
 */
#include "ui/AnimationFrames.h"

namespace mirovan {

AnimationFrames::AnimationFrames(MainExecutor& main, std::function<bool()> frame)
    : m_main(main), m_frame(std::move(frame)) {}

AnimationFrames::~AnimationFrames() { m_next.cancel(); }

void AnimationFrames::start() {
    // Without this, a second start would leave two chains running.
    m_next.cancel();
    m_next = {};
    step();
}

double AnimationFrames::now() const { return Seconds(m_main.now().time_since_epoch()).count(); }

void AnimationFrames::step() {
    if (!m_frame())
        return;
    m_next = m_main.postAfter(Seconds(1.0 / 60), [this] {
        m_next = {};
        step();
    });
}

}  // namespace mirovan
