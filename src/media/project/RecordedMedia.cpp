#include "media/project/RecordedMedia.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "media/project/MediaFileIO.h"
#include "media/project/MediaInput.h"
#include "media/project/ProjectContent.h"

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

// Seconds the segment's movie plays by its own index, no more than it is listed for.
double movieSeconds(const ProjectContent& content, const VideoSegment& segment) {
    const double listed = segment.end - segment.start;
    if (!(listed > 0) || !std::isfinite(listed))
        return 0;
    try {
        const MediaInput input(content.bundle.recordingFile(segment.file));
        const int index = input.firstStream(AVMEDIA_TYPE_VIDEO);
        if (index < 0)
            return 0;
        const AVStream* stream = input.stream(index);
        double seconds = 0;
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
        else if (input.context()->duration != AV_NOPTS_VALUE && input.context()->duration > 0)
            seconds = static_cast<double>(input.context()->duration) / AV_TIME_BASE;
        return std::isfinite(seconds) ? std::clamp(seconds, 0.0, listed) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// A track's segments follow one another, so their lengths add up; a file listed twice
// holds its pictures once.
double videoSeconds(const ProjectContent& content, const std::vector<VideoSegment>& segments) {
    std::set<std::string> measured;
    double seconds = 0;
    for (const VideoSegment& segment : segments)
        if (measured.insert(segment.file).second)
            seconds += movieSeconds(content, segment);
    return seconds;
}

}  // namespace

std::optional<double> recordedMediaSeconds(const ProjectContent& content) {
    if (content.segments.empty() && content.webcam.empty() && !content.audio && !content.voice)
        return std::nullopt;
    double seconds = std::max(videoSeconds(content, content.segments), videoSeconds(content, content.webcam));
    for (const auto& track : {content.audio, content.voice})
        if (track)
            seconds = std::max(seconds, rawTrackSeconds(content, *track));
    return seconds;
}

}  // namespace mirovan
