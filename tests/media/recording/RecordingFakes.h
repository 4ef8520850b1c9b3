#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fakes/H264TestStream.h"
#include "media/recording/CaptureDevices.h"
#include "media/recording/PhoneFeed.h"

namespace mirovan::test {

// One packet of a test stream as the phone sends it.
inline PhonePacket phonePacket(const std::vector<uint8_t>& bytes, const testing::H264TestStream& stream, bool isConfig) {
    return PhonePacket{SharedBytes::of(bytes), isConfig,
                       !isConfig && isH264KeyFrame(bytes), stream.width, stream.height};
}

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

// A camera and a microphone that the test plays: send* hands media to whichever of them
// runs, as its capture thread would.
class FakeCaptureDevices final : public CaptureDevices {
public:
    bool hasCamera = true;
    bool hasMicrophone = true;
    // The ids asked for, in order.
    std::vector<std::string> cameraIDs;

    std::vector<CameraDevice> cameras() override {
        return hasCamera ? std::vector<CameraDevice>{{"fake", "Fake Camera"}} : std::vector<CameraDevice>{};
    }
    std::unique_ptr<MicrophoneCapture> makeMicrophone() override {
        if (!hasMicrophone)
            return nullptr;
        return std::make_unique<Running<MicrophoneCapture, MicrophoneCapture::OnData>>(m_lock, m_onData);
    }
    std::unique_ptr<CameraCapture> makeCamera(const std::string& uniqueID) override {
        cameraIDs.push_back(uniqueID);
        if (!hasCamera)
            return nullptr;
        return std::make_unique<Running<CameraCapture, CameraCapture::OnFrame>>(m_lock, m_onFrame);
    }

    // False when that device does not run.
    bool sendFrame(VideoFrameRef frame, double hostTime) {
        std::lock_guard lock(m_lock);
        if (!m_onFrame)
            return false;
        m_onFrame(std::move(frame), hostTime);
        return true;
    }
    bool sendVoice(std::vector<uint8_t> pcm, double hostTime) {
        std::lock_guard lock(m_lock);
        if (!m_onData)
            return false;
        m_onData(std::move(pcm), hostTime);
        return true;
    }

private:
    // Running puts its handler in the devices' slot; stopping takes it out.
    template <class Capture, class Handler>
    class Running final : public Capture {
    public:
        Running(std::mutex& lock, Handler& slot) : m_lock(lock), m_slot(slot) {}
        ~Running() override { stop(); }
        void start(Handler handler) override {
            std::lock_guard guard(m_lock);
            m_slot = std::move(handler);
        }
        void stop() override {
            std::lock_guard guard(m_lock);
            m_slot = nullptr;
        }

    private:
        std::mutex& m_lock;
        Handler& m_slot;
    };

    std::mutex m_lock;  // held while media is handed over, so a stop waits for it
    CameraCapture::OnFrame m_onFrame;
    MicrophoneCapture::OnData m_onData;
};

}  // namespace mirovan::test
