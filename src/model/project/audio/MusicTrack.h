#pragma once

#include <string>
#include <vector>

#include "platform/core/JsonCoding.h"
#include "platform/core/UnknownKeys.h"

namespace mirovan {

// The song under the video, a file of the bundle's music folder.
struct MusicTrack {
    std::string file;  // a plain file name, never a path
    std::string title;
    double volume = 0.5;
    bool fadesIn = true;
    bool fadesOut = true;
    bool ducks = true;
    double offset = 0;  // edited seconds where the song begins
    double skip = 0;    // seconds cut from the song's beginning
    bool loops = false;

    // Linear fades over the first second and the last 2.5 s of samples first…end − 1.
    static void applyFades(std::vector<float>& samples, std::size_t first, std::size_t end, bool fadesIn,
                           bool fadesOut, double sampleRate);
    // Turns the music down toward 0.3 while the voice is loud, holding 0.25 s after it.
    static void duck(std::vector<float>& music, const std::vector<float>& voice, double sampleRate);

    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};
    friend bool operator==(const MusicTrack&, const MusicTrack&) = default;
};

template <>
struct JsonCoder<MusicTrack> {
    // Only "file" is required; the title defaults to the file name.
    static MusicTrack decode(JsonNode json);
    static Json encode(const MusicTrack& track);
};

}  // namespace mirovan
