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

// A 5 s recording of a 576 × 1280 screen whose list of 40 rows scrolls up 120 pixels a
// second; every fourth row says "Invoice", the others "Row item", each with its number.
inline ProjectBundle scrollingListRecording(const std::filesystem::path& folder) {
    ProjectBundle bundle(folder / "List.mirovan");
    bundle.createRecordingDirectory();
    const std::filesystem::path rows = folder / "rows.txt";
    {
        std::ofstream out(rows);
        for (int row = 0; row < 40; ++row)
            out << (row % 4 == 0 ? "Invoice " : "Row item ") << row << "\n";
    }
    const std::string command = fmt::format(
        "ffmpeg -v error -y -f lavfi -i color=c=white:size=576x1280:rate=30:duration=5 -vf "
        "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:fontsize=36:fontcolor=black:"
        "line_spacing=48:x=40:y=160-120*t:textfile={} -c:v libx264 -pix_fmt yuv420p -g 60 {}",
        rows.string(), (bundle.recordingFolder() / "video-0.mov").string());
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("ffmpeg could not make the scrolling list");
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, 5, 576, 1280}});
    ProjectMeta meta;
    meta.videoSize = {576, 1280};
    meta.duration = 5;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    return bundle;
}

}  // namespace mirovan::test
