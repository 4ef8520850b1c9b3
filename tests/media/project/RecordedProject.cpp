#include "media/project/RecordedProject.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

#include "media/MediaTestSupport.h"
#include "model/project/recording/ProjectMeta.h"

namespace mirovan::test {

ProjectEdits plainEdits(double seconds) {
    ProjectEdits edits;
    ClipSlice whole;
    whole.end = seconds;
    edits.slices = {whole};
    edits.look.backgroundKind = BackgroundKind::color;
    edits.look.color = {0.2, 0.4, 0.6, 1};
    edits.look.showsFrontCamera = false;
    edits.look.shadowIntensity = 0;
    edits.look.adaptsTouchColor = false;
    edits.webcam.isVisible = false;
    return edits;
}

ProjectBundle makeRecordedProject(const std::filesystem::path& folder, const std::string& name, double seconds,
                                  bool withSound, bool moving) {
    ProjectBundle bundle(folder / (name + ".mirovan"));
    bundle.createRecordingDirectory();
    const std::string source = moving ? "testsrc2" : "color=c=0x" + kRecordedColour.name().mid(1).toStdString();
    ffmpeg({"-f", "lavfi", "-i", source + (moving ? "=" : ":") + "size=320x640:rate=30:duration=" + std::to_string(seconds),
            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30", (bundle.recordingFolder() / "video-0.mov").string()});
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, seconds, 320, 640}});

    RecordingLog log;
    for (int i = 0; i * 0.1 <= seconds; ++i) {
        LiveSample sample;
        sample.time = i * 0.1;
        sample.pointer = Point{0.5, 0.5};
        log.samples.push_back(sample);
    }
    bundle.writeLog(log);

    if (withSound) {
        const auto frames = static_cast<int64_t>(seconds * 48000);
        std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
        for (int64_t i = 0; i < frames; ++i) {
            const auto value = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * i / 48000.0));
            samples[static_cast<size_t>(2 * i)] = value;
            samples[static_cast<size_t>(2 * i + 1)] = value;
        }
        std::ofstream(bundle.recordingFolder() / "audio.pcm", std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        bundle.writeTrackInfo(AudioTrackInfo{"audio.pcm", 0, 48000, 2, frames}, "audio");
    }

    ProjectMeta meta;
    meta.createdAt = Date::now();
    meta.videoSize = {320, 640};
    meta.placement = {{800, 600}, {{300, 60}, {240, 480}}};
    meta.duration = seconds;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    ProjectBundle::writeEdits(plainEdits(seconds), bundle.editsFile());
    return bundle;
}

}  // namespace mirovan::test
