#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/ConfinedPath.h"

namespace mirovan {


// Reads an audio file (music of a project) piece by piece as non-interleaved 32-bit
// float channels at the caller's sample rate, so that a caller holds only what it uses.
// Every decoded frame is converted as it comes, so a song whose channels or rate change
// midway plays at its own speed. Synchronous; run it off the main thread. A read or
// conversion error midway ends the file there.
class AudioFileReader {
public:
    using Channels = std::vector<std::vector<float>>;

    // Larger files are not opened.
    static constexpr uint64_t kFileSizeLimit = 1ull << 30;

    // Two channels when `stereo` is asked for and the file has more than one channel;
    // otherwise one (a stereo file asked for mono is mixed down). Nothing when the file
    // holds no sound that can be decoded. Throws nothing but std::bad_alloc.
    static std::unique_ptr<AudioFileReader> open(const ConfinedPath& file, bool stereo, int sampleRate);
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    int channels() const { return m_channels; }
    // Appends the next `frames` frames to every channel of `out` (which holds channels()
    // lists); fewer only at the end of the file. Returns how many were appended.
    int64_t read(int64_t frames, Channels& out);
    // Reads and drops up to `frames` frames; returns how many there were.
    int64_t skip(int64_t frames);

private:
    struct Decoding;
    AudioFileReader(std::unique_ptr<Decoding> decoding, int channels);
    // Decodes until at least `frames` wait or the file ends.
    void fill(int64_t frames);

    std::unique_ptr<Decoding> m_decoding;
    int m_channels;
    Channels m_waiting;
    size_t m_waitingFrom = 0;
    bool m_ended = false;
};

// Decodes an audio file into whole channels, up to a bound.
class AudioFileDecoder {
public:
    using Channels = AudioFileReader::Channels;

    static constexpr uint64_t kFileSizeLimit = AudioFileReader::kFileSizeLimit;
    // A whole decode stops here: over five minutes at 48 kHz, 128 MiB as stereo floats.
    static constexpr int64_t kMostFrames = int64_t(1) << 24;

    // The first `mostFrames` frames (at most) as AudioFileReader gives them. All channels
    // have the same length; a readable file without samples gives empty channels; a file
    // that cannot be decoded gives nothing.
    static std::optional<Channels> decode(const ConfinedPath& file, bool stereo, double sampleRate,
                                          int64_t mostFrames = kMostFrames);

    // (left, right); a mono file gives the same samples on both sides.
    static std::optional<std::pair<std::vector<float>, std::vector<float>>> decodeStereo(
        const ConfinedPath& file, double sampleRate, int64_t mostFrames = kMostFrames);
};

}  // namespace mirovan
