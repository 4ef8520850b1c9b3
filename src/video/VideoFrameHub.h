#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "video/VideoFrame.h"
#include "model/phone/PointerGeometry.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// What the hub needs of a view that shows live frames.
class VideoFrameRenderer {
public:
    virtual ~VideoFrameRenderer() = default;
    // Shows the frame at once; `flush` drops whatever the view still held.
    virtual void enqueue(const VideoFrameRef& frame, int64_t presentationTime, bool flush) = 0;
};

// Where every live frame fans out to the attached renderers and stays readable as the
// last frame, with a frame-rate meter. Main thread only; it never copies, converts or
// queues a frame, and holds its renderers weakly.
class VideoFrameHub {
public:
    struct Frame {
        VideoFrameRef frame;
        int64_t presentationTime = 0;
    };

    // `uptime` gives seconds of a monotonic clock; tests pass their own.
    explicit VideoFrameHub(std::function<double()> uptime = {});

    void publish(VideoFrameRef frame, int64_t presentationTime);
    void addRenderer(const std::shared_ptr<VideoFrameRenderer>& renderer);
    void removeRenderer(const VideoFrameRenderer* renderer);
    // Mean Rec. 709 luma (0...1) of the last frame around a normalised point.
    std::optional<double> luminance(Point normalised) const;

    const std::optional<Frame>& lastFrame() const { return m_lastFrame; }
    const FrameRateMeter& meter() const { return m_meter; }
    int framesPerSecond() const { return m_meter.framesPerSecond(m_uptime()); }
    size_t rendererCount() const { return m_renderers.size(); }

    std::function<void(const VideoFrameRef&)> onFrame;

private:
    std::function<double()> m_uptime;
    std::vector<std::weak_ptr<VideoFrameRenderer>> m_renderers;
    std::optional<Frame> m_lastFrame;
    FrameRateMeter m_meter;
};

}  // namespace mirovan
