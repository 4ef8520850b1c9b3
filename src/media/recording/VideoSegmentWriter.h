#pragma once

#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "media/project/FFmpegPointers.h"
#include "media/recording/SegmentSeries.h"
#include "media/recording/WriterQueue.h"
#include "video/VideoFrame.h"

namespace mirovan {

struct VideoSegmentQuality {
    int frameRate = 30;
    double bitsPerPixel = 0.12;
    double minimumBitRate = 3000000;
    double maximumBitRate = 6000000;

    // bitsPerPixel × width × height × frameRate, raised to the minimum, then lowered to
    // the maximum.
    double averageBitRate(int width, int height) const;

    static VideoSegmentQuality phone() { return {60, 0.1, 8000000, 30000000}; }
    static VideoSegmentQuality webcam() { return {30, 0.12, 3000000, 6000000}; }
};

// Encodes decoded pictures, each with a recording time, into numbered segment files,
// starting a new file whenever the picture size changes. Pictures wait in a one-slot
// mailbox: while the encoder is busy a newer picture replaces the waiting one (counted
// and logged as dropped), so a slow encoder loses pictures instead of building a backlog.
class VideoSegmentWriter {
public:
    VideoSegmentWriter(ConfinedPath folder, std::string prefix, VideoSegmentQuality quality);
    ~VideoSegmentWriter();

    // Any thread; returns at once.
    void append(VideoFrameRef frame, double time);
    // Writes what waits, ends the open file at `end` and gives the segment list.
    Completion<std::vector<VideoSegment>> finish(double end);

    // Read on the writer's queue: the list with the open segment's current end.
    std::vector<VideoSegment> segments();
    std::exception_ptr problem();
    // Pictures replaced in the mailbox before the encoder took them.
    uint64_t droppedFrames() const;

private:
    struct Waiting {
        VideoFrameRef frame;
        double time = 0;
    };
    void drain();
    void write(const VideoFrameRef& frame, double time);
    bool openEncoder(int width, int height, double time);
    void writePacket(AVPacket* packet);
    void closeSegment(double time);

    const VideoSegmentQuality m_quality;
    mutable std::mutex m_mailboxLock;  // guards the three fields below
    std::optional<Waiting> m_waiting;
    bool m_drainPosted = false;
    uint64_t m_dropped = 0;
    // Everything below lives on the queue.
    SegmentSeries m_series;
    CodecContextPtr m_encoder;
    FramePtr m_picture;
    PacketPtr m_packet;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    double m_lastTime = -1e300;
    bool m_isClosed = false;
    WriterQueue m_queue{"Mirovan.Segments"};  // last: its thread ends before the fields go
};

}  // namespace mirovan
