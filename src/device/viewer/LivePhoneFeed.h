#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "media/recording/PhoneFeed.h"

namespace mirovan {

// The live phone's media on their way to a recording. A phone source hands in what it
// receives, on its own threads: decoded pictures, the compressed stream as the phone sent
// it, and raw sound. The feed keeps the newest picture and the current group of pictures
// (the configuration and every packet since the last key frame), so that a recording
// that starts mid-group still begins with the exact current picture.
class LivePhoneFeed final : public PhoneFeed {
public:
    // The most of one group kept; a longer group is dropped until the next key frame.
    static constexpr size_t maxGroupBytes = 64u << 20;

    // `givesPackets`: whether the source on the stage hands in its compressed stream (an
    // Android phone does; the Apple kinds give decoded pictures only).
    LivePhoneFeed(std::function<bool()> givesPackets, std::function<PhoneFacts()> facts)
        : m_givesPackets(std::move(givesPackets)), m_facts(std::move(facts)) {}

    std::optional<VideoFrameRef> lastFrame() const override;
    bool givesPackets() const override { return m_givesPackets(); }
    PhoneFacts facts() const override { return m_facts(); }
    void attach(std::optional<PhoneFeedHandlers> handlers) override;

    // A negative time means the source has none: the host clock's seconds are used.
    void deliverFrame(const VideoFrameRef& frame, int64_t presentationTimeMicroseconds);
    // The packet is kept by reference, never copied.
    void deliverPacket(const SharedBytes& payload, bool isConfig, int64_t presentationTimeMicroseconds, int width,
                       int height);
    void deliverAudio(const std::vector<uint8_t>& bytes, double seconds);

private:
    struct Kept {
        PhonePacket packet;
        double seconds = 0;
    };

    const std::function<bool()> m_givesPackets;
    const std::function<PhoneFacts()> m_facts;
    // Held while a handler runs, so that a removal waits for it and packets keep order.
    mutable std::mutex m_lock;
    std::optional<PhoneFeedHandlers> m_handlers;
    std::optional<VideoFrameRef> m_lastFrame;
    std::optional<Kept> m_config;
    std::vector<Kept> m_group;
    size_t m_groupBytes = 0;
};

}  // namespace mirovan
