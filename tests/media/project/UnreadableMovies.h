#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/MediaTestSupport.h"
#include "media/project/RecordedProject.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan::test {

// One way a recording's movie can be listed and yet hold nothing that can be read.
struct UnreadableMovie {
    const char* kind;
    std::function<void(const std::filesystem::path& movie)> make;
};

// The byte just past the movie's index ("moov"), found among its top-level boxes.
inline std::uintmax_t endOfMovieIndex(const std::filesystem::path& movie) {
    std::ifstream in(movie, std::ios::binary);
    std::uintmax_t offset = 0;
    unsigned char header[8];
    while (in.read(reinterpret_cast<char*>(header), 8)) {
        const std::uintmax_t size =
            (std::uintmax_t(header[0]) << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
        if (size < 8)
            break;
        offset += size;
        if (std::string(reinterpret_cast<char*>(header) + 4, 4) == "moov")
            return offset;
        in.seekg(static_cast<std::streamoff>(offset));
    }
    throw std::runtime_error("no movie index in " + movie.string());
}

// Each kind done to a movie that plays: it ends up missing, cut off, empty, a FIFO,
// noise, a link to an endless device, or a fragmented movie (as the recorder writes
// them) cut off before its first fragment.
inline const std::vector<UnreadableMovie>& unreadableMovies() {
    static const std::vector<UnreadableMovie> kinds = {
        {"missing", [](const std::filesystem::path& movie) { std::filesystem::remove(movie); }},
        {"truncated before its index",
         [](const std::filesystem::path& movie) {
             // ffmpeg writes the index last; the first half of the file holds only pictures.
             std::filesystem::resize_file(movie, std::filesystem::file_size(movie) / 2);
         }},
        {"empty", [](const std::filesystem::path& movie) { std::filesystem::resize_file(movie, 0); }},
        {"a FIFO",
         [](const std::filesystem::path& movie) {
             std::filesystem::remove(movie);
             if (::mkfifo(movie.c_str(), 0600) != 0)
                 throw std::runtime_error("mkfifo failed");
         }},
        {"random bytes",
         [](const std::filesystem::path& movie) {
             std::mt19937 noise(7);
             std::string bytes(64 * 1024, '\0');
             for (char& byte : bytes)
                 byte = static_cast<char>(noise());
             std::ofstream(movie, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"a link to /dev/zero",
         [](const std::filesystem::path& movie) {
             std::filesystem::remove(movie);
             std::filesystem::create_symlink("/dev/zero", movie);
         }},
        {"fragmented and cut off before its first fragment",
         [](const std::filesystem::path& movie) {
             const std::filesystem::path fragmented = movie.parent_path() / "fragmented.mov";
             ffmpeg({"-i", movie.string(), "-c", "copy", "-movflags", "+empty_moov+default_base_moof+frag_keyframe",
                     fragmented.string()});
             std::filesystem::resize_file(fragmented, endOfMovieIndex(fragmented));
             std::filesystem::rename(fragmented, movie);
         }},
    };
    return kinds;
}

// The cut of a 3 s recording that the tests keep: 0…1.2 s as recorded, 1.8…3 s at
// double speed.
inline std::vector<ClipSlice> twoSliceCut() {
    ClipSlice first;
    first.start = 0;
    first.end = 1.2;
    ClipSlice second;
    second.start = 1.8;
    second.end = 3;
    second.speed = 2;
    return {first, second};
}

// A file's bytes, or "<none>" when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "<none>";
    return {std::istreambuf_iterator<char>(in), {}};
}

// A 3 s project in `folder` named after `movie`'s kind, whose edit keeps `twoSliceCut`,
// with its movie then made unreadable that way; `editsBefore` is project.json as written.
struct ProjectOverUnreadableMovie {
    ProjectBundle bundle;
    std::string editsBefore;
};

inline ProjectOverUnreadableMovie projectOverUnreadableMovie(const std::filesystem::path& folder,
                                                             const UnreadableMovie& movie) {
    const ProjectBundle bundle = makeRecordedProject(folder, movie.kind, 3, false);
    ProjectEdits edits = plainEdits(3);
    edits.slices = twoSliceCut();
    ProjectBundle::writeEdits(edits, bundle.editsFile());
    std::string before = fileBytes(bundle.editsFile().full());
    movie.make(bundle.recordingFolder() / "video-0.mov");
    return {bundle, std::move(before)};
}

}  // namespace mirovan::test
