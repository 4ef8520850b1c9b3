#include "device/viewer/LivePhoneFeed.h"

#include "media/recording/RecordingClocks.h"

namespace mirovan {
namespace {

double secondsOf(int64_t microseconds) {
    return microseconds < 0 ? hostSeconds() : static_cast<double>(microseconds) / 1e6;
}

}  // namespace

std::optional<VideoFrameRef> LivePhoneFeed::lastFrame() const {
    std::lock_guard lock(m_lock);
    return m_lastFrame;
}

void LivePhoneFeed::attach(std::optional<PhoneFeedHandlers> handlers) {
    std::lock_guard lock(m_lock);
    m_handlers = std::move(handlers);
    if (!m_handlers || !m_handlers->onPacket)
        return;
    if (m_config)
        m_handlers->onPacket(m_config->packet, m_config->seconds);
    for (const Kept& kept : m_group)
        m_handlers->onPacket(kept.packet, kept.seconds);
}

void LivePhoneFeed::deliverFrame(const VideoFrameRef& frame, int64_t presentationTimeMicroseconds) {
    const double seconds = secondsOf(presentationTimeMicroseconds);
    std::lock_guard lock(m_lock);
    m_lastFrame = frame;
    if (m_handlers && m_handlers->onFrame)
        m_handlers->onFrame(frame, seconds);
}

void LivePhoneFeed::deliverPacket(const SharedBytes& payload, bool isConfig, int64_t presentationTimeMicroseconds,
                                  int width, int height) {
    const double seconds = secondsOf(presentationTimeMicroseconds);
    PhonePacket packet{payload, isConfig, !isConfig && isH264KeyFrame(payload.span()), width, height};
    std::lock_guard lock(m_lock);
    if (isConfig) {
        m_config = Kept{packet, seconds};
        m_group.clear();
        m_groupBytes = 0;
    } else if (packet.isKeyFrame) {
        m_group.assign(1, Kept{packet, seconds});
        m_groupBytes = payload.size();
    } else if (!m_group.empty()) {
        m_groupBytes += payload.size();
        if (m_groupBytes > maxGroupBytes) {
            m_group.clear();
            m_groupBytes = 0;
        } else {
            m_group.push_back(Kept{packet, seconds});
        }
    }
    if (m_handlers && m_handlers->onPacket)
        m_handlers->onPacket(packet, seconds);
}

void LivePhoneFeed::deliverAudio(const std::vector<uint8_t>& bytes, double seconds) {
    std::lock_guard lock(m_lock);
    if (m_handlers && m_handlers->onAudio)
        m_handlers->onAudio(bytes, seconds);
}

}  // namespace mirovan
