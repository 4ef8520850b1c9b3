#pragma once

#include <span>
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
    // The same over `piece`, which holds samples offset … offset + piece.size() − 1.
    static void applyFades(std::span<float> piece, std::size_t offset, std::size_t first, std::size_t end,
                           bool fadesIn, bool fadesOut, double sampleRate);
    // Turns the music down toward 0.3 while the voice is loud, holding 0.25 s after it.
    static void duck(std::vector<float>& music, const std::vector<float>& voice, double sampleRate);

    // The same ducking over a song given piece by piece, in order from sample 0, with the
    // voice's pieces of the same samples; one gain for every channel.
    class Ducking {
    public:
        explicit Ducking(double sampleRate);
        void apply(std::span<const float> voice, std::span<float> left, std::span<float> right);

    private:
        std::size_t m_hold;
        double m_down;
        double m_up;
        std::size_t m_counter;
        double m_gain = 1;
    };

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
