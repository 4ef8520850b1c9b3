/*
 * Builds on disk the project that the timeline's pixel tests look at: a video of solid colours, a
 * phone sound, a pointer log, a song, the metadata and the edits. Control runs through make, which
 * creates the recording directory before the writers put their files into the bundle. The writers
 * and the edits take their times from the constants in the header, so a test can work out what it
 * expects from the same numbers.
 */
#include "editor/timeline/TimelineFixtureProject.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "media/MediaTestSupport.h"
#include "media/project/RecordedProject.h"
#include "model/project/recording/ProjectMeta.h"

namespace mirovan::test::TimelineFixture {

namespace {

void writeVideo(const ProjectBundle& bundle) {
    std::vector<std::string> arguments;
    std::string chain;
    // Inputs and labels are added in the same order, so colour k plays in second k. For
    // QColor(230, 30, 30) name() gives "#e61e1e", and mid(1) drops the # to leave 0xe61e1e for
    // ffmpeg.
    for (std::size_t k = 0; k < kSecondColours.size(); ++k) {
        arguments.insert(arguments.end(), {"-f", "lavfi", "-i",
                                           "color=c=0x" + kSecondColours[k].name().mid(1).toStdString() +
                                               ":size=320x640:rate=30:duration=1"});
        chain += "[" + std::to_string(k) + ":v]";
    }
    chain += "concat=n=" + std::to_string(kSecondColours.size()) + ":v=1:a=0";
    arguments.insert(arguments.end(), {"-filter_complex", chain, "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30",
                                       (bundle.recordingFolder() / "video-0.mov").string()});
    ffmpeg(arguments);
    // The declared length is right only while the table holds one colour for each second: 8
    // colours, 8 s.
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, kDuration, 320, 640}});
}

void writePhoneSound(const ProjectBundle& bundle) {
    constexpr int kRate = 48000;
    const auto frames = static_cast<std::int64_t>(kDuration * kRate);
    // Stereo, left and right interleaved: 8 s at 48000 Hz is 384000 frames, so 768000 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const double level = t < kQuietToneEnd ? 8000 : t < kLoudToneStart ? 0 : 16000;
        const auto value = static_cast<std::int16_t>(level * std::sin(2 * std::numbers::pi * 440 * t));
        samples[static_cast<std::size_t>(2 * i)] = value;
        samples[static_cast<std::size_t>(2 * i + 1)] = value;
    }
    // The stream is a temporary, so the file is closed when the statement ends, before the track
    // info describes it. The length counts bytes, two per sample.
    std::ofstream(bundle.recordingFolder() / "audio.pcm", std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    bundle.writeTrackInfo(AudioTrackInfo{"audio.pcm", 0, kRate, 2, frames}, "audio");
}

void writeLog(const ProjectBundle& bundle) {
    RecordingLog log;
    // Both ends are included: 81 samples, 0.1 s apart, from 0 to 8 s. The pointer never moves,
    // which leaves the presses as the activity.
    for (int i = 0; i <= int(kDuration * 10); ++i) {
        LiveSample sample;
        sample.time = i / 10.0;
        sample.pointer = Point{0.5, 0.5};
        // A tap marks a sample only if it lies on a tenth of a second; one at 0.35 s would be
        // lost.
        for (double tap : kTaps)
            sample.isPressed = sample.isPressed || std::abs(sample.time - tap) < 1e-9;
        log.samples.push_back(sample);
    }
    log.flags = {kFlag};
    bundle.writeLog(log);
}

ProjectEdits edits() {
    ProjectEdits edits = plainEdits(kDuration);
    ClipSlice first, second, third;
    first.end = 3;
    second.start = 3.5;
    second.end = 6;
    second.speed = 2;
    third.start = 6;
    third.end = kDuration;
    edits.slices = {first, second, third};
    CaptionLine hello, world;
    hello.start = kHelloStart;
    hello.end = kHelloEnd;
    hello.text = "Hello";
    world.start = kWorldStart;
    world.end = kWorldEnd;
    world.text = "World";
    edits.captions = {hello, world};
    ZoomBlock zoom;
    zoom.start = kZoomStart;
    zoom.end = kZoomEnd;
    edits.zooms = {zoom};
    MaskRegion mask;
    mask.start = kMaskStart;
    mask.end = kMaskEnd;
    mask.rect = {{0.2, 0.2}, {0.3, 0.1}};
    edits.masks = {mask};
    MusicTrack song;
    // Must match the name of the file that make writes into the music folder.
    song.file = "song.wav";
    song.title = "Loop";
    song.volume = kSongVolume;
    song.offset = kSongOffset;
    song.loops = true;
    edits.audio.music = song;
    return edits;
}

}  // namespace

ProjectBundle make(const std::filesystem::path& folder) {
    ProjectBundle bundle(folder / "Timeline.mirovan");
    bundle.createRecordingDirectory();
    writeVideo(bundle);
    writePhoneSound(bundle);
    writeLog(bundle);
    std::filesystem::create_directories(bundle.musicFolder());
    ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660:duration=" + std::to_string(kSongLength), "-ar", "44100",
            (bundle.musicFolder() / "song.wav").string()});
    ProjectMeta meta;
    meta.createdAt = Date::now();
    meta.videoSize = {320, 640};
    // The 240 × 480 area has the same 1:2 shape as the 320 × 640 video.
    meta.placement = {{800, 600}, {{300, 60}, {240, 480}}};
    meta.duration = kDuration;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    ProjectBundle::writeEdits(edits(), bundle.editsFile());
    return bundle;
}

}  // namespace mirovan::test::TimelineFixture
