#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/project/audio/MusicTrack.h"
#include "platform/core/EnumCoding.h"
#include "platform/core/UnknownKeys.h"

namespace mirovan {

// The two recorded sound tracks.
enum class AudioSource { phone, voice };

template <>
struct EnumTexts<AudioSource> {
    static constexpr std::string_view name = "audio source";
    static constexpr std::array<EnumText<AudioSource>, 2> table{{
        {AudioSource::phone, "phone"},
        {AudioSource::voice, "voice"},
    }};
};

// Settings of one sound lane of the mix.
struct AudioLane {
    double volume = 1.0;
    bool isMuted = false;
    bool enhances = false;
    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};

    friend bool operator==(const AudioLane&, const AudioLane&) = default;
};

// The sound settings of an edit. Tap clicks are muted unless the document says otherwise.
struct AudioMix {
    AudioLane phone;
    AudioLane voice;
    AudioLane clicks{1.0, true, false};
    std::optional<MusicTrack> music;
    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};

    friend bool operator==(const AudioMix&, const AudioMix&) = default;
};

// A raw 16-bit little-endian interleaved track in the bundle's recording folder.
struct AudioTrackInfo {
    std::string file;  // a plain file name, never a path
    double start = 0;  // recording seconds of the first frame
    double sampleRate = 48000;
    int channels = 1;
    int64_t frames = 0;

    // Channels to read with: at least one.
    int usableChannels() const { return channels < 1 ? 1 : channels; }
    // Frames to read from a file of `fileBytes`: no more than the file holds whole.
    int64_t readableFrames(uint64_t fileBytes) const;

    friend bool operator==(const AudioTrackInfo&, const AudioTrackInfo&) = default;
};

template <>
struct JsonCoder<AudioLane> {
    static AudioLane decode(JsonNode json);
    static Json encode(const AudioLane& lane);
};

template <>
struct JsonCoder<AudioMix> {
    static AudioMix decode(JsonNode json);
    static Json encode(const AudioMix& mix);
};

template <>
struct JsonCoder<AudioTrackInfo> {
    static AudioTrackInfo decode(JsonNode json);
    static Json encode(const AudioTrackInfo& info);
};

}  // namespace mirovan
