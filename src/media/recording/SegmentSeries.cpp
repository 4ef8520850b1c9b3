/*
 * Writes one track's compressed pictures into a run of numbered movies and lists each movie's
 * name, span and size. While a movie is open, the last list entry is its own, so write and close
 * take their times from it; write needs a successful open first. Exceptions from the movie end
 * here, logged and stored, and a later problem replaces an earlier one.
 */
#include "media/recording/SegmentSeries.h"

#include <cmath>

#include "media/project/MediaError.h"
#include "platform/core/Log.h"
#include "platform/core/Numeric.h"

namespace mirovan {
namespace {

const LogCategory kSegmentSeriesLog("VideoSegmentWriter");

int64_t microseconds(double seconds) { return saturatingInt64(std::round(seconds * 1e6)); }

}  // namespace

SegmentSeries::SegmentSeries(ConfinedPath folder, std::string prefix)
    : m_folder(std::move(folder)), m_prefix(std::move(prefix)) {}

void SegmentSeries::setProblem(std::exception_ptr problem) {
    kSegmentSeriesLog.error("{}: {}", m_prefix, describeError(problem));
    m_problem = std::move(problem);
}

bool SegmentSeries::open(int width, int height, double time, std::span<const uint8_t> extradata) {
    // The list's size is the next number, so an open that follows a failed one tries the same name
    // again.
    const std::string name = m_prefix + "-" + std::to_string(m_segments.size()) + ".mov";
    try {
        m_movie = SegmentMovie::create(m_folder / name, width, height, extradata);
    } catch (...) {
        setProblem(std::current_exception());
        return false;
    }
    m_segments.push_back(VideoSegment{name, time, time, width, height});
    return true;
}

bool SegmentSeries::write(AVPacket* packet, double time) {
    VideoSegment& segment = m_segments.back();
    try {
        // File times count from the segment's own start: a picture at 12.5 s in a segment that
        // began at 12 s is written at 500000.
        m_movie->write(packet, microseconds(time - segment.start));
    } catch (...) {
        setProblem(std::current_exception());
        close(segment.end);
        return false;
    }
    segment.end = time;
    return true;
}

void SegmentSeries::close(double time) {
    if (!m_movie)
        return;
    VideoSegment& segment = m_segments.back();
    if (time > segment.end)
        segment.end = time;
    try {
        m_movie->close(microseconds(segment.end - segment.start));
    } catch (...) {
        setProblem(std::current_exception());
    }
    m_movie.reset();
}

}  // namespace mirovan
