/*
 * Reads a recording's pictures for a time range, forward or newest first, and turns them into
 * upright, scaled images. Each read picks the overlapping segments, seeks a decoder to the range's
 * start and drops pictures outside the range. SmartMaskFrameStream holds the open decoder and the
 * segments still to read, and can be restarted on another range. readFramesBackward cuts its range
 * into windows at key frames and drives one such stream through them on a worker, while the
 * calling thread converts and visits.
 */
#include "analysis/smartmask/AnalysisFrames.h"

#include <algorithm>
#include <cmath>
#include <future>

extern "C" {
#include <libavutil/frame.h>
}

#include "media/project/SegmentDecoder.h"
#include "media/project/SegmentKeyFrames.h"
#include "platform/core/PostedResult.h"
#include "platform/core/SerialExecutor.h"
#include "platform/core/Task.h"
#include "video/PictureConverter.h"

namespace mirovan {

namespace {

// Seconds of slack in range checks: a frame's time is a sum of two doubles and can miss a bound by
// rounding.
constexpr double kTolerance = 0.0005;
constexpr double kDefaultMaxHeight = 1024;
// At most this many seconds of frames are held at once going backward; recordings have a
// key frame every 1 or 2 s, so a window is normally one key-frame interval.
constexpr double kLongestWindow = 2.5;

void checkStop(std::stop_token stop) {
    if (stop.stop_requested())
        throw CancelledError();
}

// The segments that overlap [start, end], in the content's order.
std::vector<SegmentFile> chosenSegments(const ProjectContent& content, double start, double end) {
    std::vector<SegmentFile> chosen;
    // A segment ending exactly at `start` is left out, one starting exactly at `end` is kept: for
    // 4 to 6, a segment of 2 to 4 is skipped and one of 6 to 8 chosen.
    for (SegmentFile& file : content.bundle.segmentFiles(content.segments))
        if (file.end > start && file.start <= end && !file.path.full().empty())
            chosen.push_back(std::move(file));
    return chosen;
}

// Where a read from `start` seeks in the segment: just past it, so that a read starting on a
// key frame (whose time went through floating point) begins at that key frame, not at the
// one before; the decoder still gives the picture on screen at the target.
double seekTarget(const SegmentFile& segment, double start) { return std::max(0.0, start - segment.start + 1e-6); }

std::unique_ptr<SegmentDecoder> openSegment(const SegmentFile& segment, double start) {
    // A backward pass holds two windows of pictures; their memory serves the next pass.
    auto decoder = std::make_unique<SegmentDecoder>(segment.path, PictureMemory::recycled);
    decoder->seek(seekTarget(segment, start));
    return decoder;
}

// The picture upright, scaled as asked; null when it cannot be converted.
QImage analysisImage(const AVFrame& picture, int quarterTurns, AnalysisFrameSize size) {
    bool turned = quarterTurns % 2 != 0;
    // The limit applies to the upright height. A 1920 by 1080 picture with one quarter turn gets
    // scale 1024 / 1920, so it is converted at 1024 by 576 and becomes 576 by 1024 once turned.
    double uprightHeight = turned ? picture.width : picture.height;
    double scale = size.native ? 1.0 : std::min(1.0, size.maxHeight.value_or(kDefaultMaxHeight) / uprightHeight);
    int width = std::max(1, int(std::ceil(picture.width * scale - 1e-9)));
    int height = std::max(1, int(std::ceil(picture.height * scale - 1e-9)));
    if (size.square)
        width = height = std::max(1, *size.square);
    // One converter per thread, kept between calls, so that conversions on different threads share
    // no state.
    thread_local PictureConverter converter;
    VideoFrameRef frame = converter.convert(picture, width, height);
    if (!frame)
        return {};
    return wrapFrameImage(turnedClockwise(frame, quarterTurns));
}

}  // namespace

std::vector<AnalysisFrame> readAnalysisFrames(const ProjectContent& content, bool latestOnly, AnalysisFrameSize size,
                                              double start, double end, std::stop_token stop) {
    std::vector<AnalysisFrame> frames;
    std::shared_ptr<AVFrame> latest;
    double latestTime = 0;
    int latestTurns = 0;
    for (const SegmentFile& segment : chosenSegments(content, start, end)) {
        auto decoder = openSegment(segment, start);
        for (;;) {
            checkStop(stop);
            auto picture = decoder->next();
            if (!picture)
                break;
            double t = segment.start + picture->time;
            if (t < start - kTolerance)
                continue;
            // Leaves this segment only; later ones are still read. It counts on a decoder giving
            // its pictures in ascending time.
            if (t > end + kTolerance)
                break;
            if (latestOnly) {
                // Only the kept picture is ever drawn.
                if (!latest || t >= latestTime) {
                    // On equal times the picture read later wins; the shared pointer keeps it
                    // after its decoder is gone.
                    latest = picture->frame;
                    latestTime = t;
                    latestTurns = decoder->quarterTurns();
                }
                continue;
            }
            QImage image = analysisImage(*picture->frame, decoder->quarterTurns(), size);
            if (!image.isNull())
                frames.push_back({t, std::move(image)});
        }
    }
    if (latest) {
        QImage image = analysisImage(*latest, latestTurns, size);
        if (!image.isNull())
            frames.push_back({latestTime, std::move(image)});
    }
    // Segments are read in the content's order, which need not be that of time; equal times keep
    // their reading order.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const AnalysisFrame& a, const AnalysisFrame& b) { return a.time < b.time; });
    return frames;
}

std::optional<AnalysisFrame> readFrameNear(const ProjectContent& content, double t, AnalysisFrameSize size,
                                           std::stop_token stop) {
    // For t = 10 this looks from 9.5 to 10.001 and draws only the latest picture; the stream below
    // is opened only when that gives nothing.
    auto before = readAnalysisFrames(content, true, size, std::max(0.0, t - 0.5), t + 0.001, stop);
    if (!before.empty())
        return std::move(before.back());
    SmartMaskFrameStream after(content, t, t + 0.5, size);
    return after.next(stop);
}

std::vector<double> readSyncFrameTimes(const ProjectContent& content, double start, double end, std::stop_token stop) {
    std::vector<double> times;
    for (const SegmentFile& segment : chosenSegments(content, start, end)) {
        checkStop(stop);
        times.push_back(segment.start);
        for (double t : segmentKeyFrameTimes(segment.path, end + kTolerance - segment.start))
            times.push_back(segment.start + t);
    }
    std::sort(times.begin(), times.end());
    // Only exactly equal neighbours are dropped, hence the sort first. A key frame at 0 gives the
    // same sum as its segment's start and goes here.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

SmartMaskFrameStream::SmartMaskFrameStream(const ProjectContent& content, double start, double end,
                                           AnalysisFrameSize size)
    : m_start(start), m_end(end), m_size(size), m_pending(chosenSegments(content, start, end)) {
    std::reverse(m_pending.begin(), m_pending.end());  // taken from the back
}

SmartMaskFrameStream::~SmartMaskFrameStream() = default;

std::optional<AnalysisFrame> SmartMaskFrameStream::next(std::stop_token stop) {
    while (std::optional<PendingAnalysisFrame> pending = nextPending(stop)) {
        AnalysisFrame frame = convertedFrame(*pending, m_size);
        if (!frame.image.isNull())
            return frame;
    }
    return std::nullopt;
}

// Works through the open segment, then opens the next from the back of m_pending. Pictures before
// the start, which a seek can bring along, are decoded and skipped.
std::optional<PendingAnalysisFrame> SmartMaskFrameStream::nextPending(std::stop_token stop) {
    for (;;) {
        checkStop(stop);
        if (m_ended)
            return std::nullopt;
        if (m_decoder) {
            while (auto picture = m_decoder->next()) {
                double t = m_segment->start + picture->time;
                if (t > m_end + kTolerance) {
                    // With segments left, this one is closed and the next tried, since it may
                    // overlap the range too. On the last, the decoder stays open for restart and
                    // m_ended keeps later calls from decoding on.
                    if (!m_pending.empty())
                        break;
                    m_ended = true;
                    return std::nullopt;
                }
                if (t >= m_start - kTolerance)
                    return PendingAnalysisFrame{t, std::move(picture->frame), m_decoder->quarterTurns()};
                checkStop(stop);
            }
            m_decoder.reset();
            m_segment.reset();
        }
        if (m_pending.empty())
            return std::nullopt;
        m_segment = std::move(m_pending.back());
        m_pending.pop_back();
        m_decoder = openSegment(*m_segment, m_start);
    }
}

AnalysisFrame convertedFrame(const PendingAnalysisFrame& frame, AnalysisFrameSize size) {
    return {frame.time, analysisImage(*frame.picture, frame.quarterTurns, size)};
}

void SmartMaskFrameStream::restart(const ProjectContent& content, double start, double end) {
    m_start = start;
    m_end = end;
    m_ended = false;
    m_pending = chosenSegments(content, start, end);
    std::reverse(m_pending.begin(), m_pending.end());
    // The open segment is reused only if the new range begins in it. Going from 4 to 6 s back to 2
    // to 4 s within one segment thus costs a seek, not an opening.
    if (m_decoder && !m_pending.empty() && m_pending.back().path.full() == m_segment->path.full()) {
        m_pending.pop_back();
        m_decoder->seek(seekTarget(*m_segment, start));
    } else {
        m_decoder.reset();
        m_segment.reset();
    }
}

std::vector<std::pair<double, double>> backwardWindows(const std::vector<double>& keyFrames, double start, double end,
                                                       double longest) {
    std::vector<double> starts{start};
    for (double k : keyFrames)
        if (k > starts.back() && k < end)
            starts.push_back(k);
    std::vector<std::pair<double, double>> windows;
    double upper = end;
    for (auto k = starts.rbegin(); k != starts.rend(); ++k) {
        const int parts = std::max(1, int(std::ceil((upper - *k) / longest - 1e-9)));
        const double part = (upper - *k) / parts;
        for (int i = parts - 1; i >= 0; --i)
            windows.emplace_back(*k + i * part, *k + (i + 1) * part);
        upper = *k;
    }
    return windows;
}

void readFramesBackward(const ProjectContent& content, double start, double end, AnalysisFrameSize size,
                        const std::function<bool(const AnalysisFrame&)>& visit,
                        const std::function<void(double)>& windowDone, std::stop_token stop) {
    if (end <= start)
        return;
    const std::vector<std::pair<double, double>> windows =
        backwardWindows(readSyncFrameTimes(content, start, end, stop), start, end, kLongestWindow);
    // One decoder sought from window to window; the next (older) window is decoded on a
    // worker while this one is converted and visited, so the two overlap as they do reading
    // forward. Leaving early stops the worker.
    SmartMaskFrameStream stream(content, windows.front().first, windows.front().second, size);
    std::stop_source abandon;
    std::stop_callback stopped(stop, [&abandon] { abandon.request_stop(); });
    auto decode = [&](std::size_t index) {
        const auto [lower, upper] = windows[index];
        if (index > 0)
            stream.restart(content, lower, upper);
        std::vector<PendingAnalysisFrame> window;
        // The stream lets frames through half a millisecond past each bound, so the window is cut
        // to a half-open range: with windows 2 to 4 and 4 to 6, a frame at 3.9997 goes to the
        // newer one alone and is not visited twice.
        while (std::optional<PendingAnalysisFrame> frame = stream.nextPending(abandon.get_token()))
            if (frame->time < upper - kTolerance && frame->time >= lower - kTolerance)
                window.push_back(std::move(*frame));
        return window;
    };
    // Destroyed after the stop below, it lets the window being decoded end first.
    SerialExecutor decoding("Mirovan.Backward");
    std::future<std::vector<PendingAnalysisFrame>> ahead = postForResult(decoding, [&decode] { return decode(0); });
    // Declared last, so destroyed first: the worker is asked to stop before `decoding` is torn
    // down, and the stream and windows that `decode` uses outlast both.
    struct StopOnExit {
        std::stop_source& source;
        ~StopOnExit() { source.request_stop(); }
    } stopOnExit{abandon};
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const std::vector<PendingAnalysisFrame> window = ahead.get();
        // Posted only after the previous result is in, so the stream is never used by two decodes
        // at once and at most two windows are held.
        if (index + 1 < windows.size())
            ahead = postForResult(decoding, [&decode, index] { return decode(index + 1); });
        for (auto pending = window.rbegin(); pending != window.rend(); ++pending) {
            checkStop(stop);
            const AnalysisFrame frame = convertedFrame(*pending, size);
            if (!frame.image.isNull() && !visit(frame))
                return;
        }
        if (windowDone)
            windowDone(windows[index].first);
    }
}

}  // namespace mirovan
