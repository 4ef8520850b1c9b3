#include "analysis/smartmask/AnalysisFrames.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

#include "media/project/SegmentDecoder.h"
#include "media/project/SegmentKeyFrames.h"
#include "platform/core/Task.h"
#include "video/PictureConverter.h"

namespace mirovan {

namespace {

constexpr double kTolerance = 0.0005;
constexpr double kDefaultMaxHeight = 1024;

void checkStop(std::stop_token stop) {
    if (stop.stop_requested())
        throw CancelledError();
}

// The segments that overlap [start, end], in the content's order.
std::vector<SegmentFile> chosenSegments(const ProjectContent& content, double start, double end) {
    std::vector<SegmentFile> chosen;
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
    auto decoder = std::make_unique<SegmentDecoder>(segment.path);
    decoder->seek(seekTarget(segment, start));
    return decoder;
}

// The picture upright, scaled as asked; null when it cannot be converted.
QImage analysisImage(const AVFrame& picture, int quarterTurns, AnalysisFrameSize size) {
    bool turned = quarterTurns % 2 != 0;
    double uprightHeight = turned ? picture.width : picture.height;
    double scale = size.native ? 1.0 : std::min(1.0, size.maxHeight.value_or(kDefaultMaxHeight) / uprightHeight);
    int width = std::max(1, int(std::ceil(picture.width * scale - 1e-9)));
    int height = std::max(1, int(std::ceil(picture.height * scale - 1e-9)));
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
            if (t > end + kTolerance)
                break;
            if (latestOnly) {
                // Only the kept picture is ever drawn.
                if (!latest || t >= latestTime) {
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
    std::stable_sort(frames.begin(), frames.end(),
                     [](const AnalysisFrame& a, const AnalysisFrame& b) { return a.time < b.time; });
    return frames;
}

std::optional<AnalysisFrame> readFrameNear(const ProjectContent& content, double t, AnalysisFrameSize size,
                                           std::stop_token stop) {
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
    for (;;) {
        checkStop(stop);
        if (m_ended)
            return std::nullopt;
        if (m_decoder) {
            while (auto picture = m_decoder->next()) {
                double t = m_segment->start + picture->time;
                if (t > m_end + kTolerance) {
                    if (!m_pending.empty())
                        break;
                    m_ended = true;
                    return std::nullopt;
                }
                if (t >= m_start - kTolerance) {
                    QImage image = analysisImage(*picture->frame, m_decoder->quarterTurns(), m_size);
                    if (!image.isNull())
                        return AnalysisFrame{t, std::move(image)};
                }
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

void SmartMaskFrameStream::restart(const ProjectContent& content, double start, double end) {
    m_start = start;
    m_end = end;
    m_ended = false;
    m_pending = chosenSegments(content, start, end);
    std::reverse(m_pending.begin(), m_pending.end());
    if (m_decoder && !m_pending.empty() && m_pending.back().path.full() == m_segment->path.full()) {
        m_pending.pop_back();
        m_decoder->seek(seekTarget(*m_segment, start));
    } else {
        m_decoder.reset();
        m_segment.reset();
    }
}

}  // namespace mirovan
