#pragma once

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace mirovan {

// Decodes a whole audio file (music of a project) into non-interleaved 32-bit float
// channels at the caller's sample rate. Synchronous; run it off the main thread. Nothing
// is reported: a file that cannot be decoded gives nothing, and a read or conversion
// error midway gives what was decoded before it.
class AudioFileDecoder {
public:
    using Channels = std::vector<std::vector<float>>;

    // Two channels when `stereo` is asked for and the file has more than one channel;
    // otherwise one (a stereo file asked for mono is mixed down). All channels have the
    // same length; a readable file without samples gives empty channels.
    static std::optional<Channels> decode(const std::filesystem::path& file, bool stereo,
                                          double sampleRate);

    // (left, right); a mono file gives the same samples on both sides.
    static std::optional<std::pair<std::vector<float>, std::vector<float>>> decodeStereo(
        const std::filesystem::path& file, double sampleRate);
};

}  // namespace mirovan
