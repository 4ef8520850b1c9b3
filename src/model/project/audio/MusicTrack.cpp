/*
 * Shapes the level of the song under the video, by fades at its ends and by ducking under the
 * voice, and converts its settings to and from JSON. Fades depend only on a sample's position in
 * the song, so pieces can be faded separately. Ducking carries its gain and hold counter from one
 * sample to the next, so one Ducking object has to see the pieces in order.
 */
#include "model/project/audio/MusicTrack.h"

#include <algorithm>
#include <cmath>

#include "model/project/DocumentDecoding.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

// Negative products become 0 before the cast, which would otherwise make them enormous counts.
std::size_t wholeSamples(double seconds, double sampleRate) {
    return static_cast<std::size_t>(std::max<int64_t>(0, saturatingCast<int64_t>(seconds * sampleRate)));
}

}  // namespace

void MusicTrack::applyFades(std::vector<float>& samples, std::size_t first, std::size_t end, bool fadesIn,
                            bool fadesOut, double sampleRate) {
    // Limiting the end to the samples present makes the fade-out finish on the last real sample.
    applyFades(std::span<float>(samples), 0, first, std::min(end, samples.size()), fadesIn, fadesOut, sampleRate);
}

// `first` and `end` are positions in the whole song and must be the same for every piece; a piece
// outside them is left unchanged.
void MusicTrack::applyFades(std::span<float> piece, std::size_t offset, std::size_t first, std::size_t end,
                            bool fadesIn, bool fadesOut, double sampleRate) {
    if (end <= first)
        return;
    const std::size_t span = end - first;
    // The part of the faded span this piece holds.
    const std::size_t from = std::max(first, offset);
    const std::size_t to = std::min(end, offset + piece.size());
    if (fadesIn) {
        // At 48 kHz the factor is 0 at `first` and 0.25 at 12000 samples later. A span under a
        // second is faded over its whole length, and n = 0 runs no step, so nothing is divided by
        // it.
        const std::size_t n = std::min(span, wholeSamples(1, sampleRate));
        for (std::size_t at = from; at < std::min(to, first + n); ++at)
            piece[at - offset] *= static_cast<float>(at - first) / static_cast<float>(n);
    }
    if (fadesOut) {
        const std::size_t n = std::min(span, wholeSamples(2.5, sampleRate));
        // Reaches exactly 0 at end − 1. In a short span both fades can cover the same samples, and
        // their factors multiply.
        for (std::size_t at = std::max(from, end - n); at < to; ++at)
            piece[at - offset] *= static_cast<float>(end - 1 - at) / static_cast<float>(n);
    }
}

void MusicTrack::duck(std::vector<float>& music, const std::vector<float>& voice, double sampleRate) {
    if (voice.empty())
        return;
    Ducking ducking(sampleRate);
    const std::size_t voiced = std::min(music.size(), voice.size());
    ducking.apply(std::span<const float>(voice).first(voiced), std::span<float>(music).first(voiced), {});
    // Past the voice's end it is quiet.
    const std::vector<float> quiet(music.size() - voiced, 0.0f);
    // Continues with the same object, so the gain recovers smoothly from where the voice stopped
    // instead of jumping.
    ducking.apply(quiet, std::span<float>(music).subspan(voiced), {});
}

// At 48 kHz the hold is 12000 samples and the steps are 1/3840 down and 1/28800 up. The lower
// limit of 1 keeps the steps at 1 or less, so the gain never overshoots its target. Starting the
// counter at the hold leaves the music at full level until the voice is first heard.
MusicTrack::Ducking::Ducking(double sampleRate)
    : m_hold(wholeSamples(0.25, sampleRate)),
      m_down(1 / std::max(1.0, 0.08 * sampleRate)),
      m_up(1 / std::max(1.0, 0.6 * sampleRate)),
      m_counter(m_hold) {}

void MusicTrack::Ducking::apply(std::span<const float> voice, std::span<float> left, std::span<float> right) {
    const std::size_t count = std::min(voice.size(), std::max(left.size(), right.size()));
    for (std::size_t j = 0; j < count; ++j) {
        bool ducked;
        if (std::fabs(voice[j]) > 0.04f) {
            m_counter = 0;
            ducked = m_hold > 0;
        } else {
            m_counter += 1;
            // A loud sample resets the counter, so short pauses between words do not let the music
            // rise.
            ducked = m_counter < m_hold;
        }
        const double target = ducked ? 0.3 : 1.0;
        // Moves a fixed fraction of the remaining distance per sample: 0.08 s after the voice
        // starts, the gain has fallen from 1 to about 0.56 on its way to 0.3.
        m_gain += (target - m_gain) * (m_gain > target ? m_down : m_up);
        if (j < left.size())
            left[j] = static_cast<float>(left[j] * m_gain);
        if (j < right.size())
            right[j] = static_cast<float>(right[j] * m_gain);
    }
}

namespace {

constexpr std::array<std::string_view, 9> kMusicTrackKeys{"file",  "title",  "volume", "fadesIn", "fadesOut",
                                                          "ducks", "offset", "skip",   "loops"};

}  // namespace

MusicTrack JsonCoder<MusicTrack>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a music track");
    MusicTrack track;
    track.file = readFileName(reader, "file");
    // Needs the file name read just before it as its fallback.
    track.title = reader.optional<std::string>("title", track.file);
    track.volume = reader.optional<double>("volume", 0.5);
    track.fadesIn = reader.optional<bool>("fadesIn", true);
    track.fadesOut = reader.optional<bool>("fadesOut", true);
    track.ducks = reader.optional<bool>("ducks", true);
    track.offset = readTime(reader, "offset", 0);
    track.skip = readTime(reader, "skip", 0);
    track.loops = reader.optional<bool>("loops", false);
    track.unknownKeys = collectUnknownKeys(json, kMusicTrackKeys);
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
