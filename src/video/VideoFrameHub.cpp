/*
 * Keeps the newest frame and passes it on, within the call to `publish`, to the renderers still
 * alive and then to `onFrame`. The same stored frame serves a renderer that attaches late and the
 * brightness reading around a point.
 */
#include "video/VideoFrameHub.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace mirovan {

VideoFrameHub::VideoFrameHub(std::function<double()> uptime) : m_uptime(std::move(uptime)) {
    if (!m_uptime)
        m_uptime = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
}

void VideoFrameHub::publish(VideoFrameRef frame, int64_t presentationTime) {
    m_lastFrame = Frame{std::move(frame), presentationTime};
    m_meter.tick(m_uptime());
    for (const auto& entry : m_renderers)
        if (auto renderer = entry.lock())
            renderer->enqueue(m_lastFrame->frame, presentationTime, false);
    if (onFrame)
        onFrame(m_lastFrame->frame);
}

void VideoFrameHub::addRenderer(const std::shared_ptr<VideoFrameRenderer>& renderer) {
    // Entries of destroyed renderers are cleared here, so the list does not grow as views come and
    // go. A renderer already in it is left alone and gets no second frame.
    std::erase_if(m_renderers, [](const auto& entry) { return entry.expired(); });
    for (const auto& entry : m_renderers)
        if (entry.lock() == renderer)
            return;
    m_renderers.push_back(renderer);
    if (m_lastFrame)
        renderer->enqueue(m_lastFrame->frame, m_lastFrame->presentationTime, true);
}

void VideoFrameHub::removeRenderer(const VideoFrameRenderer* renderer) {
    std::erase_if(m_renderers, [renderer](const auto& entry) {
        const auto alive = entry.lock();
        return !alive || alive.get() == renderer;
    });
}

std::optional<double> VideoFrameHub::luminance(Point n) const {
    if (!m_lastFrame || !m_lastFrame->frame)
        return std::nullopt;
    const VideoFrame& frame = *m_lastFrame->frame;
    const int w = frame.width();
    const int h = frame.height();
    if (w <= 0 || h <= 0)
        return 0.0;
    // NaN would come through the clamp below unchanged, and turning it into an int is undefined.
    if (!std::isfinite(n.x) || !std::isfinite(n.y))
        return std::nullopt;
    // Half the side of the sampled square: a width of 1080 gives 18, so 37 by 37 pixels, less what
    // the frame's edges cut off.
    const int r = std::max(2, w / 60);
    const auto centre = [](double v, int extent) {
        // Clamped while still a double, so a far-off value cannot overflow the int; 1.0 lands on
        // the last pixel, not one past it.
        return static_cast<int>(std::clamp(std::trunc(v * extent), 0.0, static_cast<double>(extent - 1)));
    };
    const int cx = centre(n.x, w);
    const int cy = centre(n.y, h);
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y) {
        const uint8_t* row = frame.data() + static_cast<size_t>(y) * frame.bytesPerRow();
        for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x) {
            sum += 0.2126 * row[4 * x + 2] + 0.7152 * row[4 * x + 1] + 0.0722 * row[4 * x];
            ++count;
        }
    }
    // The centre lies inside the frame, so `count` is at least 1.
    return sum / count / 255.0;
}

}  // namespace mirovan
