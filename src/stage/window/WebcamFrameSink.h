#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "video/VideoFrame.h"

namespace mirovan {

class WebcamPreviewView;

// Takes the camera's pictures on the camera's thread and keeps the newest one for the
// view to draw, dropping those the view had no time for. The first picture after each
// configuration runs `onFirstFrame`. Made only by the view, which fixes its callbacks
// before the camera runs.
class WebcamFrameSink {
public:
    // Any thread.
    void enqueue(VideoFrameRef frame);
    // The newest picture not yet taken, or null. Main thread.
    VideoFrameRef take();
    bool hasFrame() const { return m_hasFrame.load(); }

private:
    friend class WebcamPreviewView;
    WebcamFrameSink() = default;

    // A new configuration: its first picture runs `onFirstFrame` again.
    void reset() { m_hasFrame = false; }

    // Both may run on any thread.
    std::function<void()> onFirstFrame;
    std::function<void()> onFrame;

    std::mutex m_lock;
    VideoFrameRef m_newest;
    std::atomic<bool> m_hasFrame{false};
};

}  // namespace mirovan
