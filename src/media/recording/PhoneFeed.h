#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "media/recording/PhonePacket.h"
#include "model/phone/DisplayCutout.h"
#include "platform/core/Geometry.h"
#include "video/VideoFrame.h"

namespace mirovan {

// What a recording writes into its metadata about the phone, read when it is written.
struct PhoneFacts {
    std::optional<std::string> deviceModel;
    std::optional<DisplayCutout> displayCutout;
    std::optional<ScreenRotation> displayRotation;
    bool isIPhone = false;
    Size videoSize;
};

// Where a recording takes the phone's media from. Handlers run on the source's threads.
struct PhoneFeedHandlers {
    // Decoded pictures, with the source's time in seconds.
    std::function<void(const VideoFrameRef& frame, double seconds)> onFrame;
    // Compressed pictures and configurations, for a source that gives them.
    std::function<void(const PhonePacket& packet, double seconds)> onPacket;
    // Raw phone sound: signed 16-bit stereo at 48 kHz, stamped at the chunk's end.
    std::function<void(const std::vector<uint8_t>& bytes, double seconds)> onAudio;
};

// The phone on the stage as a recording sees it.
class PhoneFeed {
public:
    virtual ~PhoneFeed() = default;
    // Main thread.
    virtual std::optional<VideoFrameRef> lastFrame() const = 0;
    virtual bool givesPackets() const = 0;
    virtual PhoneFacts facts() const = 0;
    // Installs the handlers, or removes them with none; once a removal returns no
    // handler runs. On installing, the configuration and the packets of the current
    // group of pictures go to onPacket first, before any newer packet.
    virtual void attach(std::optional<PhoneFeedHandlers> handlers) = 0;
};

}  // namespace mirovan
