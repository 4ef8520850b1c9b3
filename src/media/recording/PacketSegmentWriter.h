#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "media/recording/PhonePacket.h"
#include "media/recording/SegmentSeries.h"
#include "media/recording/WriterQueue.h"

namespace mirovan {

// Stores the phone's own compressed pictures in numbered segment files without
// re-encoding them, one file per stream configuration (a turn of the phone starts a new
// one). No packet inside a group of pictures is ever dropped: packets that arrive while
// nothing is recorded (before the start, while paused) wait from their group's key frame
// on, and a resume writes them squeezed together at the resume time, so the recording
// continues from the exact current picture.
class PacketSegmentWriter {
public:
    // The most that waits for a resume; beyond it the writer waits for the next key frame.
    static constexpr size_t maxWaitingBytes = 64u << 20;

    PacketSegmentWriter(ConfinedPath folder, std::string prefix);
    ~PacketSegmentWriter();

    // Any thread, in the stream's order; returns at once. `recorded` packets are written
    // at `time`; the others only wait for the next resume.
    void append(PhonePacket packet, double time, bool recorded);
    // Writes the waiting packets from `time` on (also the recording's start).
    void resume(double time);
    Completion<std::vector<VideoSegment>> finish(double end);

    std::vector<VideoSegment> segments();
    std::exception_ptr problem();

private:
    struct Waiting {
        PhonePacket packet;
        double time = 0;
    };
    void take(PhonePacket packet, double time, bool recorded);
    void writeWaiting(double time);
    void write(const PhonePacket& packet, double time);

    // Everything below lives on the queue.
    SegmentSeries m_series;
    std::optional<PhonePacket> m_config;
    // The open file's configuration.
    SharedBytes m_segmentConfig;
    // Packets of the current group not in the open file yet, from its key frame on or
    // continuing what the file holds.
    std::vector<Waiting> m_waiting;
    size_t m_waitingBytes = 0;
    // The open file does not hold the current group's beginning: packets wait for a key frame.
    bool m_needsKeyFrame = true;
    double m_lastTime = -1e300;
    bool m_isClosed = false;
    WriterQueue m_queue{"Mirovan.Segments"};  // last: its thread ends before the fields go
};

}  // namespace mirovan
