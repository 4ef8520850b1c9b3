#pragma once

#include <optional>
#include <vector>

#include "media/project/ProjectBundle.h"
#include "model/project/audio/AudioMix.h"
#include "model/project/recording/ProjectMeta.h"
#include "model/project/recording/RecordingLog.h"
#include "model/project/recording/VideoSegment.h"

namespace mirovan {


// A loaded recording: everything of a bundle except the edit and the media themselves.
struct ProjectContent {
    ProjectBundle bundle{std::filesystem::path()};
    ProjectMeta meta;
    RecordingLog log;                      // empty when events.json is missing or bad
    std::vector<VideoSegment> segments;    // the screen video
    std::optional<AudioTrackInfo> audio;   // phone sound
    std::optional<AudioTrackInfo> voice;   // microphone
    std::vector<VideoSegment> webcam;      // empty when webcam.json is missing or bad

    // Reads meta.json and recording/segments.json (both required: their read or decode
    // error is thrown unchanged) and the optional documents, which are absent (with a
    // warning when present but unreadable) when they cannot be read. Only regular files
    // within their size limits are read, and no link inside the bundle is followed.
    // Opens no media.
    static ProjectContent load(const ProjectBundle& bundle);

    // Seconds the recording holds: the longer of its stated duration and its screen video,
    // or what its media really hold (recordedMediaSeconds, which reads the sound tracks'
    // sizes and the movies' headers) when that claim exceeds them by more than the slack.
    // Throws UnreadableMovieError when a movie of the screen video cannot be read.
    double recordedDuration() const;
};

}  // namespace mirovan
