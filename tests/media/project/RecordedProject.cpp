/*
 * Builds recording bundles on disk and pictures of known colours, so that tests can compare what
 * the media code reads or draws with values worked out beforehand. makeRecordedProject writes the
 * movie first, then the files that describe it, all from the same length in seconds, and takes its
 * edit from plainEdits. The picture helpers work the other way: firstMovieFrame turns a movie back
 * into an image and colourAt samples a place in it. The movie functions need ffmpeg to be
 * runnable.
 */
#include "media/project/RecordedProject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

#include "media/MediaTestSupport.h"
#include "model/project/recording/ProjectMeta.h"

namespace mirovan::test {

// The shadow, both cameras and the touch colour adaptation are off, so that a sample beside the
// video is compared with the flat colour set here.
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
    // QColor::name() gives "#c83264" for the recorded colour; mid(1) drops the "#", which leaves
    // "color=c=0xc83264".
    const std::string source = moving ? "testsrc2" : "color=c=0x" + kRecordedColour.name().mid(1).toStdString();
    // A lavfi source takes "=" before its first option and ":" before later ones. The colour
    // source already carries c=, the test pattern has no option yet: "testsrc2=size=…" against
    // "color=c=0xc83264:size=…".
    ffmpeg({"-f", "lavfi", "-i", source + (moving ? "=" : ":") + "size=320x640:rate=30:duration=" + std::to_string(seconds),
            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30", (bundle.recordingFolder() / "video-0.mov").string()});
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, seconds, 320, 640}});

    RecordingLog log;
    // Each time is computed from i, so rounding doesn't add up. A length of 1 gives 11 samples, 0
    // to 1.0 inclusive, but 0.3 gives only 3, since 3 * 0.1 is slightly above 0.3 in doubles.
    for (int i = 0; i * 0.1 <= seconds; ++i) {
        LiveSample sample;
        sample.time = i * 0.1;
        sample.pointer = Point{0.5, 0.5};
        log.samples.push_back(sample);
    }
    bundle.writeLog(log);

    if (withSound) {
        // Counts stereo frames, not single samples: 1.5 s is 72000 frames, so 144000 samples and
        // 288000 bytes. The track info below takes the frame count.
        const auto frames = static_cast<int64_t>(seconds * 48000);
        std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
        for (int64_t i = 0; i < frames; ++i) {
            // A peak of 8000 is about a quarter of the 16-bit range, so the cast can't overflow.
            const auto value = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * i / 48000.0));
            samples[static_cast<size_t>(2 * i)] = value;
            samples[static_cast<size_t>(2 * i + 1)] = value;
        }
        // The temporary stream closes at the end of this statement, so the sound is completely
        // written before its track info.
        std::ofstream(bundle.recordingFolder() / "audio.pcm", std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        bundle.writeTrackInfo(AudioTrackInfo{"audio.pcm", 0, 48000, 2, frames}, "audio");
    }

    ProjectMeta meta;
    meta.createdAt = Date::now();
    meta.videoSize = {320, 640};
    // The 240 x 480 rectangle keeps the video's 1:2 shape, so the video fits it without
    // distortion.
    meta.placement = {{800, 600}, {{300, 60}, {240, 480}}};
    meta.duration = seconds;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    ProjectBundle::writeEdits(plainEdits(seconds), bundle.editsFile());
    return bundle;
}

QImage quarteredPicture() {
    QImage picture(400, 300, QImage::Format_RGB32);
    // Indexed below as row half times two plus column half: pixel (250, 100) gives 0 + 1, green at
    // the top right, and (100, 200) gives 2 + 0, blue at the bottom left.
    const QColor quarters[] = {QColor(230, 40, 40), QColor(40, 200, 60), QColor(40, 70, 230), QColor(240, 220, 30)};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, quarters[(y < 150 ? 0 : 2) + (x < 200 ? 0 : 1)]);
    return picture;
}

std::string saveQuarteredPicture(const std::filesystem::path& path) {
    quarteredPicture().save(QString::fromStdString(path.string()), "PNG");
    return path.string();
}

// The centre stays two pixels from every border so that the 5 x 5 block lies inside: x = 1 on a
// width of 400 is moved to 397, and columns 395 to 399 are read. The picture must be at least 5
// pixels wide and high, or the clamp's bounds cross.
QColor colourAt(const QImage& picture, double x, double y) {
    const int cx = std::clamp(int(x * picture.width()), 2, picture.width() - 3);
    const int cy = std::clamp(int(y * picture.height()), 2, picture.height() - 3);
    int red = 0, green = 0, blue = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c = picture.pixelColor(cx + dx, cy + dy);
            red += c.red();
            green += c.green();
            blue += c.blue();
        }
    return QColor(red / 25, green / 25, blue / 25);
}

// The still goes through a PNG beside the movie, so that folder must be writable, and "-y"
// replaces a file of the same name.
QImage firstMovieFrame(const std::filesystem::path& movie) {
    const auto still = movie.parent_path() / (movie.stem().string() + "-first.png");
    const ProgramResult result =
        runProgram({"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", movie.string(), "-frames:v", "1", still.string()});
    if (result.exitCode != 0)
        return {};
    // The constructor reads the whole file into memory, which is why the still can be removed
    // before the image is used.
    QImage frame(QString::fromStdString(still.string()));
    std::filesystem::remove(still);
    return frame.convertToFormat(QImage::Format_RGB32);
}

}  // namespace mirovan::test
