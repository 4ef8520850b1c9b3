#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include <QImage>

#include "media/project/ProjectContent.h"
#include "media/project/SegmentFile.h"

struct AVFrame;

namespace mirovan {

class SegmentDecoder;

// A decoded frame of the recorded phone video and its recording time.
struct AnalysisFrame {
    double time = 0;
    QImage image;
};

// How large analysis frames are: at their recorded size, or scaled down (never up) to at
// most `maxHeight` pixels high (1024 without one), the width rounded up to whole pixels;
// or, with `square`, stretched to a square of that side, as the networks take them.
struct AnalysisFrameSize {
    bool native = false;
    std::optional<double> maxHeight{};
    std::optional<int> square{};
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

// A frame still in the decoder's own form: a fraction of the converted image's bytes, in
// memory the decoder reuses, so a window of them is cheap to hold.
struct PendingAnalysisFrame {
    double time = 0;
    std::shared_ptr<const AVFrame> picture;
    int quarterTurns = 0;
};

// The frame at `size`; its image is null when it cannot be converted.
AnalysisFrame convertedFrame(const PendingAnalysisFrame& frame, AnalysisFrameSize size);

// The frames of a range one at a time across segments, for long forward runs: one
// segment is open at a time and a frame is decoded only when asked for.
class SmartMaskFrameStream {
public:
    SmartMaskFrameStream(const ProjectContent& content, double start, double end, AnalysisFrameSize size);
    ~SmartMaskFrameStream();

    // The next frame of the range, or none when it is exhausted. Throws MediaError for a
    // segment that cannot be opened, CancelledError on a stop (checked before each frame).
    std::optional<AnalysisFrame> next(std::stop_token stop = {});
    // The same, left unconverted (see convertedFrame).
    std::optional<PendingAnalysisFrame> nextPending(std::stop_token stop = {});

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

// The windows of a backward pass over [start, end): from key frame to key frame, newest
// first, so that each frame is decoded once, with windows longer than `longest` split so
// that a window's frames stay few.
std::vector<std::pair<double, double>> backwardWindows(const std::vector<double>& keyFrames, double start, double end,
                                                       double longest);

// Every frame of [start, end) (within half a millisecond) newest first, read a window at a
// time (see backwardWindows, at most 2.5 s) by one decoder sought from window to window.
// A window is held unconverted while the next one is decoded on a worker thread; each frame
// is converted just before `visit`, which returns false to end the pass. `windowDone` gets
// each window's start after it. Throws MediaError for a segment that cannot be opened,
// CancelledError on a stop (checked before each frame).
void readFramesBackward(const ProjectContent& content, double start, double end, AnalysisFrameSize size,
                        const std::function<bool(const AnalysisFrame&)>& visit,
                        const std::function<void(double)>& windowDone, std::stop_token stop = {});

}  // namespace mirovan
