#include "media/project/ProjectContent.h"

#include <algorithm>

#include <string>

#include "media/project/RecordedMedia.h"
#include "platform/core/JsonCoding.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

const LogCategory kProjectContentLog("ProjectContent");

template <class T>
T readRequired(const ConfinedPath& path, uint64_t limit) {
    return decodeJsonDocument<T>(path.filename().string(), readRegularFile(path, limit));
}

template <class T>
std::optional<T> readOptional(const ConfinedPath& path, uint64_t limit) {
    try {
        return readRequired<T>(path, limit);
    } catch (const std::filesystem::filesystem_error& error) {
        if (error.code() != std::errc::no_such_file_or_directory)
            kProjectContentLog.warning("ignoring {}: {}", path.string(), error.what());
    } catch (const std::exception& error) {
        kProjectContentLog.warning("ignoring {}: {}", path.string(), error.what());
    }
    return std::nullopt;
}

}  // namespace

ProjectContent ProjectContent::load(const ProjectBundle& bundle) {
    using Limits = DocumentSizeLimits;
    ProjectContent content;
    content.bundle = bundle;
    content.meta = readRequired<ProjectMeta>(bundle.metaFile(), Limits::meta);
    content.log = readOptional<RecordingLog>(bundle.recordingFile("events.json"), Limits::events)
                      .value_or(RecordingLog{});
    content.segments = readRequired<std::vector<VideoSegment>>(bundle.recordingFile("segments.json"), Limits::segments);
    content.audio = readOptional<AudioTrackInfo>(bundle.recordingFile("audio.json"), Limits::trackInfo);
    content.voice = readOptional<AudioTrackInfo>(bundle.recordingFile("voice.json"), Limits::trackInfo);
    content.webcam = readOptional<std::vector<VideoSegment>>(bundle.recordingFile("webcam.json"), Limits::segments)
                         .value_or(std::vector<VideoSegment>{});
    return content;
}

double ProjectContent::recordedDuration() const {
    double seconds = meta.duration;
    for (const VideoSegment& segment : segments)
        seconds = std::max(seconds, segment.end);
    // The documents are only claims: a bundle made elsewhere may state a day over seconds
    // of media, and every buffer of the editor and the export is sized from the cut. A
    // claim beyond what a real recording's documents can state is replaced by the media.
    if (const auto held = recordedMediaSeconds(*this); held && seconds > *held + kRecordedMediaSlack)
        return *held;
    return seconds;
}

}  // namespace mirovan
