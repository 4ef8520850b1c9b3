#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "media/recording/CaptureDevices.h"
#include "media/recording/PhoneFeed.h"

namespace mirovan::test {

// The phone on the stage: the test plays its source threads by calling send*.
class FakePhoneFeed final : public PhoneFeed {
public:
    bool packets = false;
    std::optional<VideoFrameRef> last;
    PhoneFacts phoneFacts;
    // What a packet source hands over first: its configuration and current group.
    std::vector<PhonePacket> group;
    int attachments = 0;
    int removals = 0;

    std::optional<VideoFrameRef> lastFrame() const override { return last; }
    bool givesPackets() const override { return packets; }
    PhoneFacts facts() const override { return phoneFacts; }
    void attach(std::optional<PhoneFeedHandlers> handlers) override {
        std::lock_guard lock(m_lock);
        m_handlers = std::move(handlers);
        if (!m_handlers) {
            ++removals;
            return;
        }
        ++attachments;
        for (const PhonePacket& packet : group)
            m_handlers->onPacket(packet, 0);
    }
    bool isAttached() {
        std::lock_guard lock(m_lock);
        return m_handlers.has_value();
    }

    void sendFrame(const VideoFrameRef& frame, double seconds) {
        std::lock_guard lock(m_lock);
        last = frame;
        if (m_handlers)
            m_handlers->onFrame(frame, seconds);
    }
    void sendPacket(const PhonePacket& packet, double seconds) {
        std::lock_guard lock(m_lock);
        if (m_handlers)
            m_handlers->onPacket(packet, seconds);
    }
    void sendAudio(const std::vector<uint8_t>& bytes, double seconds) {
        std::lock_guard lock(m_lock);
        if (m_handlers)
            m_handlers->onAudio(bytes, seconds);
    }

private:
    std::mutex m_lock;
    std::optional<PhoneFeedHandlers> m_handlers;
};

// A machine with no microphone and no camera, like the test machines.
class NoCaptureDevices final : public CaptureDevices {
public:
    std::vector<CameraDevice> cameras() override { return {}; }
    std::unique_ptr<MicrophoneCapture> makeMicrophone() override { return nullptr; }
    std::unique_ptr<CameraCapture> makeCamera(const std::string&) override { return nullptr; }
};

}  // namespace mirovan::test
