#include "device/android/MediaRelays.h"

namespace mirovan {

void VideoTap::setHandler(Handler handler) {
    std::lock_guard lock(m_lock);
    m_handler = std::move(handler);
}

void VideoTap::deliver(const VideoFrameRef& frame, int64_t presentationTimeMicroseconds) {
    Handler handler;
    {
        std::lock_guard lock(m_lock);
        handler = m_handler;
    }
    if (!handler)
        return;
    const double seconds = presentationTimeMicroseconds >= 0
                               ? static_cast<double>(presentationTimeMicroseconds) / 1000000.0
                               : hostSeconds();
    handler(frame, seconds);
}

void AudioRelay::setHandler(Handler handler) {
    std::lock_guard lock(m_lock);
    m_handler = std::move(handler);
}

void AudioRelay::deliver(const std::vector<uint8_t>& bytes, double seconds) {
    Handler handler;
    {
        std::lock_guard lock(m_lock);
        handler = m_handler;
    }
    if (handler)
        handler(bytes, seconds);
}

}  // namespace mirovan
