#pragma once

#include "platform/core/ConfinedPath.h"
#include <cstdint>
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

    // Larger files are not decoded: an hour of CD-quality WAV is 635 MB, and the whole
    // song is held in memory as floats.
    static constexpr uint64_t kFileSizeLimit = 1ull << 30;

    // Two channels when `stereo` is asked for and the file has more than one channel;
    // otherwise one (a stereo file asked for mono is mixed down). All channels have the
    // same length; a readable file without samples gives empty channels.
    static std::optional<Channels> decode(const ConfinedPath& file, bool stereo,
                                          double sampleRate);

    // (left, right); a mono file gives the same samples on both sides.
    static std::optional<std::pair<std::vector<float>, std::vector<float>>> decodeStereo(
        const ConfinedPath& file, double sampleRate);
};

}  // namespace mirovan
