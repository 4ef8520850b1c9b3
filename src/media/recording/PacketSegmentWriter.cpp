/*
 * Passes compressed pictures from the calling threads to one queue, where they gather in a waiting
 * list until a recorded packet or a resume writes the whole list to the segment series. A key
 * frame or a new configuration empties the list, so what waits belongs to a single group of
 * pictures. After a failed write or an overfull list, pictures are skipped up to the next key
 * frame. Once finish has closed the series, later packets are ignored.
 */
#include "media/recording/PacketSegmentWriter.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "media/project/FFmpegPointers.h"
#include "media/project/MediaError.h"
#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kPacketSegmentWriterLog("PacketSegmentWriter");

// Packets written together at one moment keep their order this far apart.
constexpr double kSqueezedStep = 1e-6;

// Compares contents, so a configuration sent again with the same bytes does not split the file.
bool sameConfig(const SharedBytes& a, const SharedBytes& b) {
    return std::ranges::equal(a, b);
}

}  // namespace

PacketSegmentWriter::PacketSegmentWriter(ConfinedPath folder, std::string prefix)
    : m_series(std::move(folder), std::move(prefix)) {}

PacketSegmentWriter::~PacketSegmentWriter() = default;

void PacketSegmentWriter::append(PhonePacket packet, double time, bool recorded) {
    m_queue.post([this, packet = std::move(packet), time, recorded] { take(packet, time, recorded); });
}

void PacketSegmentWriter::resume(double time) {
    m_queue.post([this, time] { writeWaiting(time); });
}

Completion<std::vector<VideoSegment>> PacketSegmentWriter::finish(double end) {
    return m_queue.complete<std::vector<VideoSegment>>([this, end] {
        // Whatever still waits came while nothing was recorded.
        m_series.close(end);
        m_isClosed = true;
        return m_series.segments();
    });
}

std::vector<VideoSegment> PacketSegmentWriter::segments() {
    return m_queue.read([this] { return m_series.segments(); });
}

std::exception_ptr PacketSegmentWriter::problem() {
    return m_queue.read([this] { return m_series.problem(); });
}

void PacketSegmentWriter::take(PhonePacket packet, double time, bool recorded) {
    if (m_isClosed || packet.bytes.empty())
        return;
    if (packet.isConfig) {
        // A new stream begins with its next key frame.
        m_config = std::move(packet);
        // Pictures of the old configuration must not be written under the new one.
        m_waiting.clear();
        m_waitingBytes = 0;
        m_needsKeyFrame = true;
        return;
    }
    if (packet.isKeyFrame) {
        m_waiting.clear();
        m_waitingBytes = 0;
        m_needsKeyFrame = false;
    } else if (m_needsKeyFrame) {
        return;
    }
    m_waitingBytes += packet.bytes.size();
    m_waiting.push_back(Waiting{std::move(packet), time});
    if (m_waitingBytes > maxWaitingBytes) {
        kPacketSegmentWriterLog.warning("{}: too much waits for a resume; waiting for the next key frame",
                                        m_series.prefix());
        m_waiting.clear();
        m_waitingBytes = 0;
        m_needsKeyFrame = true;
        return;
    }
    // The packet is already in the list, so the ones that waited before it are written first, in
    // stream order.
    if (recorded)
        writeWaiting(time);
}

void PacketSegmentWriter::writeWaiting(double time) {
    if (m_isClosed)
        return;
    std::vector<Waiting> waiting = std::exchange(m_waiting, {});
    m_waitingBytes = 0;
    for (const Waiting& item : waiting) {
        // Times must rise strictly. With m_lastTime at 5.0 and a resume at 5.0, three packets get
        // 5.000001, 5.000002 and 5.000003, as write moves m_lastTime on after each one.
        write(item.packet, std::max(time, m_lastTime + kSqueezedStep));
        if (m_needsKeyFrame)
            return;  // the file failed; the rest cannot be decoded without it
    }
}

void PacketSegmentWriter::write(const PhonePacket& packet, double time) {
    const VideoSegment* open = m_series.current();
    if (open && (!sameConfig(m_config ? m_config->bytes : SharedBytes(), m_segmentConfig) || open->width != packet.width ||
                 open->height != packet.height))
        m_series.close(time);
    if (!m_series.isOpen()) {
        // A file can only begin with a key frame and a known configuration; otherwise the packet
        // is given up and the wait for a key frame starts.
        if (!m_config || !packet.isKeyFrame ||
            !m_series.open(packet.width, packet.height, time, m_config->bytes.span())) {
            m_needsKeyFrame = true;
            return;
        }
        m_segmentConfig = m_config->bytes;
    }
    PacketPtr av(av_packet_alloc());
    if (!av || av_new_packet(av.get(), static_cast<int>(packet.bytes.size())) < 0) {
        m_series.setProblem(std::make_exception_ptr(MediaError("Cannot write the segment", AVERROR(ENOMEM))));
        // The file ends at the last packet that was really written, not at the one that failed.
        m_series.close(m_lastTime);
        m_needsKeyFrame = true;
        return;
    }
    std::memcpy(av->data, packet.bytes.data(), packet.bytes.size());
    if (packet.isKeyFrame)
        av->flags |= AV_PKT_FLAG_KEY;
    if (!m_series.write(av.get(), time)) {
        m_needsKeyFrame = true;
        return;
    }
    m_lastTime = time;
}

}  // namespace mirovan
