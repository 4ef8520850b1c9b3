#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mirovan::testing {

struct PictureHashes {
    std::vector<std::string> hashes;  // MD5 of each decoded picture, in order
    std::string errors;               // what ffmpeg printed on standard error
};

// Decodes the first video stream of `file` with the ffmpeg command line, every picture
// at its own time (pictures a microsecond apart are kept). `annexB` reads a raw H.264 stream.
PictureHashes pictureHashes(const std::filesystem::path& file, bool annexB = false);

}  // namespace mirovan::testing
