#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "video/VideoFrame.h"

namespace mirovan {

// Hands every live frame to the recording while one runs. deliver() may be called from
// several source threads at once; the handler runs outside the lock.
class VideoTap {
public:
    using Handler = std::function<void(const VideoFrameRef& frame, double seconds)>;

    void setHandler(Handler handler);
    // A negative time means the source has none: the monotonic clock's seconds are used.
    void deliver(const VideoFrameRef& frame, int64_t presentationTimeMicroseconds);

    static double hostSeconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

private:
    std::mutex m_lock;
    Handler m_handler;
};

// Hands raw phone audio (signed 16-bit stereo, 48000 frames per second) to the recording.
class AudioRelay {
public:
    using Handler = std::function<void(const std::vector<uint8_t>& bytes, double seconds)>;

    void setHandler(Handler handler);
    void deliver(const std::vector<uint8_t>& bytes, double seconds);

private:
    std::mutex m_lock;
    Handler m_handler;
};

}  // namespace mirovan
