#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include <QImage>

#include "media/project/ProjectContent.h"
#include "media/project/SegmentFile.h"

namespace mirovan {

class SegmentDecoder;

// A decoded frame of the recorded phone video and its recording time.
struct AnalysisFrame {
    double time = 0;
    QImage image;
};

// How large analysis frames are: at their recorded size, or scaled down (never up) to at
// most `maxHeight` pixels high (1024 without one), the width rounded up to whole pixels.
struct AnalysisFrameSize {
    bool native = false;
    std::optional<double> maxHeight;
};

// Every frame of [start, end] (within half a millisecond), or with `latestOnly` the one
// with the greatest time, sorted by time. Only the segments overlapping the range are
// opened. Throws MediaError for a segment that cannot be opened, CancelledError on a stop.
std::vector<AnalysisFrame> readAnalysisFrames(const ProjectContent& content, bool latestOnly, AnalysisFrameSize size,
                                              double start, double end, std::stop_token stop = {});

// The frame on screen at t: the latest within the half second up to it, else the first
// of the half second after it; none when neither has one.
std::optional<AnalysisFrame> readFrameNear(const ProjectContent& content, double t, AnalysisFrameSize size,
                                           std::stop_token stop = {});

// The start of every segment overlapping [start, end] and the times of its key frames up
// to end, distinct and sorted, read without decoding a picture.
std::vector<double> readSyncFrameTimes(const ProjectContent& content, double start, double end,
                                       std::stop_token stop = {});

// The frames of a range one at a time across segments, for long forward runs: one
// segment is open at a time and a frame is decoded only when asked for.
class SmartMaskFrameStream {
public:
    SmartMaskFrameStream(const ProjectContent& content, double start, double end, AnalysisFrameSize size);
    ~SmartMaskFrameStream();

    // The next frame of the range, or none when it is exhausted. Throws MediaError for a
    // segment that cannot be opened, CancelledError on a stop (checked before each frame).
    std::optional<AnalysisFrame> next(std::stop_token stop = {});

    // Reads [start, end] of the same content next. A segment still open that the range
    // begins in is sought rather than opened again.
    void restart(const ProjectContent& content, double start, double end);

private:
    double m_start;
    double m_end;
    bool m_ended = false;  // past the end with the last segment kept open for a restart
    AnalysisFrameSize m_size;
    std::vector<SegmentFile> m_pending;
    std::optional<SegmentFile> m_segment;
    std::unique_ptr<SegmentDecoder> m_decoder;
};

}  // namespace mirovan
