#include "media/project/RecordedMedia.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "media/project/MediaFileIO.h"
#include "media/project/MediaInput.h"
#include "media/project/ProjectContent.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

// Raw tracks are 16-bit samples at 48 kHz, whether recorded or extracted from an import.
constexpr double kRawTrackRate = 48000;
constexpr double kRawSampleBytes = 2;

// Seconds of sound the track's file holds: its size is its length, whatever its
// document says.
double rawTrackSeconds(const ProjectContent& content, const AudioTrackInfo& info) {
    try {
        const UniqueFd file = openRegularFileForReading(content.bundle.recordingFile(info.file));
        struct stat status {};
        if (::fstat(file.get(), &status) != 0)
            return 0;
        return static_cast<double>(status.st_size) / (kRawSampleBytes * info.usableChannels() * kRawTrackRate);
    } catch (const std::exception&) {
        return 0;
    }
}

// Seconds the movie plays by its own index.
double indexedMovieSeconds(const ProjectContent& content, const std::string& file) {
    const std::string inBundle = (std::filesystem::path("recording") / file).string();
    double seconds = 0;
    try {
        const MediaInput input(content.bundle.recordingFile(file));
        const int index = input.firstStream(AVMEDIA_TYPE_VIDEO);
        if (index < 0)
            throw UnreadableMovieError(inBundle, "It holds no video.");
        const AVStream* stream = input.stream(index);
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
        else if (input.context()->duration != AV_NOPTS_VALUE && input.context()->duration > 0)
            seconds = static_cast<double>(input.context()->duration) / AV_TIME_BASE;
    } catch (const UnreadableMovieError&) {
        throw;
    } catch (const std::exception& error) {
        throw UnreadableMovieError(inBundle, error.what());
    }
    // A movie cut off before its first picture still opens, and plays for no time.
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw UnreadableMovieError(inBundle, "It holds no pictures.");
    return seconds;
}

// Seconds the segment's movie plays, no more than it is listed for.
double movieSeconds(const ProjectContent& content, const VideoSegment& segment) {
    const double seconds = indexedMovieSeconds(content, segment.file);
    const double listed = segment.end - segment.start;
    return listed > 0 && std::isfinite(listed) ? std::min(seconds, listed) : 0;
}

// A track's segments follow one another, so their lengths add up; a file listed twice
// holds its pictures once.
template <class MeasureMovie>
double videoSeconds(const std::vector<VideoSegment>& segments, MeasureMovie measure) {
    std::set<std::string> measured;
    double seconds = 0;
    for (const VideoSegment& segment : segments)
        if (measured.insert(segment.file).second)
            seconds += measure(segment);
    return seconds;
}

double screenVideoSeconds(const ProjectContent& content) {
    return videoSeconds(content.segments,
                        [&content](const VideoSegment& segment) { return movieSeconds(content, segment); });
}

// The webcam is drawn only where its movie has pictures; one that cannot be read has none.
double webcamVideoSeconds(const ProjectContent& content) {
    return videoSeconds(content.webcam, [&content](const VideoSegment& segment) {
        try {
            return movieSeconds(content, segment);
        } catch (const UnreadableMovieError&) {
            return 0.0;
        }
    });
}

}  // namespace

UnreadableMovieError::UnreadableMovieError(std::string file, const std::string& reason)
    : std::runtime_error("The recording's movie " + file + " can't be read, so the project is left as it was. " +
                         reason),
      m_file(std::move(file)) {}

uint64_t recordedPictureLimit(const ProjectContent& content) {
    constexpr double kFastestRecording = 120;
    double seconds = 0;
    try {
        seconds = screenVideoSeconds(content);
    } catch (const UnreadableMovieError&) {
        return 0;  // no pictures to follow
    }
    return seconds > 0 ? saturatingCast<uint64_t>(std::ceil(seconds * kFastestRecording)) + 2 : 0;
}

std::optional<double> recordedMediaSeconds(const ProjectContent& content) {
    if (content.segments.empty() && content.webcam.empty() && !content.audio && !content.voice)
        return std::nullopt;
    double seconds = std::max(screenVideoSeconds(content), webcamVideoSeconds(content));
    for (const auto& track : {content.audio, content.voice})
        if (track)
            seconds = std::max(seconds, rawTrackSeconds(content, *track));
    return seconds;
}

void requireReadableScreenMovies(const ProjectContent& content) { screenVideoSeconds(content); }

}  // namespace mirovan
