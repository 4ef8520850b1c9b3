/*
 * Makes synthetic recordings whose content is known exactly, by letting ffmpeg draw a swinging
 * disc. The drawing expression and discCentre use the same formula and constants, so a test can
 * compute where the disc must be; change them together. makeDiscBundle builds on makeDiscRecording
 * and adds the files on disk.
 */
#include "analysis/smartmask/DiscRecording.h"

#include <cmath>
#include <numbers>
#include <string>

#include "media/MediaTestSupport.h"

namespace mirovan::testing {

namespace {

constexpr double kSwing = 100;   // px either side of the middle
constexpr double kPeriod = 12;  // s

}  // namespace

Point discCentre(double time) {
    // At 0 s this gives 160 / 320 = 0.5, at 3 s 260 / 320 = 0.8125.
    return {(160 + kSwing * std::sin(2 * std::numbers::pi * time / kPeriod)) / 320.0, 0.5};
}

ProjectContent makeDiscRecording(const std::filesystem::path& folder, double seconds, double segmentSeconds) {
    ProjectContent content;
    content.bundle = ProjectBundle(folder / "Disc.mirovan");
    content.bundle.createRecordingDirectory();
    int index = 0;
    // The small margin keeps rounding in the summed starts from adding a sliver of a segment. Five
    // seconds in segments of 2 give lengths 2, 2 and 1.
    for (double start = 0; start < seconds - 1e-9; start += segmentSeconds, ++index) {
        double length = std::min(segmentSeconds, seconds - start);
        std::string file = "video-" + std::to_string(index) + ".mov";
        // T restarts at 0 in each file, so the segment's start is added to carry the swing on
        // across the seam.
        std::string x = "(160+" + std::to_string(kSwing) + "*sin(2*PI*(T+" + std::to_string(start) + ")/" +
                        std::to_string(kPeriod) + "))";
        test::ffmpeg({"-f", "lavfi", "-i",
                      "color=black:size=320x640:rate=30:duration=" + std::to_string(length) +
                          ",format=yuv420p,geq=lum='if(lt(hypot(X-" + x + ",Y-320),30),235,16)':cb=128:cr=128",
                      "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30",
                      (content.bundle.recordingFolder() / file).string()});
        content.segments.push_back(VideoSegment{file, start, start + length, 320, 640});
    }
    content.meta.duration = seconds;
    content.meta.videoSize = {320, 640};
    return content;
}

ProjectBundle makeDiscBundle(const std::filesystem::path& folder, double seconds, double segmentSeconds) {
    ProjectContent disc = makeDiscRecording(folder, seconds, segmentSeconds);
    // The phone's 200 x 400 keeps the video's 1:2 shape. It is set before writeMeta, which stores
    // it.
    disc.meta.placement = {{1000, 600}, {{400, 50}, {200, 400}}};
    disc.bundle.writeSegments(disc.segments);
    ProjectBundle::writeMeta(disc.meta, disc.bundle.metaFile());
    return disc.bundle;
}

}  // namespace mirovan::testing
