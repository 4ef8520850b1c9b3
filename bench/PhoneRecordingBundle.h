#pragma once

// A project after a phone recording of 1080 × 2340 at 60 fps (a moving test pattern, encoded
// the recorder's way) with a pointer moving over the screen and tapping, cut whole to
// portrait or, as recorded, under the recorder's own first edits.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "media/project/ProjectBundle.h"
#include "media/recording/ProjectSession.h"
#include "media/recording/VideoSegmentWriter.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/recording/ProjectMeta.h"

namespace mirovan::bench {

constexpr int kPhoneVideoWidth = 1080, kPhoneVideoHeight = 2340;

inline void runCommand(const std::string& command) {
    if (std::system(command.c_str()) != 0)
        std::abort();
}

inline ProjectEdits portraitEdits(double duration) {
    ProjectEdits edits;
    ClipSlice whole;
    whole.end = duration;
    edits.slices = {whole};
    edits.aspect = CanvasAspect::portrait;
    edits.webcam.isVisible = false;
    return edits;
}

// The first edits the recorder writes under the default look: its canvas, zooms on the taps.
inline ProjectEdits recordersEdits(const RecordingLog& log, const PhonePlacement& placement, double duration) {
    return ProjectSession::firstEdits(Appearance{}, log, placement, duration, {});
}

// Made once in `folder` as `name`.mirovan, then found there again.
inline ProjectBundle phoneRecordingBundle(const std::filesystem::path& folder, const std::string& name, double duration,
                                          bool asRecorded = false) {
    ProjectBundle bundle(folder / (name + ".mirovan"));
    if (std::filesystem::exists(bundle.metaFile().full()))
        return bundle;
    bundle.createRecordingDirectory();
    // Encoded as the recorder encodes a phone's pictures: x264 in real time, at the phone's
    // bit rate for this size, a key frame every two seconds.
    const VideoSegmentQuality quality = VideoSegmentQuality::phone();
    runCommand("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + std::to_string(kPhoneVideoWidth) + "x" +
               std::to_string(kPhoneVideoHeight) + ":rate=" + std::to_string(quality.frameRate) + ":duration=" +
               std::to_string(duration) + " -c:v libx264 -preset ultrafast -tune zerolatency -pix_fmt yuv420p -b:v " +
               std::to_string(std::lround(quality.averageBitRate(kPhoneVideoWidth, kPhoneVideoHeight))) + " -g " +
               std::to_string(2 * quality.frameRate) + " '" + (bundle.recordingFolder() / "video-0.mov").string() +
               "'");
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, duration, kPhoneVideoWidth, kPhoneVideoHeight}});
    RecordingLog log;
    for (int i = 0; i <= duration * 60; ++i) {
        LiveSample sample;
        sample.time = i / 60.0;
        sample.pointer = Point{0.3 + 0.4 * (i % 120) / 120.0, 0.5};
        sample.isPressed = i % 60 < 20;
        log.samples.push_back(sample);
    }
    bundle.writeLog(log);
    ProjectMeta meta;
    meta.createdAt = Date::now();
    meta.videoSize = {kPhoneVideoWidth, kPhoneVideoHeight};
    meta.placement = {{1280, 800}, {{460, 40}, {340, 720}}};
    meta.duration = duration;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    ProjectBundle::writeEdits(asRecorded ? recordersEdits(log, meta.placement, duration) : portraitEdits(duration),
                              bundle.editsFile());
    return bundle;
}

}  // namespace mirovan::bench
