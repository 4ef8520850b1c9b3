/*
 * Swaps each picture into a single slot under the lock and runs the callbacks after releasing it,
 * so they may call take().
 */
#include "stage/window/WebcamFrameSink.h"

#include <utility>

namespace mirovan {

void WebcamFrameSink::enqueue(VideoFrameRef frame) {
    {
        std::lock_guard lock(m_lock);
        m_newest = std::move(frame);
    }
    if (!m_hasFrame.exchange(true) && onFirstFrame)
        onFirstFrame();
    if (onFrame)
        onFrame();
}

VideoFrameRef WebcamFrameSink::take() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_newest, nullptr);
}

}  // namespace mirovan
