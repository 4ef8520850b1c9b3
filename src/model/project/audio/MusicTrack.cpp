#include "model/project/audio/MusicTrack.h"

#include <algorithm>
#include <cmath>

#include "model/project/DocumentDecoding.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

std::size_t wholeSamples(double seconds, double sampleRate) {
    return static_cast<std::size_t>(std::max<int64_t>(0, saturatingCast<int64_t>(seconds * sampleRate)));
}

}  // namespace

void MusicTrack::applyFades(std::vector<float>& samples, std::size_t first, std::size_t end, bool fadesIn,
                            bool fadesOut, double sampleRate) {
    end = std::min(end, samples.size());
    if (end <= first)
        return;
    const std::size_t span = end - first;
    if (fadesIn) {
        std::size_t n = std::min(span, wholeSamples(1, sampleRate));
        for (std::size_t i = 0; i < n; ++i)
            samples[first + i] *= static_cast<float>(i) / static_cast<float>(n);
    }
    if (fadesOut) {
        std::size_t n = std::min(span, wholeSamples(2.5, sampleRate));
        for (std::size_t i = 0; i < n; ++i)
            samples[end - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
    }
}

void MusicTrack::duck(std::vector<float>& music, const std::vector<float>& voice, double sampleRate) {
    if (voice.empty())
        return;
    const std::size_t hold = wholeSamples(0.25, sampleRate);
    const double down = 1 / std::max(1.0, 0.08 * sampleRate);
    const double up = 1 / std::max(1.0, 0.6 * sampleRate);
    std::size_t counter = hold;
    double gain = 1;
    for (std::size_t j = 0; j < music.size(); ++j) {
        bool ducked;
        if (j < voice.size() && std::fabs(voice[j]) > 0.04f) {
            counter = 0;
            ducked = hold > 0;
        } else {
            counter += 1;
            ducked = counter < hold;
        }
        double target = ducked ? 0.3 : 1.0;
        gain += (target - gain) * (gain > target ? down : up);
        music[j] = static_cast<float>(music[j] * gain);
    }
}

namespace {

constexpr std::array<std::string_view, 9> kCodingKeys{"file",  "title",  "volume", "fadesIn", "fadesOut",
                                                      "ducks", "offset", "skip",   "loops"};

}  // namespace

MusicTrack JsonCoder<MusicTrack>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a music track");
    MusicTrack track;
    track.file = readFileName(reader, "file");
    track.title = reader.optional<std::string>("title", track.file);
    track.volume = reader.optional<double>("volume", 0.5);
    track.fadesIn = reader.optional<bool>("fadesIn", true);
    track.fadesOut = reader.optional<bool>("fadesOut", true);
    track.ducks = reader.optional<bool>("ducks", true);
    track.offset = readTime(reader, "offset", 0);
    track.skip = readTime(reader, "skip", 0);
    track.loops = reader.optional<bool>("loops", false);
    track.unknownKeys = collectUnknownKeys(json, kCodingKeys);
    return track;
}

Json JsonCoder<MusicTrack>::encode(const MusicTrack& track) {
    Json known = JsonObjectWriter()
                     .set("file", track.file)
                     .set("title", track.title)
                     .set("volume", track.volume)
                     .set("fadesIn", track.fadesIn)
                     .set("fadesOut", track.fadesOut)
                     .set("ducks", track.ducks)
                     .set("offset", track.offset)
                     .set("skip", track.skip)
                     .set("loops", track.loops)
                     .take();
    return withUnknownKeys(std::move(known), track.unknownKeys);
}

}  // namespace mirovan
