#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "media/project/ProjectBundle.h"

namespace mirovan::test {

// The list's geometry: rows of 36-pixel DejaVu Sans, the first row's top at 160 px at the
// start, scrolling up 120 pixels a second on a 576 × 1280 screen for 5 s.
inline constexpr double kScrollingListSpeed = 120;
inline constexpr double kScrollingListHeight = 1280;

// How a list recording moves: its frame rate, length and the first row's top in pixels as
// an ffmpeg expression of the time t.
struct ListMotion {
    int rate = 30;
    double duration = 5;
    std::string top = "160-120*t";
};

// A recording of a 576 × 1280 screen showing a list of 40 rows moving as `motion` says;
// every fourth row says "Invoice", the others "Row item", each with its number.
inline ProjectBundle listRecording(const std::filesystem::path& folder, const ListMotion& motion) {
    ProjectBundle bundle(folder / "List.mirovan");
    bundle.createRecordingDirectory();
    const std::filesystem::path rows = folder / "rows.txt";
    {
        std::ofstream out(rows);
        for (int row = 0; row < 40; ++row)
            out << (row % 4 == 0 ? "Invoice " : "Row item ") << row << "\n";
    }
    const std::string command = fmt::format(
        "ffmpeg -v error -y -f lavfi -i color=c=white:size=576x1280:rate={}:duration={} -vf "
        "\"drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:fontsize=36:fontcolor=black:"
        "line_spacing=48:x=40:y='{}':textfile={}\" -c:v libx264 -pix_fmt yuv420p -g 60 {}",
        motion.rate, motion.duration, motion.top, rows.string(), (bundle.recordingFolder() / "video-0.mov").string());
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("ffmpeg could not make the list recording");
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, motion.duration, 576, 1280}});
    ProjectMeta meta;
    meta.videoSize = {576, 1280};
    meta.duration = motion.duration;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    return bundle;
}

// A 5 s recording at 30 frames a second of the list scrolling up 120 pixels a second.
inline ProjectBundle scrollingListRecording(const std::filesystem::path& folder) { return listRecording(folder, {}); }

}  // namespace mirovan::test
